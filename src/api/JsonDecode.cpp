/*
 * Turns the bytes of a JSON body into checked values. parseDocument() rewrites the numbers that
 * would be rounded, then parses. An ObjectReader wraps one object of the result: its strict
 * readers look a member up with find() or required() and pass it to a converter such as
 * toInteger(), which throws DecodingError on a wrong type, while the lenient readers fall back to
 * a default. Texts read with sharedString() go to the SharedStrings scope that a thread-local
 * pointer names, so that scope must be open before the reading starts.
 */
#include "JsonDecode.h"

#include "Iso8601.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <cstring>
#include <limits>

namespace JsonDecode {

using Kind = DecodingError::Kind;

std::optional<qint64> integerFromDouble(double number) {
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    // NaN fails both comparisons.
    if (!(number >= -exactLimit && number <= exactLimit) || std::trunc(number) != number)
        return std::nullopt;
    // The range check above must come first: converting a double that does not fit the target type
    // is undefined behaviour.
    return static_cast<qint64>(number);
}

std::optional<qint64> parseDecimalInteger(QStringView text) {
    qsizetype pos = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        pos = 1;
    }
    // Refuses both an empty text and a lone sign.
    if (pos == text.size())
        return std::nullopt;
    // Accumulate negatively so that the minimum value fits.
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // The division truncates toward zero, so this tests exactly whether value * 10 - digit
        // stays at or above the minimum. With value -922337203685477580, digit 8 gives that same
        // bound and passes, reaching the minimum; digit 9 gives -922337203685477579 and is
        // refused.
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // "9223372036854775808" without a minus sign ends here: the minimum has no positive
        // counterpart, and negating it would overflow.
        if (value == minimum)
            return std::nullopt;
        value = -value;
    }
    return value;
}

ObjectReader::ObjectReader(const QJsonValue& value, const char* typeName) {
    if (!value.isObject())
        throw DecodingError(
            Kind::typeMismatch, QString(),
            QStringLiteral("expected an object for %1").arg(QLatin1StringView(typeName)));
    m_object = QCborMap::fromJsonObject(value.toObject());
}

// The key alone becomes the coding path; the list decoder adds the element's index around it with
// nestedIn() as the error passes through.
void ObjectReader::fail(Kind kind, QLatin1StringView key, const QString& description) const {
    throw DecodingError(kind, QString(key), description);
}

void ObjectReader::typeMismatch(QLatin1StringView key, const char* expected) const {
    fail(Kind::typeMismatch, key, QStringLiteral("expected %1").arg(QLatin1StringView(expected)));
}

namespace {

// A JSON number as a 64-bit integer: the parser keeps integral numbers that fit as integers and
// everything else as doubles, which count only under integerFromDouble()'s rule.
std::optional<qint64> wholeNumber(const QCborValueConstRef& value, QCborValue::Type type) {
    if (type == QCborValue::Integer)
        return value.toInteger();
    if (type != QCborValue::Double)
        return std::nullopt;
    return integerFromDouble(value.toDouble());
}

} // namespace

std::optional<ObjectReader::Member> ObjectReader::find(QLatin1StringView key) const {
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        return std::nullopt;
    const QCborValueConstRef value = it.value();
    const QCborValue::Type type = value.type();
    if (type == QCborValue::Null)
        return std::nullopt;
    // The reference points into m_object, so a Member must not outlive this reader.
    return Member{value, type};
}

// Does its own lookup instead of calling find(), which merges absent and null: here they are
// reported as different kinds, keyNotFound and valueNotFound.
ObjectReader::Member ObjectReader::required(QLatin1StringView key, const char* expected) const {
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        fail(Kind::keyNotFound, key, QStringLiteral("missing required member"));
    const QCborValueConstRef value = it.value();
    const QCborValue::Type type = value.type();
    if (type == QCborValue::Null)
        fail(Kind::valueNotFound, key,
             QStringLiteral("expected %1, found null").arg(QLatin1StringView(expected)));
    return Member{value, type};
}

QString ObjectReader::toString(QLatin1StringView key, const Member& member) const {
    if (member.type != QCborValue::String)
        typeMismatch(key, "a string");
    return member.value.toString();
}

qint64 ObjectReader::toInteger(QLatin1StringView key, const Member& member) const {
    if (const auto result = wholeNumber(member.value, member.type))
        return *result;
    // typeMismatch() is [[noreturn]], so no return statement has to follow; the other converters
    // rely on this too.
    typeMismatch(key, "an integer");
}

// True and False are separate CBOR types, so the type read at lookup already holds the value.
bool ObjectReader::toBoolean(QLatin1StringView key, const Member& member) const {
    if (member.type == QCborValue::True)
        return true;
    if (member.type != QCborValue::False)
        typeMismatch(key, "a boolean");
    return false;
}

