/*
 * Creates one network access manager on demand and hands out the same one until it is destroyed.
 * The guarded pointer then reads null, and existing() reports that without making another.
 */
#include "SharedNetworkAccessManager.h"

#include "APIClient.h"
#include "TransportShutdown.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<QNetworkAccessManager>& sharedManager() {
    static QPointer<QNetworkAccessManager> shared;
    return shared;
}

} // namespace

QNetworkAccessManager* SharedNetworkAccessManager::instance() {
    QPointer<QNetworkAccessManager>& shared = sharedManager();
    if (!shared) {
        shared = new SharedNetworkAccessManager(QCoreApplication::instance());
        // Redirects are the client's own business (see APIClient::send()).
        shared->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        TransportShutdown::closeWithTheApplication();
    }
    return shared;
}

QNetworkAccessManager* SharedNetworkAccessManager::existing() {
    return sharedManager();
}

SharedNetworkAccessManager::SharedNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent) {}

// Runs before the QObject base deletes its children, so the replies still exist while they are
// aborted and their waiting tasks resume.
SharedNetworkAccessManager::~SharedNetworkAccessManager() {
    APIClient::abortPendingRequests();
}
