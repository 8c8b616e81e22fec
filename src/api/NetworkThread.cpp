#include "NetworkThread.h"

#include "AnswerLimit.h"
#include "ReplyStatus.h"
#include "TransportShutdown.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <utility>

namespace {

QPointer<NetworkThread>& networkThreadSlot() {
    static QPointer<NetworkThread> thread;
    return thread;
}

} // namespace

NetworkThread* NetworkThread::instance() {
    QPointer<NetworkThread>& thread = networkThreadSlot();
    if (!thread)
        thread = new NetworkThread(QCoreApplication::instance());
    return thread;
}

NetworkThread* NetworkThread::existing() {
    return networkThreadSlot();
}

std::shared_ptr<ThreadedRead> NetworkThread::get(QNetworkRequest request, qint64 maxAnswerBytes) {
    auto read = std::make_shared<ThreadedRead>();
    m_pending.append(read);
    if (m_closing) {
        cancel(read);
        return read;
    }
    QMetaObject::invokeMethod(
        m_host,
        [this, read, request = std::move(request), maxAnswerBytes] {
            startOnThread(read, request, maxAnswerBytes);
        },
        Qt::QueuedConnection);
    return read;
}

void NetworkThread::cancel(std::shared_ptr<ThreadedRead> read) {
    if (read->outcome)
        return;
    abortOnThread(read);
    ReplyOutcome outcome;
    outcome.error = QNetworkReply::OperationCanceledError;
    // Qt's own text for an aborted reply.
    outcome.errorString = QStringLiteral("Operation canceled");
    finish(std::move(read), std::move(outcome));
}

void NetworkThread::abandon(const std::shared_ptr<ThreadedRead>& read) {
    read->waiter = {};
    if (read->outcome)
        return;
    abortOnThread(read);
    m_pending.removeOne(read);
}

bool NetworkThread::cancelPending() {
    const QList<std::shared_ptr<ThreadedRead>> ending = m_pending;
    for (const std::shared_ptr<ThreadedRead>& read : ending)
        cancel(read);
    return !ending.isEmpty();
}

NetworkThread::~NetworkThread() {
    // Every task awaiting a read finishes first (one may start another, which ends at once);
    // the manager then goes on its own thread, its replies aborted first.
    m_closing = true;
    cancelPending();
    // Does nothing once the application is being destroyed (no thread gets events then): the
    // end of the thread still deletes the manager.
    QMetaObject::invokeMethod(
        m_host, [this] { closeOnThread(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_host;
}

NetworkThread::NetworkThread(QObject* parent)
    : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("Pelmar network"));
    m_host = new QObject;
    m_host->moveToThread(&m_thread);
    // Emitted on the thread as it ends, before the replies it still holds are deleted.
    connect(
        &m_thread, &QThread::finished, m_host, [this] { closeOnThread(); }, Qt::DirectConnection);
    m_thread.start();
    TransportShutdown::closeWithTheApplication();
}

void NetworkThread::startOnThread(const std::shared_ptr<ThreadedRead>& read,
                                  const QNetworkRequest& request, qint64 maxAnswerBytes) {
    if (read->cancelled.load())
        return;
    if (!m_manager) {
        m_manager = new QNetworkAccessManager;
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    QNetworkReply* reply = m_manager->get(request);
    reply->setReadBufferSize(AnswerLimit::readBufferBytes);
    // A large answer's buffer comes from the GUI thread's heap.
    auto* limit = new AnswerLimit(reply, maxAnswerBytes, /*sliced=*/false, this, m_host);
    read->reply = reply;
    connect(reply, &QNetworkReply::finished, reply, [this, read, reply, limit] {
        read->reply = nullptr;
        ReplyOutcome outcome = ReplyOutcome::of(*reply, *limit);
        reply->deleteLater();
        // A cancelled read's answer is let go of here, not on the GUI thread.
        if (read->cancelled.load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, read, outcome = std::move(outcome)]() mutable {
                finish(read, std::move(outcome));
            },
            Qt::QueuedConnection);
    });
}

// A reply deleted in flight leaves its transfer to Qt's own network thread to end, which it does
// only while events are delivered: each is aborted first.
void NetworkThread::closeOnThread() {
    if (!m_manager)
        return;
    const QList<QNetworkReply*> replies = m_manager->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        ReplyStatus::cancel(*reply);
    delete m_manager;
    m_manager = nullptr;
}

void NetworkThread::abortOnThread(const std::shared_ptr<ThreadedRead>& read) {
    read->cancelled.store(true);
    QMetaObject::invokeMethod(
        m_host,
        [read] {
            if (QNetworkReply* reply = read->reply)
                ReplyStatus::cancel(*reply);
        },
        Qt::QueuedConnection);
}

void NetworkThread::finish(std::shared_ptr<ThreadedRead> read, ReplyOutcome outcome) {
    if (read->outcome)
        return;
    read->outcome = std::move(outcome);
    m_pending.removeOne(read);
    if (const std::coroutine_handle<> waiter = std::exchange(read->waiter, {}))
        waiter.resume();
}