// A value that is not a text is a typeMismatch, a text that Iso8601::parse() refuses is
// dataCorrupted.
QDateTime ObjectReader::toDate(QLatin1StringView key, const Member& member) const {
    if (member.type != QCborValue::String)
        typeMismatch(key, "an ISO-8601 date string");
    if (auto date = Iso8601::parse(member.value.toString()))
        return *std::move(date);
    fail(Kind::dataCorrupted, key, QStringLiteral("expected an ISO-8601 date string"));
}

// A fraction such as 2.5, a boolean or the text "12 " gives 0 just like an absent member, so the
// caller cannot tell these from a real zero.
qint64 ObjectReader::lenientInteger(QLatin1StringView key) const {
    const auto member = find(key);
    if (!member)
        return 0;
    if (const auto number = wholeNumber(member->value, member->type))
        return *number;
    if (member->type == QCborValue::String)
        return parseDecimalInteger(member->value.toString()).value_or(0);
    return 0;
}

QString ObjectReader::lenientString(QLatin1StringView key, const QString& fallback) const {
    const auto member = find(key);
    // An empty JSON string is still a string and is returned as it is; the fallback stands in for
    // absent, null and other types.
    return member && member->type == QCborValue::String ? member->value.toString() : fallback;
}

QString ObjectReader::string(QLatin1StringView key) const {
    return toString(key, required(key, "a string"));
}

SharedText ObjectReader::sharedString(QLatin1StringView key) const {
    return SharedStrings::share(string(key));
}

qint64 ObjectReader::integer(QLatin1StringView key) const {
    return toInteger(key, required(key, "an integer"));
}

bool ObjectReader::boolean(QLatin1StringView key) const {
    return toBoolean(key, required(key, "a boolean"));
}

QDateTime ObjectReader::date(QLatin1StringView key) const {
    return toDate(key, required(key, "an ISO-8601 date string"));
}

std::optional<QString> ObjectReader::optionalString(QLatin1StringView key) const {
    if (const auto member = find(key))
        return toString(key, *member);
    return std::nullopt;
}

std::optional<qint64> ObjectReader::optionalInteger(QLatin1StringView key) const {
    if (const auto member = find(key))
        return toInteger(key, *member);
    return std::nullopt;
}

std::optional<bool> ObjectReader::optionalBoolean(QLatin1StringView key) const {
    if (const auto member = find(key))
        return toBoolean(key, *member);
    return std::nullopt;
}

std::optional<QDateTime> ObjectReader::optionalDate(QLatin1StringView key) const {
    if (const auto member = find(key))
        return toDate(key, *member);
    return std::nullopt;
}

namespace {
// One pointer per thread, so lists decoded on different threads do not share a table and need no
// lock.
thread_local SharedStrings* currentSharedStrings = nullptr;
} // namespace

SharedStrings::SharedStrings() {
    // Only the outermost scope installs itself; a nested one leaves its own table and indexes
    // unused.
    if (!currentSharedStrings) {
        currentSharedStrings = this;
        m_installed = true;
    }
}

SharedStrings::~SharedStrings() {
    // Without this check the end of an inner list would close the outer list's scope, and the
    // remaining elements would no longer share. The scope must end on the thread that opened it.
    if (m_installed)
        currentSharedStrings = nullptr;
}

SharedText SharedStrings::share(const QString& text) {
    SharedStrings* scope = currentSharedStrings;
    if (!scope)
        return SharedText(text);
    const auto it = scope->m_indexes.constFind(text);
    if (it != scope->m_indexes.constEnd())
        return SharedText(scope->m_table.data(), *it);
    // Created on first use, so a list without shared texts allocates no table.
    if (!scope->m_table)
        scope->m_table = new SharedTextTable;
    // Once the table is full a new text stands on its own, while texts already in it are still
    // found by the lookup above.
    if (scope->m_table->isFull())
        return SharedText(text);
    // The map holds each text's position in the table, so both must be extended together.
    const quint32 index = scope->m_table->append(text);
    scope->m_indexes.insert(text, index);
    return SharedText(scope->m_table.data(), index);
}

