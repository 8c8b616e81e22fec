#pragma once

#include "DecodingError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Reading the service's JSON into records. Every record type T offers
// `static T fromJson(const QJsonValue&)`, throwing DecodingError; decodeJson<T>() reads one record
// and decodeJson<QList<T>>() an array of them, failing as a whole when one element fails.
//
// QJsonValue's toInt()/toString()/toBool() quietly answer a default for a value of another type;
// the readers below check the JSON type of every member instead, so that "5", 5.5 or null never
// pass for the integer 5.
namespace JsonDecode {

// The value as a signed 64-bit integer: a JSON number that is a whole number within range
// (1.0 and 1e3 count, 1.5 and 1e19 do not). No value for any other JSON type.
inline std::optional<qint64> integerValue(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers its default for a fraction or an overflow; two different defaults
    // tell that case apart from a genuine value without converting through double.
    const qint64 first = value.toInteger(0);
    if (first != 0 || value.toInteger(1) == 0)
        return first;
    return std::nullopt;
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

    const QJsonObject& object() const { return m_object; }
    QJsonValue member(QLatin1StringView key) const { return m_object.value(key); }

    QString string(QLatin1StringView key) const;
    qint64 integer(QLatin1StringView key) const;
    bool boolean(QLatin1StringView key) const;
    QDateTime date(QLatin1StringView key) const;

    std::optional<QString> optionalString(QLatin1StringView key) const;
    std::optional<qint64> optionalInteger(QLatin1StringView key) const;
    std::optional<bool> optionalBoolean(QLatin1StringView key) const;
    std::optional<QDateTime> optionalDate(QLatin1StringView key) const;

    [[noreturn]] void fail(DecodingError::Kind kind, QLatin1StringView key,
                           const QString& description) const;

private:
    QJsonValue required(QLatin1StringView key, const char* expected) const;
    [[noreturn]] void typeMismatch(QLatin1StringView key, const char* expected) const;
    QDateTime toDate(QLatin1StringView key, const QJsonValue& value) const;

    QJsonObject m_object;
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
// is not JSON.
QJsonValue parseDocument(const QByteArray& json);

} // namespace JsonDecode

template <typename T> T decodeJson(const QJsonValue& value) {
    return JsonDecode::Decoder<T>::decode(value);
}

// Parses the bytes of a body and decodes them; any failure is a DecodingError.
template <typename T> T decodeJsonBytes(const QByteArray& json) {
    return decodeJson<T>(JsonDecode::parseDocument(json));
}
