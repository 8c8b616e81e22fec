// Reading the large answers straight from their bytes into records, in one pass that also checks
// the whole body: no document tree is built, and each text becomes its QString at once.
//
// This path only ever answers a record that the document path (QJsonDocument plus the records'
// fromJson) would answer for the same bytes. The whole body is checked against the JSON grammar
// as it is read, members no record reads included, and checked more strictly than Qt's parser
// does: anything Qt might refuse, or might read otherwise, makes this path give up and the
// document path decide. That covers malformed JSON anywhere, nesting deeper than `maxDepth`,
// numbers of many digits or a long exponent, numbers near the ends of the double range (Qt
// refuses those that overflow or underflow to zero), control characters, escapes other than JSON's
// own, lone surrogates, malformed UTF-8, a byte-order mark, and in the records a member missing,
// null where a value is required, of another type, written twice or with an escaped name, a number
// that is not an exact integer or a date that does not read. Errors, their kinds and member paths
// therefore stay exactly those of the records' own readers.
//
// Nothing here depends on the processor: the same bytes give the same answer everywhere.

#include "DirectDecode.h"

#include "Iso8601.h"
#include "JsonDecode.h"
#include "RecordFields.h"
#include "SharedText.h"
#include "ShortText.h"

#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// The bytes do not decode on this path; the document path takes over. `inexactInteger` names
// the member when the cause is a number that is no exact integer where one is required.
struct GiveUp {
    QString inexactInteger;
};

[[noreturn]] void giveUp() {
    throw GiveUp{};
}

// Containers nested deeper than this, counting the records' own, are left to the document path,
// which refuses more than 1,024 levels. Skipping uses no recursion, so the limit only keeps the
// two paths apart from Qt's own limit, not the stack.
constexpr int maxDepth = 1000;

// Numbers so large that their double may overflow, or so small that it may underflow to zero,
// are left to the document path: Qt refuses both. The bounds are powers of ten, a little inside
// the double range: a number below 10^maxDecimalMagnitude never overflows, one of at least
// 10^(minDecimalMagnitude - 1) never rounds to zero.
constexpr long long maxDecimalMagnitude = 308;
constexpr long long minDecimalMagnitude = -320;

// Numbers written with more digits, or a longer exponent, than any the service writes are left to
// the document path, which alone decides what they are: however far an exponent compensates the
// digits, such a number is never read two ways.
constexpr long long maxNumberDigits = 40;  // before the exponent, leading zeros included
constexpr long long maxExponentDigits = 3; // leading zeros included

// A text as it stands between its quotes, already checked: valid UTF-8 without control
// characters, escapes only JSON's own and surrogates only in pairs.
struct Text {
    std::string_view raw;
    bool ascii = true;    // no byte above 0x7f
    bool escaped = false; // holds a backslash escape
};

// One member of an object as read: its JSON type, and the value for the scalar types.
struct Member {
    enum Kind : quint8 { absent, null, boolean, integer, otherNumber, string, structure };
    Kind kind = absent;
    bool flag = false;
    qint64 number = 0;
    Text text;
    std::string_view name;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits of a \u escape at `at` (just past the "u").
int hexQuad(const char* at, const char* end) {
    if (end - at < 4)
        giveUp();
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(at[i]);
        if (digit < 0)
            giveUp();
        value = value * 16 + digit;
    }
    return value;
}

// The length of the well-formed UTF-8 sequence at `at` that starts with a byte above 0x7f:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
int utf8Length(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = at[0];
    const auto continuation = [&](int i, unsigned char low = 0x80, unsigned char high = 0xbf) {
        return end - at > i && at[i] >= low && at[i] <= high;
    };
    if (lead >= 0xc2 && lead <= 0xdf)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        const unsigned char low = lead == 0xe0 ? 0xa0 : 0x80;
        const unsigned char high = lead == 0xed ? 0x9f : 0xbf;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        const unsigned char low = lead == 0xf0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xf4 ? 0x8f : 0xbf;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

QString toQString(const Text& text) {
    const std::string_view raw = text.raw;
    if (!text.escaped) {
        // Checked ASCII widens without UTF-8 decoding.
        return text.ascii ? QString::fromLatin1(raw.data(), qsizetype(raw.size()))
                          : QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    }
    QString result;
    result.reserve(qsizetype(raw.size()));
    size_t runStart = 0;
    const auto flushRun = [&](size_t until) {
        if (until > runStart)
            result += QString::fromUtf8(raw.data() + runStart, qsizetype(until - runStart));
    };
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] != '\\') {
            ++i;
            continue;
        }
        flushRun(i);
        const char kind = raw[i + 1];
        i += 2;
        switch (kind) {
        case 'b':
            result += u'\b';
            break;
        case 'f':
            result += u'\f';
            break;
        case 'n':
            result += u'\n';
            break;
        case 'r':
            result += u'\r';
            break;
        case 't':
            result += u'\t';
            break;
        case 'u':
            // Checked when the text was scanned: a pair is two escapes, each a UTF-16 unit.
            result += QChar(char16_t(hexQuad(raw.data() + i, raw.data() + raw.size())));
            i += 4;
            break;
        default: // '"', '\\' or '/'
            result += QLatin1Char(kind);
            break;
        }
        runStart = i;
    }
    flushRun(raw.size());
    return result;
}

