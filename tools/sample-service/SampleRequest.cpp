/*
 * Turns parts of an HTTP request into plain values that the routing code can compare: a method
 * name, a header value, a numeric id.
 */
#include "SampleRequest.h"

#include <QRegularExpression>

namespace SampleRequest {

QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    // HEAD, for one, ends up here, so it does not count as GET.
    default:
        return QStringLiteral("OTHER");
    }
}

QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name) {
    // The first matching field wins when a name is repeated.
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

std::optional<qint64> idSegment(const QString& segment) {
    // Fifteen digits stay below 10^15, so toLongLong() cannot overflow. Leading zeros pass: "007"
    // reads as 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(segment).hasMatch())
        return std::nullopt;
    return segment.toLongLong();
}

} // namespace SampleRequest
