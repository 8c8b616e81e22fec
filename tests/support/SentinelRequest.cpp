#include "SentinelRequest.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

namespace SentinelRequest {

bool sendAndWait(QNetworkAccessManager* network, const QUrl& url) {
    // What the action left queued (a click's deferred handling, a coroutine's next step) goes
    // first, so a request it would send is on its way before the sentinel.
    QCoreApplication::sendPostedEvents();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network->get(request);
    const bool answered = QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
    reply->deleteLater();
    return answered;
}

} // namespace SentinelRequest
