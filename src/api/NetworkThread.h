#pragma once

#include "ThreadedRead.h"

#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QThread>

#include <memory>

class QNetworkAccessManager;

// The thread on which reads of large answers are received: a network access manager of its own
// takes their bytes there, so that they never pass through the GUI thread's event loop, which
// gets each read's outcome whole. Made on first use on the GUI thread and owned by the
// application object; its reads that are still pending when it goes end as cancelled. Used from
// the GUI thread only.
class NetworkThread final : public QObject {
public:
    static NetworkThread* instance();
    // None before the first use or once it is gone.
    static NetworkThread* existing();

    // Starts a GET on the thread; await its outcome with ThreadedRead::Awaiter.
    std::shared_ptr<ThreadedRead> get(QNetworkRequest request, qint64 maxAnswerBytes);

    // Ends the read now as cancelled by the client, resuming its waiter, and aborts its transfer.
    void cancel(std::shared_ptr<ThreadedRead> read);

    // Nobody waits for the read any more.
    void abandon(const std::shared_ptr<ThreadedRead>& read);

    // Ends every pending read as cancelled; false when there was none.
    bool cancelPending();

    ~NetworkThread() override;

private:
    explicit NetworkThread(QObject* parent);

    // On the network thread.
    void startOnThread(const std::shared_ptr<ThreadedRead>& read, const QNetworkRequest& request,
                       qint64 maxAnswerBytes);
    void closeOnThread();

    void abortOnThread(const std::shared_ptr<ThreadedRead>& read);
    void finish(std::shared_ptr<ThreadedRead> read, ReplyOutcome outcome);

    QThread m_thread;
    // Lives on the network thread, as does the manager, made there on first use.
    QObject* m_host = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    QList<std::shared_ptr<ThreadedRead>> m_pending;
    bool m_closing = false;
};
