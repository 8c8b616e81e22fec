#include "SearchFold.h"

namespace SearchFold {

QString fold(const QString& text) {
    // Folding can decompose a few letters again, hence the second normalisation; both are
    // cheap no-ops for text that is already in that form.
    return text.normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

void appendFolded(QString& out, const QString& text) {
    const qsizetype from = out.size();
    const qsizetype size = text.size();
    out.append(text);
    char16_t* appended = reinterpret_cast<char16_t*>(out.data()) + from;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = appended[i];
        if (c >= 0x80) {
            out.truncate(from);
            out += fold(text);
            return;
        }
        if (c >= u'A' && c <= u'Z')
            appended[i] = char16_t(c + 32);
    }
}

} // namespace SearchFold
