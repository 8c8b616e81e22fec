#include "SearchFold.h"

#include <cstring>

namespace SearchFold {

namespace {

// UTF-8 of UTF-16 code units, an unpaired surrogate as the three bytes of its value.
void appendUtf8(QByteArray& out, QStringView text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

} // namespace

QString fold(const QString& text) {
    // Folding can decompose a few letters again, hence the second normalisation; both are
    // cheap no-ops for text that is already in that form.
    return text.normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

QByteArray foldToUtf8(const QString& text) {
    QByteArray out;
    appendFolded(out, text);
    return out;
}

void appendFolded(QByteArray& out, const QString& text) {
    const qsizetype from = out.size();
    const qsizetype size = text.size();
    out.resize(from + size);
    char* appended = out.data() + from;
    const char16_t* source = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = source[i];
        if (c >= 0x80) {
            out.truncate(from);
            appendUtf8(out, fold(text));
            return;
        }
        appended[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
}

qsizetype indexOf(QByteArrayView foldedHaystack, QByteArrayView foldedNeedle, qsizetype from) {
    if (from > foldedHaystack.size())
        return -1;
    if (foldedNeedle.isEmpty())
        return from;
    const char* start = foldedHaystack.data() + from;
    const void* hit = memmem(start, size_t(foldedHaystack.size() - from), foldedNeedle.data(),
                             size_t(foldedNeedle.size()));
    return hit ? from + (static_cast<const char*>(hit) - start) : -1;
}

bool hasUnpairedSurrogate(QStringView text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace SearchFold
