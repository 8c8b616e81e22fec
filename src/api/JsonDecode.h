#pragma once

#include "DecodingError.h"
#include "DirectDecode.h"
#include "SharedText.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <new>
#include <optional>
#include <type_traits>

struct AdminPackage;
struct AdminUser;
struct DashboardSummary;
struct DeviceRecord;
struct LicenseKey;

// Reading the service's JSON into records. Every record type T offers
// `static T fromJson(const QJsonValue&)`, throwing DecodingError; decodeJson<T>() reads one record
// and decodeJson<QList<T>>() an array of them, failing as a whole when one element fails.
//
// QJsonValue's toInt()/toString()/toBool() quietly answer a default for a value of another type;
// the readers below check the JSON type of every member instead, so that "5", 5.5 or null never
// pass for the integer 5.
namespace JsonDecode {

// The integer a JSON number stands for when the parser could keep it only as a double: one
// written with a fraction or an exponent ("3.0", "1e3"), or an integer beyond the 64-bit range.
// Only whole numbers with |x| <= 2^53 count, where every integer has its own double; above that
// a double is also the rounding of its neighbours ("9007199254740993.5" reads as ...994,
// "-9223372036854775809" as the 64-bit minimum), so its value is not known. No value otherwise.
// Numbers written as integers within the 64-bit range are read exactly and never come here.
std::optional<qint64> integerFromDouble(double number);

// The value as a signed 64-bit integer: a JSON integer within range, or a number the parser keeps
// as a double that integerFromDouble() accepts. No value for any other JSON type. Exact for values
// read by parseDocument(), which keeps rounded numbers from passing for integers.
template <typename JsonValue> // QJsonValue or QJsonValueConstRef
std::optional<qint64> integerValue(const JsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // The parser's choice shows in the variant: a 64-bit integer, or a double.
    const QVariant number = QJsonValue(value).toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    return integerFromDouble(number.toDouble());
}

// Base-10 text to integer: an optional "+" or "-", then one or more ASCII digits, nothing else,
// within the 64-bit range. No value for anything else (empty, spaces, a decimal point, ...).
std::optional<qint64> parseDecimalInteger(QStringView text);

// Member-by-member access to one JSON object; `typeName` only names the record in the error for
// a value that is not an object. A failure names the member in its coding path. Required readers
// fail on an absent, null or mistyped member; optional readers answer no value for an absent or
// null member and fail on a mistyped one.
class ObjectReader {
public:
    // Fails with typeMismatch unless `value` is a JSON object.
    ObjectReader(const QJsonValue& value, const char* typeName);

    QString string(QLatin1StringView key) const;
    // As string(), but a text that repeats across the records of one list (a package name on
    // every device) is stored once in the list's table; see SharedStrings.
    SharedText sharedString(QLatin1StringView key) const;
    qint64 integer(QLatin1StringView key) const;
    bool boolean(QLatin1StringView key) const;
    QDateTime date(QLatin1StringView key) const;

    std::optional<QString> optionalString(QLatin1StringView key) const;
    std::optional<qint64> optionalInteger(QLatin1StringView key) const;
    std::optional<bool> optionalBoolean(QLatin1StringView key) const;
    std::optional<QDateTime> optionalDate(QLatin1StringView key) const;

    // Readers that never fail, for records the service fills loosely. An integer is a JSON
    // integer, else a base-10 text (parseDecimalInteger), else 0; a text is a JSON string,
    // else `fallback`.
    qint64 lenientInteger(QLatin1StringView key) const;
    QString lenientString(QLatin1StringView key, const QString& fallback = QString()) const;

    [[noreturn]] void fail(DecodingError::Kind kind, QLatin1StringView key,
                           const QString& description) const;

private:
    // A member looked up in place, with its type read once: no QJsonValue is built, which
    // matters on lists of 100,000 records. The object is read through QCborMap, which shares
    // the parsed document's storage and finds a key by a cheap equality scan instead of the
    // ordered comparisons of QJsonObject's binary search.
    struct Member {
        QCborValueConstRef value;
        QCborValue::Type type;
    };
    // No value when the member is absent or null.
    std::optional<Member> find(QLatin1StringView key) const;
    Member required(QLatin1StringView key, const char* expected) const;
    QString toString(QLatin1StringView key, const Member& member) const;
    qint64 toInteger(QLatin1StringView key, const Member& member) const;
    bool toBoolean(QLatin1StringView key, const Member& member) const;
    QDateTime toDate(QLatin1StringView key, const Member& member) const;
    [[noreturn]] void typeMismatch(QLatin1StringView key, const char* expected) const;

