#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>

#include <memory>

class QTcpServer;
class QTcpSocket;

// A scriptable HTTP(S) service on 127.0.0.1 for network tests. A test scripts the answer for a
// method and path, lets the client talk to it through real sockets, and reads back every request
// exactly as it arrived. Answers are written byte for byte as scripted; they can be delayed or
// held back until released (or until the client gives up and closes the connection).
class TestService : public QObject {
    Q_OBJECT

public:
    enum class Mode { http, https };

    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    struct Answer {
        int status = 200;
        QByteArray reason; // empty: a standard phrase for the status
        HeaderList headers;
        QByteArray body;
        // Written as given instead of a status line, headers and body, when not empty.
        QByteArray raw;
        int delayMs = 0;
        // Keep the answer back until release() is called.
        bool hold = false;
        // Content-Length is added unless the headers name one already.
        bool addContentLength = true;
        // Close the connection as soon as the request has arrived, without a word.
        bool closeWithoutAnswer = false;
        // Leave the connection open after the answer, for the client's next request.
        bool keepAlive = false;
        // The service closes a kept-alive connection just as this request comes: on a
        // connection that already carried a request, the request is dropped unread and the
        // connection closed (as an idle time-out racing the request does); on a new connection
        // it is answered.
        bool dropOnReusedConnection = false;
    };

    struct Request {
        QByteArray method;
        QByteArray target; // path with query, as sent on the request line
        HeaderList headers;
        QByteArray body;
        int connection = 0; // numbered from 1 in the order the connections were accepted

        QByteArray path() const;  // target without the query
        QByteArray query() const; // text after "?", empty without one
        bool hasQuery() const;
        bool hasHeader(const QByteArray& name) const; // names compare without regard to case
        QByteArray header(const QByteArray& name) const;
        QList<QByteArray> headerNames() const;
    };

    explicit TestService(Mode mode = Mode::http, QObject* parent = nullptr);
    ~TestService() override;

    // Listens on 127.0.0.1 on a free port. For https, makes a fresh self-signed certificate for
    // 127.0.0.1 first (with the openssl command). Returns false and sets errorString() on failure.
    bool start();
    QString errorString() const { return m_error; }

    quint16 port() const;
    // "http://127.0.0.1:<port>" or "https://…", without a trailing slash.
    QString origin() const;
    QString url(const QString& pathAndQuery) const { return origin() + pathAndQuery; }
    // The certificate the https mode presents (null for http).
    QSslCertificate certificate() const { return m_certificate; }

    // The answer for every request whose method and path (target without query) match.
    void setAnswer(const QByteArray& method, const QByteArray& path, Answer answer);
    // Convenience: a JSON answer with "Content-Type: application/json".
    static Answer json(int status, const QByteArray& body);
    // Answer for requests that match no script; by default 599 with the body "unscripted".
    void setFallbackAnswer(Answer answer) { m_fallback = std::move(answer); }

    // Sends every held answer now.
    void release();

    QList<Request> requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    Request lastRequest() const { return m_requests.isEmpty() ? Request{} : m_requests.last(); }
    void clearRequests() { m_requests.clear(); }
    // Connections closed by the client while their answer was still held or delayed.
    int abandonedCount() const { return m_abandoned; }
    // Connections accepted so far.
    int connectionCount() const { return m_connections; }
    // Requests dropped unread by dropOnReusedConnection.
    int droppedCount() const { return m_dropped; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void handleRequest(QTcpSocket* socket, Request request);
    void sendAnswer(QTcpSocket* socket, const Answer& answer);
    bool makeCertificate();

    Mode m_mode;
    QTcpServer* m_server = nullptr;
    QString m_error;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QByteArray, Answer> m_answers;
    Answer m_fallback;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, int> m_connectionNumbers;
    int m_connections = 0;
    QList<QPair<QPointer<QTcpSocket>, Answer>> m_held;
    int m_abandoned = 0;
    QHash<QTcpSocket*, int> m_served;
    int m_dropped = 0;
};
