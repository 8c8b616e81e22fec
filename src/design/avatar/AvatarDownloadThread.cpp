/*
 * Runs HTTP transfers on one worker thread and hands their results to the GUI thread. get() posts
 * start() to m_host, which lives on the worker; there the reply's signals gather the body through
 * take(), and the outcome is posted back to finish(), which calls the caller's callback. A shared
 * Transfer ties both sides together. cancel() can come at any point on this path, so its flag is
 * tested before the request, at the end of the reply and before the callback.
 */
#include "AvatarDownloadThread.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <atomic>

struct AvatarDownloadThread::Transfer {
    // Set on the GUI thread, read on the download thread.
    std::atomic<bool> cancelled{false};
    // Download thread only.
    QNetworkReply* reply = nullptr;
    // GUI thread only.
    QPointer<QObject> context;
    std::function<void(Outcome)> done;
};

namespace {

// What a reply has received so far, on the download thread.
struct Received {
    QList<QByteArray> pieces;
    qint64 bytes = 0;
    bool tooLarge = false;
};

// Moves what `reply` has received into `received`; aborts it past `maximumBytes`.
void take(QNetworkReply* reply, Received& received, qint64 maximumBytes) {
    if (!reply->isOpen() || received.tooLarge)
        return;
    const qint64 available = reply->bytesAvailable();
    // Waiting bytes count before they are read: with a limit of 10, 6 received and 5 waiting make
    // 11 and abort, while exactly 10 passes.
    if (received.bytes + available > maximumBytes) {
        received.pieces.clear();
        // Set before abort(), which emits finished() and so comes back into take() through that
        // handler.
        received.tooLarge = true;
        reply->abort();
        return;
    }
    if (available <= 0)
        return;
    received.pieces.append(reply->readAll());
    received.bytes += received.pieces.last().size();
}

} // namespace

AvatarDownloadThread::AvatarDownloadThread(QObject* parent)
    : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("Pelmar avatars"));
    // Has no parent, since an object with a parent cannot be moved to another thread.
    m_host = new QObject;
    m_host->moveToThread(&m_thread);
    // Emitted on the thread as it ends: the manager goes there, with the replies it still holds.
    connect(
        &m_thread, &QThread::finished, m_host,
        [this] {
            // The thread's event loop has stopped by now, so this is called directly rather than
            // queued.
            delete m_manager;
            m_manager = nullptr;
        },
        Qt::DirectConnection);
    m_thread.start();
}

AvatarDownloadThread::~AvatarDownloadThread() {
    // The thread must have ended before anything is deleted: until then it may run calls on m_host
    // and use the manager.
    m_thread.quit();
    m_thread.wait();
    delete m_host;
}

QPointer<AvatarDownloadThread>& AvatarDownloadThread::slot() {
    // Turns null when the application object deletes the instance; instance() then makes a new one
    // and existing() returns null.
    static QPointer<AvatarDownloadThread> thread;
    return thread;
}

AvatarDownloadThread* AvatarDownloadThread::instance() {
    QPointer<AvatarDownloadThread>& thread = slot();
    if (!thread)
        thread = new AvatarDownloadThread(QCoreApplication::instance());
    return thread;
}

AvatarDownloadThread* AvatarDownloadThread::existing() {
    return slot();
}

std::shared_ptr<AvatarDownloadThread::Transfer>
AvatarDownloadThread::get(const QNetworkRequest& request, qint64 maximumBytes, QObject* context,
                          std::function<void(Outcome)> done) {
    auto transfer = std::make_shared<Transfer>();
    transfer->context = context;
    transfer->done = std::move(done);
    // Queued, and `done` comes back later through the GUI event loop, so the caller can store the
    // transfer before its callback runs.
    QMetaObject::invokeMethod(
        m_host, [this, transfer, request, maximumBytes] { start(transfer, request, maximumBytes); },
        Qt::QueuedConnection);
    return transfer;
}

void AvatarDownloadThread::cancel(const std::shared_ptr<Transfer>& transfer) {
    // The flag goes first: a start() still in the queue sees it and makes no request. A running
    // transfer is aborted on the download thread, where `reply` is null once it has finished.
    transfer->cancelled.store(true);
    transfer->done = nullptr;
    QMetaObject::invokeMethod(
        m_host,
        [transfer] {
            if (QNetworkReply* reply = transfer->reply)
                reply->abort();
        },
        Qt::QueuedConnection);
}

void AvatarDownloadThread::start(const std::shared_ptr<Transfer>& transfer,
                                 const QNetworkRequest& request, qint64 maximumBytes) {
    if (transfer->cancelled.load())
        return;
    if (!m_manager)
        m_manager = new QNetworkAccessManager;
    QNetworkReply* reply = m_manager->get(request);
    transfer->reply = reply;
    auto received = std::make_shared<Received>();
    // The reply is the context object, so both handlers run on the download thread; with `this`
    // they would run on the GUI thread.
    connect(reply, &QNetworkReply::readyRead, reply,
            [reply, received, maximumBytes] { take(reply, *received, maximumBytes); });
    connect(reply, &QNetworkReply::finished, reply,
            [this, transfer, reply, received, maximumBytes] {
                // Fetches what came in after the last readyRead().
                take(reply, *received, maximumBytes);
                // Cleared before the reply is deleted, so an abort posted later by cancel() finds
                // null and not a dead reply.
                transfer->reply = nullptr;
                reply->deleteLater();
                const QNetworkReply::NetworkError error = reply->error();
                Outcome outcome;
                // An answer of the server counts whatever its status; a failure of the transfer
                // itself does not.
                outcome.answered =
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                    error != QNetworkReply::OperationCanceledError &&
                    error != QNetworkReply::TimeoutError && !received->tooLarge;
                // A cancelled transfer's body is let go of here, not on the GUI thread.
                if (transfer->cancelled.load())
                    return;
                if (outcome.answered)
                    outcome.body = std::move(received->pieces);
                QMetaObject::invokeMethod(
                    this,
                    [this, transfer, outcome = std::move(outcome)]() mutable {
                        finish(transfer, std::move(outcome));
                    },
                    Qt::QueuedConnection);
            });
}

void AvatarDownloadThread::finish(const std::shared_ptr<Transfer>& transfer, Outcome outcome) {
    // Taken out first, so the callback runs at most once and stays alive while it runs, even if it
    // cancels its own transfer.
    const std::function<void(Outcome)> done = std::exchange(transfer->done, nullptr);
    if (transfer->cancelled.load() || !transfer->context || !done)
        return;
    done(std::move(outcome));
}