    QCborMap m_object;
};

// While one is alive on this thread, sharedString() puts each distinct text once into one
// table, so 100,000 devices of a few packages hold a few package names. Lists open one around
// their elements; nested scopes use the outermost.
class SharedStrings {
public:
    SharedStrings();
    ~SharedStrings();
    SharedStrings(const SharedStrings&) = delete;
    SharedStrings& operator=(const SharedStrings&) = delete;

    static SharedText share(const QString& text);

private:
    QExplicitlySharedDataPointer<SharedTextTable> m_table;
    QHash<QString, quint32> m_indexes;
    bool m_installed = false;
};

template <typename T> struct Decoder {
    static T decode(const QJsonValue& value) { return T::fromJson(value); }
};

template <typename T> struct Decoder<QList<T>> {
    static QList<T> decode(const QJsonValue& value) {
        if (!value.isArray())
            throw DecodingError(DecodingError::Kind::typeMismatch, QString(),
                                QStringLiteral("expected an array"));
        const QJsonArray array = value.toArray();
        const SharedStrings sharedStrings;
        QList<T> result;
        result.reserve(array.size());
        for (qsizetype i = 0, n = array.size(); i < n; ++i) {
            try {
                result.append(Decoder<T>::decode(array.at(i)));
            } catch (const DecodingError& error) {
                throw error.nestedIn(u'[' + QString::number(i) + u']');
            }
        }
        return result;
    }
};

// The top-level value of a JSON text (object or array); fails with dataCorrupted when the text
// is not JSON. A number written with a fraction or an exponent, or beyond the 64-bit range, that
// integerFromDouble() refuses never reads as an integer, although Qt's parser would keep it as
// one.
QJsonValue parseDocument(const QByteArray& json);

template <typename T> inline constexpr bool isList = false;
template <typename T> inline constexpr bool isList<QList<T>> = true;

// The answers that can be large, or come with every refresh, are read straight from their bytes
// (decodeDirectly) before the document path is tried.
template <typename T>
inline constexpr bool readsDirectly =
    std::is_same_v<T, DashboardSummary> || std::is_same_v<T, AdminPackage> ||
    std::is_same_v<T, LicenseKey> || std::is_same_v<T, DeviceRecord> ||
    std::is_same_v<T, AdminUser>;
template <typename T>
inline constexpr bool readsDirectly<QList<T>> =
    readsDirectly<T> && !std::is_same_v<T, DashboardSummary>;

} // namespace JsonDecode

template <typename T> T decodeJson(const QJsonValue& value) {
    return JsonDecode::Decoder<T>::decode(value);
}

// Parses the bytes of a body and decodes them; any failure is a DecodingError, also memory for
// the records that cannot be had: an answer too large for this machine is no answer.
template <typename T> T decodeJsonBytes(const QByteArray& json) {
    try {
        if constexpr (JsonDecode::readsDirectly<T>) {
            QString inexactInteger;
            if (std::optional<T> decoded = JsonDecode::decodeDirectly<T>(json, &inexactInteger))
                return *std::move(decoded);
            // The document path names any error; when it reads without one, it has taken a
            // number the direct path refused for another integer.
            T decoded = decodeJson<T>(JsonDecode::parseDocument(json));
            if (!inexactInteger.isNull())
                throw DecodingError(DecodingError::Kind::typeMismatch, inexactInteger,
                                    QStringLiteral("expected an integer"));
            return decoded;
        }
        return decodeJson<T>(JsonDecode::parseDocument(json));
    } catch (const std::bad_alloc&) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, QString(),
                            QStringLiteral("too large to read"));
    }
}
