#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

// Where a redirect answer may lead.
namespace Redirects {

// The target of a redirect answer, resolved against the request's URL; none when the answer is
// no redirect or its Location is missing or unusable.
std::optional<QUrl> target(int status, const QByteArray& location, const QUrl& from);

// Same scheme, host and port: the bearer token never travels to another host, nor in the clear
// from an https service.
bool isSameOrigin(const QUrl& a, const QUrl& b);

} // namespace Redirects
