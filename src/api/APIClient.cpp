#include "APIClient.h"

#include "AppLocalizer.h"
#include "OneShotUpload.h"
#include "ServiceConfig.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>

#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <atomic>
#include <coroutine>
#include <cstring>
#include <functional>
#include <limits>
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
// connection fails after the status line arrived (a dropped connection, the transfer time-out);
// the answer is then incomplete and counts as a failed transfer. A 407 is the exception: no
// proxy is configured, so it is the service's own answer, whatever Qt makes of it.
bool isTransportError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    if (error == QNetworkReply::ProxyAuthenticationRequiredError)
        return false;
    return (code >= 1 && code <= 99) || (code >= 101 && code <= 199);
}

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

// The requests waiting for their answer, so that a quitting application can end them.
QList<QPointer<QNetworkReply>>& pendingReplies() {
    static QList<QPointer<QNetworkReply>> replies;
    return replies;
}

// Marks a reply the client ends itself: Qt reports that cancellation and the end of a transfer
// that timed out with the same error.
constexpr char cancelledByClient[] = "pelmarCancelledByClient";

// The request waited longer than its transfer time-out for the next data. Qt 6.4 ends it as
// cancelled; later versions say so.
bool timedOut(const QNetworkReply& reply) {
    const QNetworkReply::NetworkError error = reply.error();
    return error == QNetworkReply::TimeoutError ||
           (error == QNetworkReply::OperationCanceledError &&
            !reply.property(cancelledByClient).toBool());
}

// The process-wide manager. Its replies would go with it unfinished, and the tasks awaiting them
// would never end: they are cancelled first.
class SharedNetworkAccessManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    ~SharedNetworkAccessManager() override { APIClient::abortPendingRequests(); }
};

QPointer<QNetworkAccessManager>& sharedManagerSlot() {
    static QPointer<QNetworkAccessManager> shared;
    return shared;
}

void closeTransport();

// The transport goes before the application object's children do: from then on no thread gets
// events, and Qt's network threads could no longer end the transfers aborted with it. Runs once
// per application; a new application registers again.
void closeWithTheApplication() {
    static QPointer<QCoreApplication> registered;
    if (registered == QCoreApplication::instance())
        return;
    registered = QCoreApplication::instance();
    qAddPostRoutine(&closeTransport);
}

constexpr qint64 answerReadBufferBytes = 512 * 1024;
// At most this much of an answer is copied on the GUI thread per turn of the event loop; the rest
// waits in the reply (which then holds the network thread back) until the next turn.
constexpr qint64 answerSliceBytes = 512 * 1024;

// What all answers together have copied on the GUI thread in this turn of the event loop: the
// answers of a refresh arrive side by side, and a slice each would add up. A zero timer ends the
// turn; it fires once per pass of the loop, unlike a posted call, which runs in the same pass as
// the replies' own queued chunks and so would end no turn at all.
class SliceTurn final : public QObject {
public:
    static SliceTurn* instance() {
        static QPointer<SliceTurn> turn;
        if (!turn)
            turn = new SliceTurn(QCoreApplication::instance());
        return turn;
    }

    qint64 room() const { return std::max<qint64>(answerSliceBytes - m_bytes, 0); }

    void use(qint64 bytes) {
        m_bytes += bytes;
        if (!m_end.isActive())
            m_end.start();
    }

private:
    explicit SliceTurn(QObject* parent)
        : QObject(parent) {
        m_end.setSingleShot(true);
        m_end.setInterval(0);
        connect(&m_end, &QTimer::timeout, this, [this] { m_bytes = 0; });
    }

    QTimer m_end;
    qint64 m_bytes = 0;
};

