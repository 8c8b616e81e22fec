#include "SearchFold.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SearchFold {

namespace {

char lowerAscii(char16_t c) {
    return char(unsigned(c) - unsigned(u'A') < 26u ? c + 32 : c);
}

// The letters beyond ASCII that the quick fold may know: U+0080 to U+024F (Latin-1 and Latin
// Extended-A and -B) and U+1E00 to U+1EFF (Latin Extended Additional, all of Vietnamese).
constexpr char16_t latinEnd = 0x250;
constexpr char16_t additionalBegin = 0x1E00;
constexpr char16_t additionalEnd = 0x1F00;
constexpr int quickSlots = (latinEnd - 0x80) + (additionalEnd - additionalBegin);

int quickSlot(char16_t c) {
    if (c >= 0x80 && c < latinEnd)
        return c - 0x80;
    if (c >= additionalBegin && c < additionalEnd)
        return (latinEnd - 0x80) + (c - additionalBegin);
    return -1;
}

// A letter's fold in UTF-8; no bytes when the letter needs the full fold.
struct QuickLetter {
    unsigned char length = 0;
    char bytes[3] = {};
};
using QuickTable = std::array<QuickLetter, quickSlots>;

// A code unit that stays as it is in NFC and combines with nothing before it. Within the quick
// ranges no letter is the second of a composition (those are combining marks, jamo and a few
// Indic vowel signs), so the combining class and the letter's own NFC decide.
bool standsAlone(char16_t c) {
    if (c < 0x80)
        return true;
    if (quickSlot(c) < 0 || QChar::combiningClass(c) != 0)
        return false;
    const QString letter(QChar{c});
    return letter.normalized(QString::NormalizationForm_C) == letter;
}

// Asks the full fold once for each letter of the quick ranges.
QuickTable makeQuickTable() {
    QuickTable table;
    for (char16_t c = 0x80; c < additionalEnd; ++c) {
        const int slot = quickSlot(c);
        if (slot < 0 || !standsAlone(c))
            continue;
        const QString folded = fold(QString(QChar{c}));
        bool simple = true;
        for (const QChar unit : folded)
            simple = simple && standsAlone(unit.unicode());
        if (!simple)
            continue;
        const QByteArray bytes = folded.toUtf8();
        if (bytes.isEmpty() || bytes.size() > 3)
            continue;
        table[size_t(slot)].length = static_cast<unsigned char>(bytes.size());
        std::memcpy(table[size_t(slot)].bytes, bytes.constData(), size_t(bytes.size()));
    }
    return table;
}

const QuickTable& quickTable() {
    static const QuickTable table = makeQuickTable();
    return table;
}

// The first place in [at, end) where `needle` (two bytes or more) starts; nullptr when none.
const char* findShort(const char* at, const char* end, QByteArrayView needle) {
    const qsizetype length = needle.size();
    const char first = needle.front();
    const char last = needle.back();
    const char* const middle = needle.data() + 1;
    const size_t middleLength = size_t(length - 2);
    // The last place a match can start.
    const char* const lastStart = end - length;
#if defined(__SSE2__)
    // Sixteen starts at once: where the first and the last byte both match, the middle is
    // compared.
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i lasts = _mm_set1_epi8(last);
    while (lastStart - at >= 15) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + length - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(heads, firsts), _mm_cmpeq_epi8(tails, lasts))));
        while (mask != 0) {
            const char* const candidate = at + std::countr_zero(mask);
            if (std::memcmp(candidate + 1, middle, middleLength) == 0)
                return candidate;
            mask &= mask - 1;
        }
        at += 16;
    }
#endif
    for (; at <= lastStart; ++at) {
        if (*at == first && at[length - 1] == last &&
            std::memcmp(at + 1, middle, middleLength) == 0)
            return at;
    }
    return nullptr;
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

char* writeUtf8(QStringView text, char* to) {
    const qsizetype size = text.size();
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
    return to;
}

char* writeQuickFold(QStringView text, char* to) {
    const qsizetype size = text.size();
    const char16_t* const source = text.utf16();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight code units at a time while they are ASCII, narrowed to bytes and lower-cased: a byte
    // for each unit, so unit i goes to start + i.
    char* const start = to;
    const auto eightAscii = [source, start](qsizetype at) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))),
                                              _mm_setzero_si128())) != 0xFFFF)
            return false;
        const __m128i bytes = _mm_packus_epi16(units, units);
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(start + at),
                         _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
        return true;
    };
    while (size - i >= 8 && eightAscii(i))
        i += 8;
    // Fewer than eight left after ASCII: the last eight again, overlapping.
    if (i < size && size - i < 8 && size >= 8 && eightAscii(size - 8))
        return start + size;
    to = start + i;
#endif
    for (; i < size; ++i) {
        const char16_t c = source[i];
        if (c < 0x80) {
            *to++ = lowerAscii(c);
            continue;
        }
        const int slot = quickSlot(c);
        if (slot < 0)
            return nullptr;
        const QuickLetter& letter = quickTable()[size_t(slot)];
        if (letter.length == 0)
            return nullptr;
        // Three bytes at most, within the room of this code unit and those before it.
        std::memcpy(to, letter.bytes, 3);
        to += letter.length;
    }
    return to;
}

void appendFolded(QByteArray& out, const QString& text) {
    const qsizetype from = out.size();
    out.resize(from + text.size() * 3);
    if (const char* end = writeQuickFold(text, out.data() + from)) {
        out.truncate(end - out.constData());
        return;
    }
    const QString folded = fold(text);
    out.resize(from + folded.size() * 3);
    out.truncate(writeUtf8(folded, out.data() + from) - out.constData());
}

qsizetype indexOf(QByteArrayView foldedHaystack, QByteArrayView foldedNeedle, qsizetype from) {
    if (from > foldedHaystack.size())
        return -1;
    if (foldedNeedle.isEmpty())
        return from;
    // Also keeps an empty haystack, which may have no data at all, from the searches below.
    if (foldedNeedle.size() > foldedHaystack.size() - from)
        return -1;
    const char* const start = foldedHaystack.data() + from;
    const char* const end = foldedHaystack.data() + foldedHaystack.size();
    const char* const hit = foldedNeedle.size() == 1
                                ? static_cast<const char*>(
                                      std::memchr(start, foldedNeedle.front(), size_t(end - start)))
                                : findShort(start, end, foldedNeedle);
    return hit ? hit - foldedHaystack.data() : -1;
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
