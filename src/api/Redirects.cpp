/*
 * Turns a redirect status and its Location into an absolute http or https URL, and compares the
 * origins of two URLs.
 */
#include "Redirects.h"

namespace Redirects {

std::optional<QUrl> target(int status, const QByteArray& location, const QUrl& from) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    const QByteArray trimmed = location.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl relative = QUrl::fromEncoded(trimmed, QUrl::StrictMode);
    if (!relative.isValid())
        return std::nullopt;
    // A relative Location such as "/b" takes its scheme and host from the request's URL.
    QUrl resolved = from.resolved(relative);
    resolved.setFragment(QString());
    if (!resolved.isValid() || resolved.host().isEmpty() ||
        (resolved.scheme() != u"https" && resolved.scheme() != u"http"))
        return std::nullopt;
    return resolved;
}

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    // An omitted port counts as the default, so https without a port matches https with 443.
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b);
}

} // namespace Redirects
