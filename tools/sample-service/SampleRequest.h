#pragma once

#include <QByteArray>
#include <QHttpServerRequest>
#include <QString>
#include <optional>

// What the sample service reads off a request besides its body.
namespace SampleRequest {

// "GET", "POST", "PATCH", "DELETE", "PUT", or "OTHER".
QString methodName(QHttpServerRequest::Method method);
// The value of a header field; names compare without regard to case. Empty when absent.
QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name);
// A record id in a path segment: 1 to 15 digits and nothing else.
std::optional<qint64> idSegment(const QString& segment);

} // namespace SampleRequest