// Whether `size` bytes at `a` and `b` are equal. Member names and shared texts are short:
// compared in two overlapping words each, without a call.
inline bool sameBytes(const char* a, const char* b, size_t size) {
    const auto word = [](const char* at, auto zero) {
        decltype(zero) value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    if (size >= 8) {
        if (size > 16)
            return std::memcmp(a, b, size) == 0;
        return word(a, quint64()) == word(b, quint64()) &&
               word(a + size - 8, quint64()) == word(b + size - 8, quint64());
    }
    if (size >= 4)
        return word(a, quint32()) == word(b, quint32()) &&
               word(a + size - 4, quint32()) == word(b + size - 4, quint32());
    for (size_t i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Reads one body from its first byte to its last; every check fails with giveUp().
class Reader {
public:
    Reader(const char* begin, const char* end)
        : m_begin(begin)
        , m_at(begin)
        , m_end(end) {}

    void skipSpace() {
        // Compact bodies have none: one test for any byte above the space.
        while (m_at < m_end && static_cast<unsigned char>(*m_at) <= ' ' &&
               (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    // The next byte after white space, or 0 at the end.
    char next() {
        skipSpace();
        return m_at < m_end ? *m_at : '\0';
    }

    void expect(char c) {
        if (next() != c)
            giveUp();
        ++m_at;
    }

    bool consume(char c) {
        if (next() != c)
            return false;
        ++m_at;
        return true;
    }

    bool atEnd() {
        skipSpace();
        return m_at == m_end;
    }

    qsizetype offset() const { return m_at - m_begin; }
    qsizetype remaining() const { return m_end - m_at; }

    void enter() {
        if (++m_depth > maxDepth)
            giveUp();
    }
    void leave() { --m_depth; }

    // Reads every member of one object into the slot of its name. The service writes the
    // members of every record in one order, so each name is looked for first where the previous
    // one ended.
    template <size_t N>
    std::array<Member, N> readObject(const std::array<std::string_view, N>& names);

    // A value no record uses, read only to check it: iterative, whatever its depth.
    void skipValue();

private:
    Text readText();
    Member readNumber();
    Member readMember();
    void readLiteral(std::string_view literal);
    // A member name and its colon, in a skipped object.
    void skipName() {
        if (next() != '"')
            giveUp();
        const Text name = readText();
        Q_UNUSED(name);
        expect(':');
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    int m_depth = 0;
};

// The text at the opening quote, scanned up to and past its closing quote. Most bytes are plain
// ASCII: sixteen at a time are tested for a quote, a backslash, a control character or a byte
// above 0x7f, and only those are looked at one by one.
Text Reader::readText() {
    const char* at = m_at + 1;
    Text text;
    for (;;) {
#if defined(__SSE2__)
        while (m_end - at >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
            const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
            // Signed: control characters and bytes above 0x7f both compare below 0x20.
            const __m128i special = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
            const int mask =
                _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), special));
            if (mask != 0) {
                at += __builtin_ctz(unsigned(mask));
                break;
            }
            at += 16;
        }
#endif
        if (at >= m_end)
            giveUp(); // no closing quote
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '"') {
            text.raw = std::string_view(m_at + 1, size_t(at - m_at - 1));
            m_at = at + 1;
            return text;
        }
        if (byte == '\\') {
            text.escaped = true;
            if (m_end - at < 2)
                giveUp();
            const char kind = at[1];
            if (kind == 'u') {
                const int unit = hexQuad(at + 2, m_end);
                at += 6;
                if (unit >= 0xdc00 && unit <= 0xdfff)
                    giveUp(); // a low surrogate alone
                if (unit >= 0xd800 && unit <= 0xdbff) {
                    if (m_end - at < 6 || at[0] != '\\' || at[1] != 'u')
                        giveUp(); // a high surrogate alone
                    const int low = hexQuad(at + 2, m_end);
                    if (low < 0xdc00 || low > 0xdfff)
                        giveUp();
                    at += 6;
                }
                continue;
            }
            if (std::string_view("\"\\/bfnrt").find(kind) == std::string_view::npos)
                giveUp();
            at += 2;
            continue;
        }
        if (byte < 0x20)
            giveUp();
        if (byte < 0x80) {
            ++at; // only without the vector scan
            continue;
        }
        const int length = utf8Length(reinterpret_cast<const unsigned char*>(at),
                                      reinterpret_cast<const unsigned char*>(m_end));
        if (length == 0)
            giveUp();
        text.ascii = false;
        at += length;
    }
}

void Reader::readLiteral(std::string_view literal) {
    if (size_t(m_end - m_at) < literal.size() ||
        std::memcmp(m_at, literal.data(), literal.size()) != 0)
        giveUp();
    m_at += literal.size();
}

// A number written with a fraction or an exponent ("3.0", "1e3", "150e-1") as an integer, read
// from its digits rather than from a double, which would round 9007199254740993.0 to ...992 and
// 0.99999999999999999999 to 1: a whole number no larger in magnitude than 2^53, else no value.
std::optional<qint64> wholeDecimal(std::string_view token) {
    size_t i = 0;
    const bool negative = token[i] == '-';
    if (negative)
        ++i;
    // The significant digits, without leading zeros, and where the decimal point falls among them.
    char digits[20];
    int count = 0;
    long long point = 0;
    bool nonZeroLost = false; // a significant digit beyond what 2^53 can need
    const auto addDigit = [&](char digit, bool beforePoint) {
        if (count == 0 && digit == '0') {
            if (!beforePoint)
                --point;
            return;
        }
        if (count < int(sizeof digits))
            digits[count++] = digit;
        else if (digit != '0')
            nonZeroLost = true;
        else
            ++count; // a zero past the buffer: only its place matters
        if (beforePoint)
            ++point;
    };
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        addDigit(token[i], true);
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            addDigit(token[i], false);
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            ++i;
        long long exponent = 0; // of at most maxExponentDigits digits
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            exponent = exponent * 10 + (token[i] - '0');
        point += negativeExponent ? -exponent : exponent;
    }
    if (count == 0)
        return 0; // zero, however written
    if (point < 1 || point > 16 || nonZeroLost)
        return std::nullopt; // a fraction below 1, or beyond 2^53 in magnitude
    // Every significant digit past the point must be zero.
    for (int d = int(point); d < std::min(count, int(sizeof digits)); ++d) {
        if (digits[d] != '0')
            return std::nullopt;
    }
    quint64 magnitude = 0;
    for (int d = 0; d < point; ++d)
        magnitude =
            magnitude * 10 + quint64(d < count && d < int(sizeof digits) ? digits[d] - '0' : 0);
    constexpr quint64 exactLimit = quint64(1) << 53;
    if (magnitude > exactLimit)
        return std::nullopt;
    return negative ? -qint64(magnitude) : qint64(magnitude);
}

// A number by JSON's grammar. An integer is exact: written plainly within 64 bits, or a whole
// decimal within 2^53; any other number is `otherNumber`.
Member Reader::readNumber() {
    const char* const start = m_at;
    const char* at = m_at;
    const auto isDigit = [&](const char* p) { return p < m_end && *p >= '0' && *p <= '9'; };
    const bool negative = *at == '-';
    if (negative)
        ++at;
    if (!isDigit(at))
        giveUp();
    const char* const integerStart = at;
    if (*at == '0')
        ++at; // no leading zeros: "01" fails at the "1"
    else
        while (isDigit(at))
            ++at;
    const char* const integerEnd = at;
    bool plain = true;
    const char* fractionStart = at;
    const char* fractionEnd = at;
    if (at < m_end && *at == '.') {
        ++at;
        if (!isDigit(at))
            giveUp();
        fractionStart = at;
        while (isDigit(at))
            ++at;
        fractionEnd = at;
        plain = false;
    }
    if ((integerEnd - integerStart) + (fractionEnd - fractionStart) > maxNumberDigits)
        giveUp();
    long long exponent = 0;
    if (at < m_end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool negativeExponent = at < m_end && *at == '-';
        if (at < m_end && (*at == '+' || *at == '-'))
            ++at;
        if (!isDigit(at))
            giveUp();
        const char* const exponentStart = at;
        for (; isDigit(at); ++at) {
            if (at - exponentStart == maxExponentDigits)
                giveUp();
            exponent = exponent * 10 + (*at - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
        plain = false;
    }
    m_at = at;

    // Where the first significant digit lies from the decimal point: far out, the double may
    // overflow or underflow, which Qt refuses.
    long long magnitude = 0;
    bool zero = false;
    if (*integerStart != '0') {
        magnitude = integerEnd - integerStart;
    } else {
        const char* digit = fractionStart;
        while (digit < fractionEnd && *digit == '0')
            ++digit;
        zero = digit == fractionEnd;
        magnitude = -(digit - fractionStart);
    }
    // The number lies in [10^(magnitude - 1), 10^magnitude).
    if (!zero &&
        (magnitude + exponent > maxDecimalMagnitude || magnitude + exponent < minDecimalMagnitude))
        giveUp();

    if (plain) {
        const size_t digits = size_t(integerEnd - integerStart);
        if (digits <= 19) {
            quint64 value = 0; // 19 digits fit
            for (const char* digit = integerStart; digit < integerEnd; ++digit)
                value = value * 10 + quint64(*digit - '0');
            const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
            if (value <= limit)
                return {
                    Member::integer, false, negative ? qint64(0 - value) : qint64(value), {}, {}};
        }
        return {Member::otherNumber, false, 0, {}, {}};
    }
    if (const auto whole = wholeDecimal(std::string_view(start, size_t(at - start))))
        return {Member::integer, false, *whole, {}, {}};
    return {Member::otherNumber, false, 0, {}, {}};
}

Member Reader::readMember() {
    const char c = next();
    switch (c) {
    case '"':
        return {Member::string, false, 0, readText(), {}};
    case 't':
        readLiteral("true");
        return {Member::boolean, true, 0, {}, {}};
    case 'f':
        readLiteral("false");
        return {Member::boolean, false, 0, {}, {}};
    case 'n':
        readLiteral("null");
        return {Member::null, false, 0, {}, {}};
    case '{':
    case '[':
        skipValue();
        return {Member::structure, false, 0, {}, {}};
    default:
        if (c == '-' || (c >= '0' && c <= '9'))
            return readNumber();
        giveUp();
    }
}

void Reader::skipValue() {
    std::bitset<maxDepth + 1> inObject; // per level: an object, else an array
    int level = 0;
    for (;;) {
        // A value starts here.
        const char c = next();
        bool complete = true;
        if (c == '{' || c == '[') {
            ++m_at;
            enter();
            const bool object = c == '{';
            inObject[size_t(level++)] = object;
            if (consume(object ? '}' : ']')) {
                leave();
                --level;
            } else {
                if (object)
                    skipName();
                complete = false;
            }
        } else {
            readMember(); // a scalar: c is no bracket
        }
        if (!complete)
            continue;
        // After a value: close what ends here, or go on after a comma.
        for (;;) {
            if (level == 0)
                return;
            const bool object = inObject[size_t(level - 1)];
            const char after = next();
            if (after == ',') {
                ++m_at;
                if (object)
                    skipName();
                break;
            }
            if (after != (object ? '}' : ']'))
                giveUp();
            ++m_at;
            leave();
            --level;
        }
    }
}

template <size_t N>
std::array<Member, N> Reader::readObject(const std::array<std::string_view, N>& names) {
    expect('{');
    enter();
    std::array<Member, N> members{};
    if (consume('}')) {
        leave();
        return members;
    }
    size_t expected = 0;
    for (;;) {
        if (next() != '"')
            giveUp();
        const Text name = readText();
        // A name with an escape may spell a known one; such names are rare enough to leave to
        // the document path.
        if (name.escaped)
            giveUp();
        size_t index = N;
        for (size_t tried = 0; tried < N; ++tried) {
            const size_t candidate = expected + tried < N ? expected + tried : expected + tried - N;
            const std::string_view known = names[candidate];
            if (known.size() == name.raw.size() &&
                sameBytes(known.data(), name.raw.data(), known.size())) {
                index = candidate;
                break;
            }
        }
        expect(':');
        if (index == N) {
            skipValue();
        } else {
            if (members[index].kind != Member::absent)
                giveUp(); // written twice
            members[index] = readMember();
            members[index].name = names[index];
            expected = index + 1 == N ? 0 : index + 1;
        }
        const char after = next();
        ++m_at;
        if (after == '}')
            break;
        if (after != ',')
            giveUp();
    }
    leave();
    return members;
}

// Texts that repeat across the records of one list (the package name of every key and device)
// go into the list's SharedTextTable once each, and each record holds the index of its own. The
// lookup is an open table of one word per slot, a piece of the hash beside the text's place in a
// packed copy of the texts read so far; the texts are compared against that copy, not against
// their first place in a body of many megabytes. The hash is Qt's seeded one, so a service cannot
// choose names that all collide.
//
// At a million records the table and the copy no longer stay in the cache, and a lookup would
// wait on memory twice. So a text asked for is looked up two records later: its slot is fetched
// into the cache when it is asked for, the place in the copy that slot names one record later,
// and the lookup then finds both at hand. The record's field is filled then, where the record
// lies in its list.
class TextPool {
public:
    // The text of the record being read, looked up later, into the field given to place().
    void request(const Text& text) {
        const std::string_view raw = text.raw;
        const size_t hash = qHash(QByteArrayView(raw.data(), qsizetype(raw.size())), m_seed);
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
        Q_ASSERT(m_count < pendingRoom);
        m_pending[(m_first + m_count++) % pendingRoom] = Pending{text, hash, nullptr};
    }

    // Where the earliest requested text without a place goes: the field of the record in its
    // list, which stays where it is until the next flush().
    void place(SharedText& target) {
        for (size_t i = 0; i < m_count; ++i) {
            Pending& pending = m_pending[(m_first + i) % pendingRoom];
            if (!pending.target) {
                pending.target = &target;
                break;
            }
        }
        while (m_count > lookahead && m_pending[m_first].target)
            resolveFirst();
        if (m_count >= 2) {
            // The next to resolve: its slot is at hand by now; its place in the copy is fetched.
            const Pending& next = m_pending[m_first];
            if (!m_slots.empty()) {
                const quint64 slot = m_slots[next.hash & (m_slots.size() - 1)];
                if (slot != 0)
                    __builtin_prefetch(m_copy.data() + (slot & 0xffff'ffff));
            }
        }
    }

    // Fills every placed field: before their records move, and once the list is read.
    void flush() {
        while (m_count > 0 && m_pending[m_first].target)
            resolveFirst();
    }

    // The most shared texts one record may ask for: the ring holds them besides those trailing.
    static constexpr size_t mostTextsPerRecord = 8;

private:
    // How many texts a lookup trails the reading by: with one per record, two records.
    static constexpr size_t lookahead = 2;
    static constexpr size_t pendingRoom = 16;
    static_assert(lookahead + mostTextsPerRecord <= pendingRoom);

    struct Pending {
        Text text;
        size_t hash = 0;
        SharedText* target = nullptr;
    };

    // Before each text in the copy.
    struct Header {
        size_t hash;
        quint32 index;
        quint32 size;
    };

    void resolveFirst() {
        const Pending& pending = m_pending[m_first];
        *pending.target = shared(pending.text, pending.hash);
        m_first = (m_first + 1) % pendingRoom;
        --m_count;
    }

    SharedText shared(const Text& text, size_t hash) {
        const std::string_view raw = text.raw;
        if (m_slots.empty())
            m_slots.resize(256);
        const size_t mask = m_slots.size() - 1;
        const quint64 tag = quint64(hash) >> 32 << 32;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const quint64 slot = m_slots[i];
            if (slot == 0)
                return add(text, hash, i);
            if ((slot & ~quint64(0xffff'ffff)) != tag)
                continue;
            const char* const entry = m_copy.data() + (slot & 0xffff'ffff);
            Header header;
            std::memcpy(&header, entry, sizeof header);
            if (header.size == raw.size() &&
                sameBytes(entry + sizeof header, raw.data(), raw.size()))
                return SharedText(m_table.data(), header.index);
        }
    }

    SharedText add(const Text& text, size_t hash, size_t at) {
        const std::string_view raw = text.raw;
        if (!m_table)
            m_table = new SharedTextTable;
        // Past what a slot can point at, a text is kept on its own: no answer a list may be
        // comes near.
        if (m_table->isFull() || m_copy.size() + sizeof(Header) + raw.size() > 0xffff'ffff)
            return SharedText(toQString(text));
        if (2 * (m_names + 1) > m_slots.size()) {
            grow();
            return shared(text, hash);
        }
        const Header header{hash, m_table->append(toQString(text)), quint32(raw.size())};
        const size_t offset = m_copy.size();
        m_copy.append(reinterpret_cast<const char*>(&header), sizeof header);
        m_copy.append(raw);
        // Keeps each header on an eight-byte boundary.
        m_copy.append((8 - m_copy.size() % 8) % 8, '\0');
        m_slots[at] = (quint64(hash) >> 32 << 32) | offset;
        ++m_names;
        return SharedText(m_table.data(), header.index);
    }

    void grow() {
        std::vector<quint64> grown(m_slots.size() * 2);
        const size_t mask = grown.size() - 1;
        for (const quint64 slot : m_slots) {
            if (slot == 0)
                continue;
            Header header;
            std::memcpy(&header, m_copy.data() + (slot & 0xffff'ffff), sizeof header);
            size_t i = header.hash & mask;
            while (grown[i] != 0)
                i = (i + 1) & mask;
            grown[i] = slot;
        }
        m_slots.swap(grown);
    }

    const size_t m_seed = qGlobalQHashSeed();
    QExplicitlySharedDataPointer<SharedTextTable> m_table;
    // A slot of 0 is free: the copy starts with eight unused bytes, so no text lies at offset 0.
    std::vector<quint64> m_slots;
    size_t m_names = 0;
    std::string m_copy = std::string(8, '\0');
    // The texts asked for and not yet looked up, oldest first, in a ring.
    std::array<Pending, pendingRoom> m_pending;
    size_t m_first = 0;
    size_t m_count = 0;
};

// --- The strict readers, each the twin of an ObjectReader reader ---

bool present(const Member& member) {
    return member.kind != Member::absent && member.kind != Member::null;
}

qint64 integer(const Member& member) {
    if (member.kind == Member::otherNumber)
        throw GiveUp{QString::fromLatin1(member.name.data(), qsizetype(member.name.size()))};
    if (member.kind != Member::integer)
        giveUp();
    return member.number;
}

std::optional<qint64> optionalInteger(const Member& member) {
    return present(member) ? std::optional<qint64>(integer(member)) : std::nullopt;
}

bool boolean(const Member& member) {
    if (member.kind != Member::boolean)
        giveUp();
    return member.flag;
}

std::optional<bool> optionalBoolean(const Member& member) {
    return present(member) ? std::optional<bool>(boolean(member)) : std::nullopt;
}

const Text& textOf(const Member& member) {
    if (member.kind != Member::string)
        giveUp();
    return member.text;
}

// A short ASCII text without escapes, widened into `buffer` for the readers of the document
// path, which take UTF-16. A choice is ASCII and short, so anything else fails there
// anyway (an escape or a non-ASCII byte never matches), and the document path decides.
template <size_t N> QStringView asciiText(const Member& member, std::array<char16_t, N>& buffer) {
    const Text& text = textOf(member);
    const std::string_view bytes = text.raw;
    if (text.escaped || bytes.size() > buffer.size())
        giveUp();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80)
            giveUp();
        buffer[i] = byte;
    }
    return QStringView(buffer.data(), qsizetype(bytes.size()));
}

QString text(const Member& member) {
    return toQString(textOf(member));
}

// A text held in its record: a short text of any script goes inline straight from the checked
// UTF-8 bytes, as does plain ASCII of a fixed ASCII form; anything else through its QString, as on
// the document path.
template <typename Compact> Compact compactText(const Member& member) {
    const Text& text = textOf(member);
    if constexpr (std::is_same_v<Compact, ShortText>) {
        if (!text.escaped)
            return ShortText::fromUtf8(QByteArrayView(text.raw.data(), qsizetype(text.raw.size())));
    } else {
        if (text.ascii && !text.escaped)
            return Compact(QLatin1StringView(text.raw.data(), qsizetype(text.raw.size())));
    }
    return Compact(toQString(text));
}

std::optional<QString> optionalText(const Member& member) {
    return present(member) ? std::optional<QString>(text(member)) : std::nullopt;
}

// The dates are read by the same routine as on the document path, from the bytes themselves: a
// date is ASCII, so a text with an escape or another byte is left to the document path.
QDateTime date(const Member& member) {
    const Text& text = textOf(member);
    if (text.escaped || !text.ascii)
        giveUp();
    auto parsed = Iso8601::parse(QLatin1StringView(text.raw.data(), qsizetype(text.raw.size())));
    if (!parsed)
        giveUp();
    return *std::move(parsed);
}

std::optional<QDateTime> optionalDate(const Member& member) {
    return present(member) ? std::optional<QDateTime>(date(member)) : std::nullopt;
}

// --- The lenient readers: never fail ---

qint64 lenientInteger(const Member& member) {
    if (member.kind == Member::integer)
        return member.number;
    if (member.kind == Member::string)
        return JsonDecode::parseDecimalInteger(toQString(member.text)).value_or(0);
    return 0;
}

// --- The records, read by their field maps (RecordFields.h) ---

template <size_t N, size_t K>
constexpr size_t copyNames(std::array<std::string_view, N>& to, size_t at,
                           const std::array<std::string_view, K>& from) {
    for (const std::string_view name : from)
        to[at++] = name;
    return at;
}

template <size_t N> constexpr bool allDistinct(const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = i + 1; j < N; ++j) {
            if (names[i] == names[j])
                return false;
        }
    }
    return true;
}

// Everything about a record's members comes from its field map; the map is a constant, so the
// names, slots and rules below are all settled when this compiles.
template <typename T> struct Record {
    static constexpr const auto& fields = RecordFields<T>::fields;
    using Fields = std::remove_cvref_t<decltype(fields)>;
    static constexpr size_t fieldCount = std::tuple_size_v<Fields>;

    // The slot of the first name of field I in what readObject() answers.
    template <size_t I> static constexpr size_t firstSlot() {
        if constexpr (I == 0)
            return 0;
        else
            return firstSlot<I - 1>() +
                   FieldMap::nameCount(std::tuple_element_t<I - 1, Fields>::rule);
    }

    // Every name the fields read, in the order of the map.
    static constexpr auto memberNames() {
        std::array<std::string_view, firstSlot<fieldCount>()> all{};
        size_t slot = 0;
        std::apply([&](const auto&... field) { ((slot = copyNames(all, slot, field.names)), ...); },
                   fields);
        return all;
    }
    static constexpr auto names = memberNames();

    static constexpr size_t sharedTextCount() {
        return std::apply(
            [](const auto&... field) {
                return (size_t(std::remove_cvref_t<decltype(field)>::rule ==
                               FieldMap::Rule::sharedText) +
                        ... + 0);
            },
            fields);
    }
    static_assert(sharedTextCount() <= TextPool::mostTextsPerRecord,
                  "more shared texts in a record than the pool holds while it is read");
    // readObject() gives every name one slot: a name read by two fields would fill only one.
    static_assert(allDistinct(names), "a member name appears twice in a field map");

    template <size_t I, size_t N>
    static void readField(const std::array<Member, N>& m, TextPool& pool, T& record) {
        using FieldMap::Rule;
        constexpr auto& field = std::get<I>(fields);
        using Field = std::remove_cvref_t<decltype(field)>;
        constexpr size_t slot = firstSlot<I>();
        auto& target = record.*field.member;
        if constexpr (Field::rule == Rule::integer) {
            target = integer(m[slot]);
        } else if constexpr (Field::rule == Rule::text) {
            using Target = std::remove_cvref_t<decltype(target)>;
            if constexpr (std::is_same_v<Target, QString>)
                target = text(m[slot]);
            else
                target = compactText<Target>(m[slot]);
        } else if constexpr (Field::rule == Rule::sharedText) {
            // Filled once the record lies in its list: placeShared().
            pool.request(textOf(m[slot]));
        } else if constexpr (Field::rule == Rule::boolean) {
            target = boolean(m[slot]);
        } else if constexpr (Field::rule == Rule::date) {
            target = date(m[slot]);
        } else if constexpr (Field::rule == Rule::optionalDate) {
            target = optionalDate(m[slot]);
        } else if constexpr (Field::rule == Rule::choice) {
            std::array<char16_t, 16> buffer;
            const auto value = field.parse(asciiText(m[slot], buffer));
            if (!value)
                giveUp();
            target = *value;
        } else if constexpr (Field::rule == Rule::eitherText) {
            if (auto value = optionalText(m[slot]))
                target = *std::move(value);
            else if (auto second = optionalText(m[slot + 1]))
                target = *std::move(second);
        } else if constexpr (Field::rule == Rule::eitherInteger) {
            if (const auto value = optionalInteger(m[slot]))
                target = *value;
            else if (const auto second = optionalInteger(m[slot + 1]))
                target = *second;
        } else if constexpr (Field::rule == Rule::switchFlag) {
            if (const auto on = optionalBoolean(m[slot]))
                target = *on;
            else if (const auto number = optionalInteger(m[slot + 1]))
                target = *number == 1;
        } else if constexpr (Field::rule == Rule::lenientInteger) {
            target = lenientInteger(m[slot]);
        } else if constexpr (Field::rule == Rule::lenientText) {
            using Target = std::remove_cvref_t<decltype(target)>;
            if (m[slot].kind == Member::string) {
                if constexpr (std::is_same_v<Target, QString>)
                    target = toQString(m[slot].text);
                else
                    target = compactText<Target>(m[slot]);
            }
        } else {
            static_assert(FieldMap::unhandled<Field::rule>, "a rule the direct reader lacks");
        }
    }

    static T read(Reader& reader, TextPool& pool) {
        const auto m = reader.readObject(names);
        T record;
        readFields(m, pool, record, std::make_index_sequence<fieldCount>{});
        return record;
    }

    // Gives the pool the shared-text fields of a record read last, where it now lies.
    static void placeShared(T& record, TextPool& pool) {
        std::apply(
            [&](const auto&... field) {
                (
                    [&](const auto& each) {
                        if constexpr (std::remove_cvref_t<decltype(each)>::rule ==
                                      FieldMap::Rule::sharedText)
                            pool.place(record.*each.member);
                    }(field),
                    ...);
            },
            fields);
    }

    // A comma fold: in the order of the map, as the document path reads them, so that the
    // first fault is the same on both.
    template <size_t N, size_t... I>
    static void readFields(const std::array<Member, N>& m, TextPool& pool, T& record,
                           std::index_sequence<I...>) {
        (readField<I>(m, pool, record), ...);
    }
};

template <typename T> struct Body {
    static T read(Reader& reader, TextPool& pool) {
        T record = Record<T>::read(reader, pool);
        Record<T>::placeShared(record, pool);
        pool.flush();
        return record;
    }
};

// A list's room is reserved from the length of its first record, as if every record were as
// long, and an eighth more (later records carry longer ids, and a list that outgrows its room is
// copied once more), but never as if shorter than `smallestRecordBytes`, and never for more bytes
// of records than `maxReservedBytesPerByte` times the body left: a first record "{}" followed by
// megabytes of white space must not ask for millions of records. A longer list grows
// geometrically beyond that; its records are relocatable, so a large block grows by remapping
// rather than by copying, and the list is never copied to shed slack, which stays untouched
// address space.
constexpr qsizetype smallestRecordBytes = 32;
constexpr qsizetype maxReservedBytesPerByte = 2;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// The anonymous mapping that holds all of [begin, end), whole, as the kernel keeps it: the block
// alone, or merged with neighbours of the same kind. None when no single anonymous mapping holds
// it (a block of the heap proper, say). Read from the process's map, whose lines come in address
// order.
std::optional<std::pair<uintptr_t, uintptr_t>> mappingHolding(uintptr_t begin, uintptr_t end) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file tells no size, so atEnd() cannot be trusted: read until a line comes empty.
    for (QByteArray line = maps.readLine(); !line.isEmpty(); line = maps.readLine()) {
        // "low-high perms offset device inode [name]"
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        bool lowRead = false;
        bool highRead = false;
        const auto low = uintptr_t(range.value(0).toULongLong(&lowRead, 16));
        const auto high = uintptr_t(range.value(1).toULongLong(&highRead, 16));
        if (!lowRead || !highRead || low > begin)
            return std::nullopt;
        if (begin < high) {
            if (end > high || fields.size() != 5)
                return std::nullopt;
            return std::pair(low, high);
        }
    }
    return std::nullopt;
}
#endif

// The records of a list take at most as many bytes as its body, past a first 32 MiB: a record as
// the service writes it is longer in JSON than in memory (a key takes about 190 bytes of JSON
// for about 100 bytes of record), while "{}" would ask for a whole record for 3 bytes. A list
// beyond that is refused as one whose memory cannot be had, on every path: the document path
// would need more, so it is not asked.
constexpr qsizetype recordBytesPerBodyByte = 1;
std::atomic<qsizetype> recordBytesAllowance{qsizetype(32) << 20};

struct ListTooLong : std::bad_alloc {};

// Memory fresh from the system costs a page fault for each 4 KiB page the first time it is
// written, and a long list writes thousands of them. Its block asks for huge pages where the
// system gives them on request, so that it faults once per 2 MiB instead; untouched room stays
// untouched address space either way. The hint goes to the whole mapping or nowhere: on part of
// it, the kernel splits the mapping, which then can no longer be remapped as the list grows, and
// every growth would copy the list.
void preferHugePages(const void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t hugePage = size_t(2) << 20;
    if (bytes < hugePage)
        return;
    const auto begin = reinterpret_cast<uintptr_t>(block);
    if (const auto mapping = mappingHolding(begin, begin + bytes))
        madvise(reinterpret_cast<void*>(mapping->first), mapping->second - mapping->first,
                MADV_HUGEPAGE); // only a hint
#else
    Q_UNUSED(block);
    Q_UNUSED(bytes);
#endif
}

template <typename T> struct Body<QList<T>> {
    static_assert(QTypeInfo<T>::isRelocatable, "a list of records grows by remapping its block");

    static QList<T> read(Reader& reader, TextPool& pool) {
        reader.expect('[');
        reader.enter();
        QList<T> records;
        if (reader.consume(']')) {
            reader.leave();
            return records;
        }
        const T* block = nullptr;
        const qsizetype bodyBytes = reader.offset() + reader.remaining();
        const qsizetype mostRecords = (recordBytesAllowance.load(std::memory_order_relaxed) +
                                       recordBytesPerBodyByte * bodyBytes) /
                                      qsizetype(sizeof(T));
        for (;;) {
            const qsizetype start = reader.offset();
            if (records.size() >= mostRecords)
                throw ListTooLong();
            T record = element(reader, pool, records.size());
            if (records.isEmpty()) {
                // Reserved while the list is empty: should the room not be had, the list stays
                // empty and grows as it must.
                const qsizetype first = std::max(reader.offset() - start, smallestRecordBytes);
                const qsizetype estimate = reader.remaining() / first;
                const qsizetype most =
                    maxReservedBytesPerByte * reader.remaining() / qsizetype(sizeof(T));
                records.reserve(1 + std::min({estimate + estimate / 8, most, mostRecords}));
            }
            if (records.size() == records.capacity())
                pool.flush(); // the records' block is about to move
            if (records.constData() != block) {
                // Before the records are written into it.
                block = records.constData();
                preferHugePages(block, size_t(records.capacity()) * sizeof(T));
            }
            records.append(std::move(record));
            Record<T>::placeShared(records.last(), pool);
            const char after = reader.next();
            reader.expect(after);
            if (after == ']')
                break;
            if (after != ',')
                giveUp();
        }
        pool.flush();
        reader.leave();
        return records;
    }

    static T element(Reader& reader, TextPool& pool, qsizetype index) {
        try {
            return Record<T>::read(reader, pool);
        } catch (GiveUp& failure) {
            if (!failure.inexactInteger.isNull())
                failure.inexactInteger = QLatin1Char('[') + QString::number(index) +
                                         QStringLiteral("].") + failure.inexactInteger;
            throw;
        }
    }
};

template <typename T> std::optional<T> readBytes(const QByteArray& json, QString* inexactInteger) {
    try {
        Reader reader(json.constData(), json.constData() + json.size());
        TextPool pool;
        T result = Body<T>::read(reader, pool);
        if (!reader.atEnd())
            giveUp(); // something follows the value
        return result;
    } catch (const GiveUp& failure) {
        if (inexactInteger)
            *inexactInteger = failure.inexactInteger;
        return std::nullopt;
    } catch (const ListTooLong&) {
        throw;
    } catch (const std::bad_alloc&) {
        // A list's block doubles as it grows, where the document path's list is exact: the
        // document path may still fit, and decides.
        return std::nullopt;
    }
}

} // namespace

namespace JsonDecode {

qsizetype listRecordAllowance() {
    return recordBytesAllowance.load(std::memory_order_relaxed);
}

void setListRecordAllowance(qsizetype bytes) {
    recordBytesAllowance.store(bytes, std::memory_order_relaxed);
}

template <typename T>
std::optional<T> decodeDirectly(const QByteArray& json, QString* inexactInteger) {
    return readBytes<T>(json, inexactInteger);
}

template std::optional<DashboardSummary> decodeDirectly(const QByteArray&, QString*);
template std::optional<AdminPackage> decodeDirectly(const QByteArray&, QString*);
template std::optional<LicenseKey> decodeDirectly(const QByteArray&, QString*);
template std::optional<DeviceRecord> decodeDirectly(const QByteArray&, QString*);
template std::optional<AdminUser> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<AdminPackage>> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<LicenseKey>> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<DeviceRecord>> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<AdminUser>> decodeDirectly(const QByteArray&, QString*);

} // namespace JsonDecode
