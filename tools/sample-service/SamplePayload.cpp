/*
 * Parses a request body once and hands out its members by type. A reader gives no value both for
 * an absent member and for one of the wrong type; only the latter sets the bad flag, which is not
 * cleared again. Callers therefore read what they need first and then check bad().
 */
#include "SamplePayload.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

std::optional<SamplePayload> SamplePayload::from(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return SamplePayload(document.object());
}

bool SamplePayload::has(const QString& key) const {
    return m_object.contains(key) && !m_object.value(key).isNull();
}

std::optional<QString> SamplePayload::text(const QString& key) {
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    if (!value.isString())
        return fail<QString>();
    return value.toString();
}

std::optional<qint64> SamplePayload::integer(const QString& key) {
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > 1e15)
        return fail<qint64>();
    return qint64(number);
}

std::optional<bool> SamplePayload::boolean(const QString& key) {
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    if (!value.isBool())
        return fail<bool>();
    return value.toBool();
}

std::optional<QDateTime> SamplePayload::date(const QString& key) {
    const std::optional<QString> value = text(key);
    // text() has already marked the payload as bad if the member was not a string.
    if (!value)
        return std::nullopt;
    QDateTime time = QDateTime::fromString(*value, Qt::ISODate);
    if (!time.isValid())
        return fail<QDateTime>();
    time = time.toUTC();
    // Drops the milliseconds: 10:00:05.750 becomes 10:00:05.
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return time;
}