// Writes every page of a freshly reserved answer buffer on a worker thread, ahead of the GUI
// thread that copies the answer into them: the first write to fresh memory (a page fault per
// 4 KiB, tens of milliseconds for a large answer) then happens off the GUI thread. Pages only
// mapped ahead (MADV_POPULATE_WRITE) still cost the copy nearly as much as fresh ones on a
// virtual machine; written ones cost it nothing. The GUI thread copies only into the part already
// written (written()); when it has to wait, `wake` runs on the thread of `context` once the
// worker has written more. The buffer's owner, `context` or a member of it, calls stop() before
// it writes past written(), lets go of the memory or goes away; stop() waits for at most one
// step.
class BufferWriteAhead {
public:
    // None for a buffer small enough to be written where it is copied.
    static std::shared_ptr<BufferWriteAhead> start(char* begin, qint64 size, QObject* context,
                                                   std::function<void()> wake) {
        if (size < minimumBytes)
            return nullptr;
        auto ahead = std::shared_ptr<BufferWriteAhead>(
            new BufferWriteAhead(begin, size, context, std::move(wake)));
        QThreadPool::globalInstance()->start([ahead] { ahead->run(); });
        return ahead;
    }

    // How much of the buffer, from its beginning, may be written now. When less than `needed`,
    // the caller is woken once there is more.
    qint64 written(qint64 needed) {
        qint64 done = m_written.load();
        if (done >= needed)
            return done;
        m_waiting.store(true);
        // Read again: the worker may have gone on before it could see the request to wake.
        done = m_written.load();
        if (done >= needed)
            m_waiting.store(false);
        return done;
    }

    void stop() {
        const QMutexLocker lock(&m_mutex);
        m_stopped = true;
    }

private:
    BufferWriteAhead(char* begin, qint64 size, QObject* context, std::function<void()> wake)
        : m_begin(begin)
        , m_size(size)
        , m_context(context)
        , m_wake(std::move(wake)) {}

    void run() {
        for (qint64 at = 0; at < m_size; at += stepBytes) {
            // Held while the buffer and the context are used: stop() waits for it.
            const QMutexLocker lock(&m_mutex);
            if (m_stopped)
                return;
            const qint64 count = std::min(stepBytes, m_size - at);
            std::memset(m_begin + at, 0, size_t(count));
            m_written.store(at + count);
            if (m_waiting.exchange(false))
                QMetaObject::invokeMethod(m_context, m_wake, Qt::QueuedConnection);
        }
    }

    static constexpr qint64 stepBytes = 256 * 1024;
    static constexpr qint64 minimumBytes = 1024 * 1024;
    char* const m_begin;
    const qint64 m_size;
    QObject* const m_context;
    const std::function<void()> m_wake;
    std::atomic<qint64> m_written{0};
    std::atomic<bool> m_waiting{false};
    QMutex m_mutex;
    bool m_stopped = false;
};

// Keeps an answer within bounds while it arrives: of an error answer at most maxErrorBodyBytes
// are kept and the transfer stops there; a success answer beyond its limit is stopped and
// refused. A success answer is collected as it arrives into one buffer sized from its
// Content-Length, which leaves room after the end for the reader that scans past it. On the GUI
// thread (`sliced`) a worker writes the buffer's pages ahead of the copy, and at most
// answerSliceBytes are copied per turn of the event loop for all answers together, so that a
// body of many megabytes never holds the GUI thread for long; on the network thread all that
// has arrived is copied at once. Lives as long as its reply, whose child it is.
//
// A large buffer can come from another thread (`bufferHome`, handed back through `bufferReturn`,
// an object of this thread that outlives it): memory of the main heap, which the console gives
// back to the system once freed, where a thread's own heap may keep it. Reading waits for it.
class AnswerLimit final : public QObject {
public:
    AnswerLimit(QNetworkReply* reply, qint64 maxAnswerBytes, bool sliced,
                QObject* bufferHome = nullptr, QObject* bufferReturn = nullptr)
        : QObject(reply)
        , m_reply(reply)
        , m_maxAnswerBytes(maxAnswerBytes)
        , m_sliced(sliced)
        , m_bufferHome(bufferHome)
        , m_bufferReturn(bufferReturn) {
        connect(reply, &QNetworkReply::metaDataChanged, this, &AnswerLimit::check);
        connect(reply, &QNetworkReply::readyRead, this, &AnswerLimit::check);
        m_nextTurn.setSingleShot(true);
        m_nextTurn.setInterval(0);
        connect(&m_nextTurn, &QTimer::timeout, this, &AnswerLimit::nextTurn);
    }

