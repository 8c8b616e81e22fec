#include "APIClient.h"

#include "ServiceConfig.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace {

struct DeleteLater {
    void operator()(QObject* object) const {
        if (object)
            object->deleteLater();
    }
};

// Header values are written into the request as they are; a line break would end the field and
// let the rest pass for headers of its own.
bool isSafeHeaderValue(QStringView value) {
    for (const QChar c : value) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    }
    return true;
}

// Errors raised below the HTTP layer. Qt can report them together with a status when the
// connection fails after the status line arrived (a dropped connection, the transfer time-out,
// a refused redirect); the answer is then incomplete and counts as a failed transfer.
bool isTransportError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return (code >= 1 && code <= 99) || (code >= 101 && code <= 199);
}

} // namespace

APIClient::APIClient()
    : APIClient(defaultAdminBaseURLString(), defaultAppRouteEndpoint()) {}

APIClient::APIClient(QString adminBaseURLString, QString appRouteEndpoint,
                     QNetworkAccessManager* network)
    : m_adminBaseURLString(std::move(adminBaseURLString))
    , m_appRouteEndpoint(std::move(appRouteEndpoint))
    , m_network(network) {}

QString APIClient::defaultAdminBaseURLString() {
    return QLatin1StringView(ServiceConfig::origin) +
           QLatin1StringView(ServiceConfig::adminBasePath);
}

QString APIClient::defaultAppRouteEndpoint() {
    return QLatin1StringView(ServiceConfig::origin) +
           QLatin1StringView(ServiceConfig::appRoutePath);
}

QNetworkAccessManager* APIClient::sharedNetworkAccessManager() {
    static QPointer<QNetworkAccessManager> shared;
    if (!shared) {
        shared = new QNetworkAccessManager(QCoreApplication::instance());
        // Follow a redirect only within the same scheme, host and port, so the bearer token
        // never travels to another host.
        shared->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return shared;
}

QNetworkAccessManager* APIClient::network() const {
    return m_network ? m_network : sharedNetworkAccessManager();
}

QUrl APIClient::requestURL(const QString& path, bool appRoute,
                           const std::optional<QString>& route) const {
    // Joined as plain text: nothing is escaped, and a slash at the end of the base stays.
    const QString text = appRoute ? m_appRouteEndpoint : m_adminBaseURLString + u'/' + path;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        throw APIError(APIClientError::invalidBaseURL);
    const QString scheme = url.scheme();
    if (scheme != u"https" && scheme != u"http")
        throw APIError(APIClientError::invalidBaseURL);

    const std::optional<QString> routeValue = appRoute ? std::optional<QString>(path) : route;
    if (routeValue) {
        // Replaces any query the text carried.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("route"),
                           QString::fromLatin1(QUrl::toPercentEncoding(*routeValue)));
        url.setQuery(query);
    }
    if (!url.isValid())
        throw APIError(APIClientError::invalidBaseURL);
    return url;
}

QNetworkRequest APIClient::prepareRequest(const SessionState& session, const QString& path,
                                          bool appRoute, const std::optional<QString>& route,
                                          bool requiresAuthorization) const {
    const QUrl url = requestURL(path, appRoute, route);
    if (requiresAuthorization) {
        // A token of spaces is still a token; one that would break the header line is not.
        if (session.bearerToken.isEmpty() || !isSafeHeaderValue(session.bearerToken))
            throw APIError(APIClientError::missingToken);
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(m_transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    if (requiresAuthorization)
        request.setRawHeader("Authorization", "Bearer " + session.bearerToken.toUtf8());
    return request;
}

QCoro::Task<QByteArray> APIClient::send(QNetworkAccessManager* network, QNetworkRequest request,
                                        QByteArray method, std::optional<QByteArray> body,
                                        bool requiresAuthorization) {
    QNetworkReply* started = nullptr;
    if (body) {
        if (!request.hasRawHeader("Content-Type"))
            request.setRawHeader("Content-Type", "application/json");
        if (method == "POST")
            started = network->post(request, *body);
        else if (method == "PUT")
            started = network->put(request, *body);
        else
            started = network->sendCustomRequest(request, method, *body);
    } else if (method == "GET") {
        started = network->get(request);
    } else if (method == "DELETE") {
        started = network->deleteResource(request);
    } else {
        // Without a body Qt adds no Content-Type.
        started = network->sendCustomRequest(request, method);
    }
    // The reply goes away with this frame, also when the task is dropped while waiting.
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(started);
    co_await reply.get();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Qt reports 4xx and 5xx answers as errors too; only the status tells an answer from a
    // failed transfer.
    if (!statusAttribute.isValid() || isTransportError(error)) {
        if (error != QNetworkReply::NoError)
            throw APIError::network(error, reply->errorString());
        throw APIError(APIClientError::invalidResponse);
    }
    const int status = statusAttribute.toInt();
    const QByteArray data = reply->readAll();
    if (status < 200 || status > 299)
        throw responseError(data, status, reply->rawHeader("WWW-Authenticate"),
                            requiresAuthorization);
    co_return data;
}
