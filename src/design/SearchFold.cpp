#include "SearchFold.h"

#include <cstring>

namespace SearchFold {

namespace {

// UTF-8 of UTF-16 code units, an unpaired surrogate as the three bytes of its value.
void appendUtf8(QByteArray& out, QStringView text) {
    const qsizetype from = out.size();
    const qsizetype size = text.size();
    // Three bytes per code unit at most: a pair takes four for its two.
    out.resize(from + size * 3);
    char* const begin = out.data() + from;
    char* to = begin;
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        if (c < 0x80) {
            *to++ = char(c);
        } else if (c < 0x800) {
            *to++ = char(0xC0 | (c >> 6));
            *to++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *to++ = char(0xE0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        } else {
            *to++ = char(0xF0 | (c >> 18));
            *to++ = char(0x80 | ((c >> 12) & 0x3F));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        }
    }
    out.truncate(from + (to - begin));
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
    const qsizetype size = text.size();
    const char16_t* source = reinterpret_cast<const char16_t*>(text.constData());
    // Two plain loops over the text, which the compiler turns into vector code.
    char16_t all = 0;
    for (qsizetype i = 0; i < size; ++i)
        all |= source[i];
    if (all >= 0x80) {
        appendUtf8(out, fold(text));
        return;
    }
    const qsizetype from = out.size();
    out.resize(from + size);
    char* to = out.data() + from;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = source[i];
        to[i] = char(unsigned(c) - unsigned(u'A') < 26u ? c + 32 : c);
    }
}

void appendFoldedAscii(QByteArray& out, QLatin1StringView ascii) {
    const qsizetype size = ascii.size();
    const qsizetype from = out.size();
    out.resize(from + size);
    char* to = out.data() + from;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = ascii[i].toLatin1();
        to[i] = char(unsigned(c) - unsigned('A') < 26u ? c + 32 : c);
    }
}

qsizetype indexOf(QByteArrayView foldedHaystack, QByteArrayView foldedNeedle, qsizetype from) {
    if (from > foldedHaystack.size())
        return -1;
    if (foldedNeedle.isEmpty())
        return from;
    // An empty haystack may have no data at all, which memmem must not be given.
    if (from == foldedHaystack.size())
        return -1;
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
