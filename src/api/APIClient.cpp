#include "APIClient.h"

#include "AnswerLimit.h"
#include "AppLocalizer.h"
#include "NetworkThread.h"
#include "OneShotUpload.h"
#include "PendingReplies.h"
#include "Redirects.h"
#include "ReplyOutcome.h"
#include "ReplyStatus.h"
#include "ServiceConfig.h"
#include "SharedNetworkAccessManager.h"
#include "ThreadedRead.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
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
    return SharedNetworkAccessManager::instance();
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
    request.setRawHeader("Accept", "application/json");
    if (requiresAuthorization)
        request.setRawHeader("Authorization", "Bearer " + session.bearerToken.toUtf8());
    return request;
}

void APIClient::abortPendingRequests() {
    // An aborted request finishes at once, and the task that awaited it may start another one
    // before it ends; those are ended too, a bounded number of times.
    for (int round = 0; round < 100; ++round) {
        NetworkThread* thread = NetworkThread::existing();
        const bool threadedReads = thread && thread->cancelPending();
        const bool replies = PendingReplies::cancelAll();
        if (!threadedReads && !replies)
            return;
    }
}

QCoro::Task<QByteArray> APIClient::send(QNetworkAccessManager* network, QNetworkRequest request,
                                        QByteArray method, std::optional<QByteArray> body,
                                        bool requiresAuthorization, qint64 maxAnswerBytes) {
    // Qt's own redirect handling can send a request twice (a race with the transfer time-out),
    // so redirects are followed here, each as one new request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (int redirects = 0;; ++redirects) {
        QCoro::Task<Answer> exchange = transfer(network, request, method, body, maxAnswerBytes);
        Answer answer = co_await std::move(exchange);
        if (ReplyStatus::isSuccess(answer.status))
            co_return std::move(answer.body);
        const std::optional<QUrl> target =
            Redirects::target(answer.status, answer.location, request.url());
        // Any other answer, a redirect without a usable Location included, is the service's
        // error.
        if (!target)
            throw responseError(answer.body, answer.status, answer.wwwAuthenticate,
                                requiresAuthorization);
        if (!Redirects::isSameOrigin(request.url(), *target))
            throw APIError::network(QNetworkReply::InsecureRedirectError,
                                    QStringLiteral("redirect to another origin refused"));
        if (redirects >= maxRedirects)
            throw APIError::network(QNetworkReply::TooManyRedirectsError,
                                    QStringLiteral("too many redirects"));
        if (answer.status != 307 && answer.status != 308) {
            // 301, 302 and 303 continue as a GET without the body, as every HTTP client does.
            method = "GET";
            body.reset();
            request.setRawHeader("Content-Type", QByteArray());
        }
        request.setUrl(*target);
    }
}

QCoro::Task<APIClient::Answer> APIClient::transfer(QNetworkAccessManager* network,
                                                   QNetworkRequest request, QByteArray method,
                                                   std::optional<QByteArray> body,
                                                   qint64 maxAnswerBytes) {
    const bool write = method != "GET" || body;
    ReplyOutcome outcome;
    if (!network && !write) {
        const std::shared_ptr<ThreadedRead> read =
            NetworkThread::instance()->get(std::move(request), maxAnswerBytes);
        // A task dropped while it waits ends its read.
        const auto abandon = qScopeGuard([read] {
            if (NetworkThread* thread = NetworkThread::existing())
                thread->abandon(read);
        });
        // Named: a temporary in the co_await expression may be destroyed twice.
        ThreadedRead::Awaiter arrival{read};
        outcome = co_await arrival;
    } else {
        QNetworkReply* started = nullptr;
        if (!network)
            network = sharedNetworkAccessManager();
        if (!write) {
            // A read that Qt repeats on a dropped connection changes nothing.
            started = network->get(request);
        } else {
            // Qt sends a request again when the connection closes before the answer, also after
            // the service acted on it; it cannot with a body that does not rewind, so a write
            // goes out at most once. A write without content carries an empty one.
            if (body && !request.hasRawHeader("Content-Type"))
                request.setRawHeader("Content-Type", "application/json");
            const QByteArray bytes = body.value_or(QByteArray());
            request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto* upload = new OneShotUpload(bytes);
            started = network->sendCustomRequest(request, method, upload);
            upload->setParent(started);
        }
        // The reply goes away with this frame, also when the task is dropped while waiting.
        const std::unique_ptr<QNetworkReply, DeleteLater> reply(started);
        // Qt's network thread stops reading once this much waits for the GUI thread, so a large
        // answer reaches it in small steps rather than as one long run of queued chunks between
        // two paints.
        reply->setReadBufferSize(AnswerLimit::readBufferBytes);
        auto* limit = new AnswerLimit(reply.get(), maxAnswerBytes, /*sliced=*/true);
        PendingReplies::add(reply.get());
        co_await reply.get();
        PendingReplies::remove(reply.get());
        outcome = ReplyOutcome::of(*reply, *limit);
    }

    if (outcome.successTooLarge)
        throw APIError::decoding(AppLocalizer::localized("Dữ liệu máy chủ trả về quá lớn."));
    const QNetworkReply::NetworkError error = outcome.error;
    if (!outcome.status || (ReplyStatus::isTransportError(error) && !outcome.errorBodyCut)) {
        // The connection closed before any answer: Qt would have sent the write again (it
        // cannot, see above). A kept-alive connection that the service or a proxy closed just as
        // the write went out ends this way without the service having seen it; one that broke
        // after the service acted ends the same way. Nobody can tell which from here. A write
        // whose answer did not come in time is in the same state: it may have been carried out.
        if (write && (error == QNetworkReply::ContentReSendError ||
                      error == QNetworkReply::RemoteHostClosedError || outcome.timedOut))
            throw APIError::unconfirmedWrite(error, outcome.errorString);
        if (error != QNetworkReply::NoError)
            throw APIError::network(error, outcome.errorString);
        throw APIError(APIClientError::invalidResponse);
    }
    Answer answer;
    answer.status = *outcome.status;
    answer.body = std::move(outcome.body);
    answer.wwwAuthenticate = std::move(outcome.wwwAuthenticate);
    answer.location = std::move(outcome.location);
    co_return answer;
}