namespace {

// Whether a number written with a fraction or an exponent is, digit for digit, a whole number
// of at most 2^53 in magnitude: its double then holds it exactly. Read from the text, because the
// double of "4503599627370496.5" or "9007199254740993.0" is already rounded to a whole number.
bool isExactWholeText(QByteArrayView token) {
    qsizetype i = token.startsWith('-') ? 1 : 0;
    QByteArray digits;
    // Position of the decimal point within the collected digits, -1 until one is seen. "12.50e1"
    // collects "1250" with the point at 2; the exponent moves it to 3, the remaining "0" is
    // allowed, and the whole part is "125".
    qsizetype integerDigits = -1;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (c == '.')
            integerDigits = digits.size();
        else if (c >= '0' && c <= '9')
            digits += c;
        else
            break;
    }
    if (integerDigits < 0)
        integerDigits = digits.size();
    if (i < token.size()) { // the exponent, after 'e' or 'E'
        bool ok = false;
        const qlonglong exponent = token.sliced(i + 1).toLongLong(&ok);
        // The bound also keeps the zero padding below to about ten thousand bytes, whatever
        // exponent the text claims.
        if (!ok || exponent > 10'000 || exponent < -10'000)
            return digits.count('0') == digits.size(); // only zero is whole at such scales
        integerDigits += exponent;
    }
    // Every digit past the decimal point must be zero.
    for (qsizetype d = std::max<qsizetype>(integerDigits, 0); d < digits.size(); ++d) {
        // A negative exponent can move the point before the first digit: "5e-3" puts it at -2, so
        // the scan starts at 0 and stops at the 5.
        if (digits[d] != '0')
            return false;
    }
    if (integerDigits <= 0)
        return true; // zero
    QByteArray whole = digits.left(integerDigits);
    // The point lies beyond the digits written: "9e3" has it at 4 with one digit, so three zeros
    // are added to give "9000".
    if (integerDigits > digits.size())
        whole += QByteArray(integerDigits - digits.size(), '0');
    // Leading zeros, as in "012" from "0.12e2", would spoil the comparison by length. Between
    // texts of equal length, the order of the digits is the numeric order.
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == '0')
        ++lead;
    whole = whole.sliced(lead);
    static const QByteArray limit = QByteArrayLiteral("9007199254740992"); // 2^53
    return whole.size() < limit.size() || (whole.size() == limit.size() && whole <= limit);
}

// Qt's parser keeps every number that is whole and within the 64-bit range as an integer, also
// one written "9007199254740993.5" or "-9223372036854775809", whose double was rounded: the
// integer read back would not be the number sent. Such numbers are replaced by a fraction before
// parsing, so that every integer reader refuses them as integerFromDouble() asks, while members
// nobody reads stay harmless. The bytes are copied only when there is one.
QByteArray withInexactNumbersRefused(const QByteArray& json) {
    const char* text = json.constData();
    const qsizetype size = json.size();
    QByteArray result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size;) {
        const char c = text[i];
        if (c == '"') {
            // A string, skipped whole: its end is the first quote after an even number of
            // backslashes.
            for (++i;;) {
                const void* quote = std::memchr(text + i, '"', size_t(size - i));
                // An unterminated string ends the scan; the text is left for the parser to refuse.
                if (!quote) {
                    i = size;
                    break;
                }
                const qsizetype end = static_cast<const char*>(quote) - text;
                qsizetype backslashes = 0;
                // The count stops at i, the start of the string or the place just after an escaped
                // quote, so it does not run back over bytes already handled.
                while (end - backslashes > i && text[end - backslashes - 1] == '\\')
                    ++backslashes;
                i = end + 1;
                if (backslashes % 2 == 0)
                    break;
            }
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool writtenAsInteger = true;
        for (++i; i < size; ++i) {
            const char d = text[i];
            if (d == '.' || d == 'e' || d == 'E')
                writtenAsInteger = false;
            else if ((d < '0' || d > '9') && d != '+' && d != '-')
                break;
        }
        // Up to 18 digits always fit: the common case costs no conversion.
        if (writtenAsInteger && i - start - (c == '-' ? 1 : 0) <= 18)
            continue;
        // Wraps the bytes without copying them, so the token is valid only while json is.
        const QByteArray token = QByteArray::fromRawData(text + start, i - start);
        bool ok = false;
        if (writtenAsInteger) {
            token.toLongLong(&ok);
            if (ok)
                continue; // read exactly
        }
        const double number = token.toDouble(&ok);
        // The upper bound is exclusive because 2^63 itself does not fit a signed 64-bit integer,
        // while -2^63 does.
        constexpr double limit = 9223372036854775808.0; // 2^63
        const bool keptAsInteger =
            ok && number >= -limit && number < limit && std::trunc(number) == number;
        // "-9223372036854775809" rounds to -2^63 and passes the range test, but its 19 digits
        // exceed 2^53, so it is replaced. A malformed run such as "1.2.3" does not convert and
        // stays for the parser to refuse.
        if (!keptAsInteger || isExactWholeText(token))
            continue;
        // Copies the untouched bytes since the last replacement, then puts the fraction in the
        // token's place: "[1,9007199254740993.5]" becomes "[1,0.5]".
        result += QByteArray::fromRawData(text + copied, start - copied);
        result += "0.5";
        copied = i;
    }
    // A replaced token ends at position 1 or later, so 0 means that nothing was replaced.
    if (copied == 0)
        return json;
    result += QByteArray::fromRawData(text + copied, size - copied);
    return result;
}

} // namespace

QJsonValue parseDocument(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(withInexactNumbersRefused(json), &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(Kind::dataCorrupted, QString(), QStringLiteral("not valid JSON"));
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    throw DecodingError(Kind::dataCorrupted, QString(),
                        QStringLiteral("expected an object or an array"));
}

} // namespace JsonDecode
