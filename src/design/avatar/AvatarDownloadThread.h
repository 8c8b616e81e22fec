#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

// The thread on which avatar pictures are received: a network access manager of its own takes
// their bytes there, piece by piece, so that a download of megabytes never passes through the
// GUI thread's event loop, which gets each body whole. Made on first use on the GUI thread and
// owned by the application object; the downloads still under way when it goes end with it,
// without an answer.
class AvatarDownloadThread : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        // The server answered, whatever the status: not when the transfer itself failed (no
        // connection, time-out, abort) or the body was larger than allowed.
        bool answered = false;
        // The body of an answer, in the pieces it came in.
        QList<QByteArray> body;
    };
    struct Transfer;

    // GUI thread only, as is everything here.
    static AvatarDownloadThread* instance();
    static AvatarDownloadThread* existing();

    // Starts `request`, aborted past `maximumBytes` of body. `done` gets the outcome on the GUI
    // thread, unless the transfer was cancelled or `context` went first.
    std::shared_ptr<Transfer> get(const QNetworkRequest& request, qint64 maximumBytes,
                                  QObject* context, std::function<void(Outcome)> done);
    // Aborts the transfer; its `done` is not called any more.
    void cancel(const std::shared_ptr<Transfer>& transfer);

    ~AvatarDownloadThread() override;

private:
    explicit AvatarDownloadThread(QObject* parent);
    static QPointer<AvatarDownloadThread>& slot();
    // On the download thread.
    void start(const std::shared_ptr<Transfer>& transfer, const QNetworkRequest& request,
               qint64 maximumBytes);
    void finish(const std::shared_ptr<Transfer>& transfer, Outcome outcome);

    QThread m_thread;
    // Lives on the download thread, as does the manager, made there on first use.
    QObject* m_host = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
};
