#include "TransportShutdown.h"

#include "APIClient.h"
#include "NetworkThread.h"
#include "SharedNetworkAccessManager.h"

#include <QCoreApplication>
#include <QPointer>

void TransportShutdown::closeWithTheApplication() {
    static QPointer<QCoreApplication> registered;
    if (registered == QCoreApplication::instance())
        return;
    registered = QCoreApplication::instance();
    // Post routines run while the application still delivers events, before its children go.
    qAddPostRoutine(&TransportShutdown::close);
}

void TransportShutdown::close() {
    APIClient::abortPendingRequests();
    delete NetworkThread::existing();
    delete SharedNetworkAccessManager::existing();
}