    ~AnswerLimit() override {
        stopWriteAhead();
        *m_self = nullptr;
    }

    bool successTooLarge() const { return m_successTooLarge; }
    bool errorBodyCut() const { return m_errorBodyCut; }

    // The kept part of an error answer's body, with what is still waiting in the reply.
    QByteArray errorBody() {
        readErrorBody();
        return m_errorBody;
    }

    // A success answer's body, with what is still waiting in the reply. That rest is copied at
    // once, also where the worker has not written the pages yet: it is all here, and no more than
    // about the reply's read buffer.
    QByteArray successBody() {
        stopWriteAhead();
        readSuccessBody(std::numeric_limits<qint64>::max());
        return std::move(m_successBody);
    }

private:
    void check() {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || m_successTooLarge || m_errorBodyCut)
            return;
        if (!isSuccess(status.toInt())) {
            if (readErrorBody())
                stop(m_errorBodyCut);
            return;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if ((length.isValid() && length.toLongLong() > m_maxAnswerBytes) ||
            m_successBody.size() + m_reply->bytesAvailable() > m_maxAnswerBytes) {
            stop(m_successTooLarge);
            return;
        }
        if (!m_reserved && length.isValid()) {
            const qint64 capacity = length.toLongLong() + JsonDecode::readAheadBytes;
            if (m_bufferHome && capacity >= homeBufferMinimumBytes) {
                askForBuffer(capacity);
                return;
            }
            m_successBody.reserve(capacity);
            m_reserved = true;
            if (m_sliced)
                m_writeAhead = BufferWriteAhead::start(
                    m_successBody.data(), m_successBody.capacity(), this, [this] { nextTurn(); });
        }
        if (!m_sliced) {
            readSuccessBody(std::numeric_limits<qint64>::max());
            return;
        }
        SliceTurn* turn = SliceTurn::instance();
        turn->use(readSuccessBody(turn->room()));
        // The rest waits for a later turn: Qt posts the next chunk as soon as this one is read,
        // and those chunks would otherwise all be copied in one go. When the copy waits for the
        // worker's pages, the worker calls it back instead.
        if (m_reply->isOpen() && m_reply->bytesAvailable() > 0 && !m_waitingForPages &&
            !m_nextTurn.isActive())
            m_nextTurn.start();
    }

