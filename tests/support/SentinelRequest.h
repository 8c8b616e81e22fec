#pragma once

#include <QUrl>

class QNetworkAccessManager;

// Shows that an action sent nothing without waiting a fixed time for it. Once the events the
// action posted have run, a harmless GET goes out through the network access manager the action
// would have used, behind anything the action queued there, and its answer is awaited. The test
// then finds the sentinel as the first request its server saw after the action.
namespace SentinelRequest {

// Sends the GET of `url` through `network` and waits for its answer (at most ten seconds);
// false when none came.
bool sendAndWait(QNetworkAccessManager* network, const QUrl& url);

} // namespace SentinelRequest
