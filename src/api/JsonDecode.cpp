#include "JsonDecode.h"

#include "Iso8601.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <limits>

namespace JsonDecode {

using Kind = DecodingError::Kind;

std::optional<qint64> parseDecimalInteger(QStringView text) {
    qsizetype pos = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        pos = 1;
    }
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
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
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
    m_object = value.toObject();
}

void ObjectReader::fail(Kind kind, QLatin1StringView key, const QString& description) const {
    throw DecodingError(kind, QString(key), description);
}

void ObjectReader::typeMismatch(QLatin1StringView key, const char* expected) const {
    fail(Kind::typeMismatch, key, QStringLiteral("expected %1").arg(QLatin1StringView(expected)));
}

QJsonValue ObjectReader::required(QLatin1StringView key, const char* expected) const {
    QJsonValue value = m_object.value(key);
    if (value.isUndefined())
        fail(Kind::keyNotFound, key, QStringLiteral("missing required member"));
    if (value.isNull())
        fail(Kind::valueNotFound, key,
             QStringLiteral("expected %1, found null").arg(QLatin1StringView(expected)));
    return value;
}

QString ObjectReader::string(QLatin1StringView key) const {
    const QJsonValue value = required(key, "a string");
    if (!value.isString())
        typeMismatch(key, "a string");
    return value.toString();
}

qint64 ObjectReader::integer(QLatin1StringView key) const {
    const QJsonValue value = required(key, "an integer");
    if (const auto result = integerValue(value))
        return *result;
    typeMismatch(key, "an integer");
}

bool ObjectReader::boolean(QLatin1StringView key) const {
    const QJsonValue value = required(key, "a boolean");
    if (!value.isBool())
        typeMismatch(key, "a boolean");
    return value.toBool();
}

QDateTime ObjectReader::toDate(QLatin1StringView key, const QJsonValue& value) const {
    if (!value.isString())
        typeMismatch(key, "an ISO-8601 date string");
    if (auto date = Iso8601::parse(value.toString()))
        return *std::move(date);
    fail(Kind::dataCorrupted, key, QStringLiteral("expected an ISO-8601 date string"));
}

QDateTime ObjectReader::date(QLatin1StringView key) const {
    return toDate(key, required(key, "an ISO-8601 date string"));
}

std::optional<QString> ObjectReader::optionalString(QLatin1StringView key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        typeMismatch(key, "a string");
    return value.toString();
}

std::optional<qint64> ObjectReader::optionalInteger(QLatin1StringView key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (const auto result = integerValue(value))
        return result;
    typeMismatch(key, "an integer");
}

std::optional<bool> ObjectReader::optionalBoolean(QLatin1StringView key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isBool())
        typeMismatch(key, "a boolean");
    return value.toBool();
}

std::optional<QDateTime> ObjectReader::optionalDate(QLatin1StringView key) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return toDate(key, value);
}

QJsonValue parseDocument(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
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