    void askForBuffer(qint64 capacity) {
        if (m_bufferAsked)
            return;
        m_bufferAsked = true;
        QMetaObject::invokeMethod(
            m_bufferHome,
            [self = m_self, back = m_bufferReturn, capacity] {
                QByteArray buffer;
                buffer.reserve(capacity);
                QMetaObject::invokeMethod(
                    back,
                    [self, buffer = std::move(buffer)]() mutable {
                        if (AnswerLimit* limit = *self)
                            limit->takeBuffer(std::move(buffer));
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    void takeBuffer(QByteArray buffer) {
        if (m_reserved || !m_successBody.isEmpty())
            return;
        m_successBody = std::move(buffer);
        m_reserved = true;
        check();
    }

    void nextTurn() {
        if (m_reply->isOpen() && m_reply->bytesAvailable() > 0)
            check();
    }

    // Copies up to `limit` bytes of what waits in the reply to the end of the body, straight
    // into the reserved buffer while it has room, as far as the worker has written its pages.
    // Answers how many.
    qint64 readSuccessBody(qint64 limit) {
        m_waitingForPages = false;
        if (!m_reply->isOpen())
            return 0;
        qint64 wanted = std::min(m_reply->bytesAvailable(), limit);
        if (wanted <= 0)
            return 0;
        const qsizetype size = m_successBody.size();
        if (m_reserved && size + wanted <= m_successBody.capacity() - JsonDecode::readAheadBytes) {
            if (m_writeAhead) {
                // QByteArray writes a zero after the end: that byte too.
                const qint64 room = m_writeAhead->written(size + wanted + 1) - size - 1;
                m_waitingForPages = room < wanted;
                wanted = std::min(wanted, room);
                if (wanted <= 0)
                    return 0;
            }
            m_successBody.resize(size + wanted);
            const qint64 read =
                std::max<qint64>(m_reply->read(m_successBody.data() + size, wanted), 0);
            m_successBody.resize(size + read);
            return read;
        }
        // Past the reserved room (more than the announced length): the buffer may move, and the
        // worker must not touch the old one.
        stopWriteAhead();
        const QByteArray chunk = m_reply->read(wanted);
        m_successBody.append(chunk);
        return chunk.size();
    }

    void stopWriteAhead() {
        if (m_writeAhead)
            m_writeAhead->stop();
        m_writeAhead.reset();
        m_waitingForPages = false;
    }

    // True when the body goes beyond what is kept.
    bool readErrorBody() {
        if (!m_reply->isOpen())
            return false;
        const qint64 room = maxErrorBody - m_errorBody.size();
        if (room > 0)
            m_errorBody += m_reply->read(room);
        return m_reply->bytesAvailable() > 0 && m_errorBody.size() >= maxErrorBody;
    }

    void stop(bool& reason) {
        reason = true;
        // Finishes the reply at once, and with it the task awaiting it; the reply itself, and
        // this object, are deleted later.
        m_reply->setProperty(cancelledByClient, true);
        m_reply->abort();
    }

    static constexpr qint64 maxErrorBody = APIClient::maxErrorBodyBytes;

    QNetworkReply* m_reply;
    static constexpr qint64 homeBufferMinimumBytes = 1024 * 1024;

    qint64 m_maxAnswerBytes;
    bool m_sliced;
    QObject* m_bufferHome;
    QObject* m_bufferReturn;
    // Cleared when this goes: a buffer that arrives later is let go of.
    std::shared_ptr<AnswerLimit*> m_self = std::make_shared<AnswerLimit*>(this);
    bool m_bufferAsked = false;
    QByteArray m_errorBody;
    QByteArray m_successBody;
    std::shared_ptr<BufferWriteAhead> m_writeAhead;
    QTimer m_nextTurn;
    bool m_reserved = false;
    bool m_waitingForPages = false;
    bool m_successTooLarge = false;
    bool m_errorBodyCut = false;
};

// What one exchange came to, collected on the thread of its reply: no status when no answer
// came. The body, headers included, only of an answer that is read.
struct ReplyOutcome {
    std::optional<int> status;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    bool timedOut = false;
    bool successTooLarge = false;
    bool errorBodyCut = false;
    QByteArray body;
    QByteArray wwwAuthenticate;
    QByteArray location;
};

ReplyOutcome outcomeOf(QNetworkReply& reply, AnswerLimit& limit) {
    ReplyOutcome outcome;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        outcome.status = status.toInt();
    outcome.error = reply.error();
    outcome.errorString = reply.errorString();
    outcome.timedOut = timedOut(reply);
    outcome.successTooLarge = limit.successTooLarge();
    outcome.errorBodyCut = limit.errorBodyCut();
    // Qt reports 4xx and 5xx answers as errors too; only the status tells an answer from a
    // failed transfer. An error answer cut short is still an answer.
    if (outcome.status && !outcome.successTooLarge &&
        (!isTransportError(outcome.error) || outcome.errorBodyCut)) {
        outcome.body = isSuccess(*outcome.status) ? limit.successBody() : limit.errorBody();
        outcome.wwwAuthenticate = reply.rawHeader("WWW-Authenticate");
        outcome.location = reply.rawHeader("Location");
    }
    return outcome;
}

// A read carried out on the network thread. Its outcome and waiter belong to the GUI thread, its
// reply to the network thread.
struct ThreadedRead {
    std::optional<ReplyOutcome> outcome;
    std::coroutine_handle<> waiter;
    QNetworkReply* reply = nullptr;
    std::atomic<bool> cancelled{false};
};

// The thread on which reads of large answers are received: a network access manager of its own
// takes their bytes there, so that they never pass through the GUI thread's event loop, which
// gets each read's outcome whole. Made on first use on the GUI thread and owned by the
// application object; its reads that are still pending when it goes end as cancelled.
class NetworkThread final : public QObject {
public:
    static NetworkThread* instance() {
        QPointer<NetworkThread>& thread = slot();
        if (!thread)
            thread = new NetworkThread(QCoreApplication::instance());
        return thread;
    }
    static NetworkThread* existing() { return slot(); }

    std::shared_ptr<ThreadedRead> get(QNetworkRequest request, qint64 maxAnswerBytes) {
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

    // Ends the read now as cancelled by the client, resuming its waiter, and aborts its transfer.
    void cancel(std::shared_ptr<ThreadedRead> read) {
        if (read->outcome)
            return;
        abortOnThread(read);
        ReplyOutcome outcome;
        outcome.error = QNetworkReply::OperationCanceledError;
        // Qt's own text for an aborted reply.
        outcome.errorString = QStringLiteral("Operation canceled");
        finish(std::move(read), std::move(outcome));
    }

    // Nobody waits for the read any more.
    void abandon(const std::shared_ptr<ThreadedRead>& read) {
        read->waiter = {};
        if (read->outcome)
            return;
        abortOnThread(read);
        m_pending.removeOne(read);
    }

    // Ends every pending read as cancelled; false when there was none.
    bool cancelPending() {
        const QList<std::shared_ptr<ThreadedRead>> ending = m_pending;
        for (const std::shared_ptr<ThreadedRead>& read : ending)
            cancel(read);
        return !ending.isEmpty();
    }

    ~NetworkThread() override {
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

private:
    explicit NetworkThread(QObject* parent)
        : QObject(parent) {
        m_thread.setObjectName(QStringLiteral("Pelmar network"));
        m_host = new QObject;
        m_host->moveToThread(&m_thread);
        // Emitted on the thread as it ends, before the replies it still holds are deleted.
        connect(
            &m_thread, &QThread::finished, m_host, [this] { closeOnThread(); },
            Qt::DirectConnection);
        m_thread.start();
        closeWithTheApplication();
    }

    // On the network thread. A reply deleted in flight leaves its transfer to Qt's own network
    // thread to end, which it does only while events are delivered: each is aborted first.
    void closeOnThread() {
        if (!m_manager)
            return;
        const QList<QNetworkReply*> replies = m_manager->findChildren<QNetworkReply*>();
        for (QNetworkReply* reply : replies) {
            reply->setProperty(cancelledByClient, true);
            reply->abort();
        }
        delete m_manager;
        m_manager = nullptr;
    }

    static QPointer<NetworkThread>& slot() {
        static QPointer<NetworkThread> thread;
        return thread;
    }

    // On the network thread.
    void startOnThread(const std::shared_ptr<ThreadedRead>& read, const QNetworkRequest& request,
                       qint64 maxAnswerBytes) {
        if (read->cancelled.load())
            return;
        if (!m_manager) {
            m_manager = new QNetworkAccessManager;
            m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        }
        QNetworkReply* reply = m_manager->get(request);
        reply->setReadBufferSize(answerReadBufferBytes);
        // A large answer's buffer comes from the GUI thread's heap.
        auto* limit = new AnswerLimit(reply, maxAnswerBytes, /*sliced=*/false, this, m_host);
        read->reply = reply;
        connect(reply, &QNetworkReply::finished, reply, [this, read, reply, limit] {
            read->reply = nullptr;
            ReplyOutcome outcome = outcomeOf(*reply, *limit);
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

    void abortOnThread(const std::shared_ptr<ThreadedRead>& read) {
        read->cancelled.store(true);
        QMetaObject::invokeMethod(
            m_host,
            [read] {
                if (QNetworkReply* reply = read->reply) {
                    reply->setProperty(cancelledByClient, true);
                    reply->abort();
                }
            },
            Qt::QueuedConnection);
    }

    void finish(std::shared_ptr<ThreadedRead> read, ReplyOutcome outcome) {
        if (read->outcome)
            return;
        read->outcome = std::move(outcome);
        m_pending.removeOne(read);
        if (const std::coroutine_handle<> waiter = std::exchange(read->waiter, {}))
            waiter.resume();
    }

    QThread m_thread;
    // Lives on the network thread, as does the manager, made there on first use.
    QObject* m_host = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    QList<std::shared_ptr<ThreadedRead>> m_pending;
    bool m_closing = false;
};

void closeTransport() {
    APIClient::abortPendingRequests();
    delete NetworkThread::existing();
    delete sharedManagerSlot().data();
}

// Awaits the outcome of a read on the network thread.
struct ThreadedReadAwaiter {
    std::shared_ptr<ThreadedRead> read;
    bool await_ready() const noexcept { return read->outcome.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { read->waiter = waiter; }
    ReplyOutcome await_resume() { return *std::move(read->outcome); }
};

// The target of a redirect answer, resolved against the request's URL; none when the answer is
// no redirect or its Location is missing or unusable.
std::optional<QUrl> redirectTarget(int status, const QByteArray& location, const QUrl& from) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    const QByteArray trimmed = location.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl relative = QUrl::fromEncoded(trimmed, QUrl::StrictMode);
    if (!relative.isValid())
        return std::nullopt;
    QUrl target = from.resolved(relative);
    target.setFragment(QString());
    if (!target.isValid() || target.host().isEmpty() ||
        (target.scheme() != u"https" && target.scheme() != u"http"))
        return std::nullopt;
    return target;
}

// Same scheme, host and port: the bearer token never travels to another host, nor in the clear
// from an https service.
bool isSameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b);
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
    QPointer<QNetworkAccessManager>& shared = sharedManagerSlot();
    if (!shared) {
        shared = new SharedNetworkAccessManager(QCoreApplication::instance());
        // Redirects are the client's own business (see send()).
        shared->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        closeWithTheApplication();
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
    request.setRawHeader("Accept", "application/json");
    if (requiresAuthorization)
        request.setRawHeader("Authorization", "Bearer " + session.bearerToken.toUtf8());
    return request;
}

void APIClient::abortPendingRequests() {
    // An aborted request finishes at once, and the task that awaited it may start another one
    // before it ends; those are ended too, a bounded number of times.
    for (int round = 0; round < 100; ++round) {
        QList<QPointer<QNetworkReply>>& pending = pendingReplies();
        pending.removeIf(
            [](const QPointer<QNetworkReply>& reply) { return !reply || reply->isFinished(); });
        NetworkThread* thread = NetworkThread::existing();
        const bool threadedReads = thread && thread->cancelPending();
        if (pending.isEmpty() && !threadedReads)
            return;
        const QList<QPointer<QNetworkReply>> ending = pending;
        for (const QPointer<QNetworkReply>& reply : ending) {
            if (!reply)
                continue;
            reply->setProperty(cancelledByClient, true);
            reply->abort();
        }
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
        if (isSuccess(answer.status))
            co_return std::move(answer.body);
        const std::optional<QUrl> target =
            redirectTarget(answer.status, answer.location, request.url());
        // Any other answer, a redirect without a usable Location included, is the service's
        // error.
        if (!target)
            throw responseError(answer.body, answer.status, answer.wwwAuthenticate,
                                requiresAuthorization);
        if (!isSameOrigin(request.url(), *target))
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
        ThreadedReadAwaiter arrival{read};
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
        reply->setReadBufferSize(answerReadBufferBytes);
        auto* limit = new AnswerLimit(reply.get(), maxAnswerBytes, /*sliced=*/true);
        pendingReplies().append(reply.get());
        co_await reply.get();
        pendingReplies().removeAll(reply.get());
        outcome = outcomeOf(*reply, *limit);
    }

    if (outcome.successTooLarge)
        throw APIError::decoding(AppLocalizer::localized("Dữ liệu máy chủ trả về quá lớn."));
    const QNetworkReply::NetworkError error = outcome.error;
    if (!outcome.status || (isTransportError(error) && !outcome.errorBodyCut)) {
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
