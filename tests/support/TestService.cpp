/*
 * Runs a scripted HTTP or HTTPS server on the loopback interface. start() opens the listener, with
 * a freshly made certificate for HTTPS; each connection's bytes are buffered and cut into
 * requests, which are matched to an answer by method and path. An answer goes out at once, after a
 * delay, on release(), or not at all. Waiting answers share one list, m_held, from which the
 * timers, release() and the disconnect handler take entries, so an entry taken by one is gone for
 * the others.
 */
#include "TestService.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Wraps every accepted connection in TLS with the service's certificate.
class TlsServer : public QTcpServer {
public:
    TlsServer(QSslConfiguration configuration, QObject* parent)
        : QTcpServer(parent)
        , m_configuration(std::move(configuration)) {}

protected:
    // Takes the place of the base class's plain socket. The configuration has to be set before the
    // handshake starts, and addPendingConnection() is what makes nextPendingConnection() return
    // this socket.
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(m_configuration);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    QSslConfiguration m_configuration;
};

// handleRequest() passes the path without its query, so "GET /items?page=2" and "GET /items" both
// find the script "GET /items". A script whose path contains a '?' would never match.
QByteArray scriptKey(const QByteArray& method, const QByteArray& path) {
    return method + ' ' + path;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 300:
        return "Multiple Choices";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool namesMatch(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray TestService::Request::path() const {
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray TestService::Request::query() const {
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

// Tells "/items?" from "/items"; query() is empty for both.
bool TestService::Request::hasQuery() const {
    return target.contains('?');
}

bool TestService::Request::hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (namesMatch(key, name))
            return true;
    }
    return false;
}

// Returns the first match when a name is repeated. An absent header and one with an empty value
// both give an empty result, so use hasHeader() to tell them apart.
QByteArray TestService::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (namesMatch(key, name))
            return value;
    }
    return {};
}

QList<QByteArray> TestService::Request::headerNames() const {
    QList<QByteArray> names;
    for (const auto& header : headers)
        names.append(header.first);
    return names;
}

TestService::TestService(Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode) {
    // Sent for any method and path without a script, so a request the test did not foresee shows
    // up as status 599 instead of looking like an ordinary answer.
    m_fallback.status = 599;
    m_fallback.body = "unscripted";
}

TestService::~TestService() = default;

bool TestService::start() {
    if (m_mode == Mode::https) {
        if (!makeCertificate())
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(m_key);
        // The server does not ask the client for a certificate.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server = new TlsServer(configuration, this);
    } else {
        m_server = new QTcpServer(this);
    }
    connect(m_server, &QTcpServer::newConnection, this, &TestService::onNewConnection);
    // Port 0 lets the system pick a free port, which port() and origin() report afterwards.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 TestService::port() const {
    return m_server ? m_server->serverPort() : 0;
}

QString TestService::origin() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_mode == Mode::https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

void TestService::setAnswer(const QByteArray& method, const QByteArray& path, Answer answer) {
    m_answers.insert(scriptKey(method, path), std::move(answer));
}

TestService::Answer TestService::json(int status, const QByteArray& body) {
    Answer answer;
    answer.status = status;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = body;
    return answer;
}

void TestService::release() {
    // The list is emptied before anything is sent. Sending can close a socket and run the
    // disconnect handler, which edits m_held; the loop walks its own list, and these answers are
    // not counted as abandoned. Delayed answers go out early here too, and their timers later find
    // nothing to send.
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, answer] : held) {
        if (socket)
            sendAnswer(socket, answer);
    }
}

void TestService::onNewConnection() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_connectionNumbers.insert(socket, ++m_connections);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_connectionNumbers.remove(socket);
            m_served.remove(socket);
            // An answer still waiting when its connection ends counts as abandoned, whether it was
            // held or delayed. The count has to come before the removal below.
            for (const auto& held : std::as_const(m_held)) {
                if (held.first == socket)
                    ++m_abandoned;
            }
            m_held.removeIf([socket](const auto& held) { return held.first == socket; });
            socket->deleteLater();
        });
        // Bytes that arrived before the slot was connected may bring no further readyRead, so they
        // are handled here.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void TestService::onReadyRead(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One request per connection is enough for the client under test, but keep-alive requests
    // arriving one after another are parsed too.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines.at(i);
            // Splitting at '\n' leaves the '\r' behind. Only that one character goes, since
            // trimmed() would also take blanks that belong to the value.
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon);
            // Only the blanks between the colon and the value go; the value stays as sent.
            QByteArray value = line.mid(colon + 1);
            while (value.startsWith(' ') || value.startsWith('\t'))
                value.remove(0, 1);
            request.headers.append({name, value});
            if (namesMatch(name, "Content-Length"))
                contentLength = value.trimmed().toLongLong();
        }
        // The 4 is the length of the blank-line separator. With headerEnd at 50 and a
        // Content-Length of 10 the request takes 64 bytes; with fewer in the buffer it stays
        // there, and its header is parsed again when more arrive. Without a Content-Length the
        // body is empty.
        const qsizetype total = headerEnd + 4 + contentLength;
        if (buffer.size() < total)
            return;
        request.body = buffer.mid(headerEnd + 4, contentLength);
        request.connection = m_connectionNumbers.value(socket);
        buffer.remove(0, total);
        handleRequest(socket, std::move(request));
    }
}

void TestService::handleRequest(QTcpSocket* socket, Request request) {
    const Answer answer = m_answers.value(scriptKey(request.method, request.path()), m_fallback);
    // Acts like a server that closes a kept-alive connection just as the client reuses it. The
    // first request on a connection finds a count of 0 and is served; a later one is cut off and
    // appears in m_dropped but not in m_requests. The earlier answer must have had keepAlive set,
    // or the connection would already be closing.
    if (answer.dropOnReusedConnection && m_served.value(socket) > 0) {
        ++m_dropped;
        socket->disconnectFromHost();
        return;
    }
    // Counted when the request is accepted, not when its answer leaves, so a held answer also
    // marks the connection as used.
    ++m_served[socket];
    m_requests.append(std::move(request));
    if (answer.closeWithoutAnswer) {
        socket->disconnectFromHost();
        return;
    }
    if (answer.hold) {
        m_held.append({QPointer<QTcpSocket>(socket), answer});
        return;
    }
    if (answer.delayMs > 0) {
        // A delayed answer waits in the same list as a held one, so release() can send it early
        // and a disconnect counts it as abandoned.
        m_held.append({QPointer<QTcpSocket>(socket), answer});
        QTimer::singleShot(answer.delayMs, this, [this, socket = QPointer<QTcpSocket>(socket)] {
            // Searched by socket because positions shift as other entries leave. The entry is
            // taken out before sending, so a disconnect caused by the sending does not count it as
            // abandoned. If the answer has already gone or the socket is deleted, nothing matches.
            for (qsizetype i = 0; i < m_held.size(); ++i) {
                if (m_held.at(i).first == socket && socket) {
                    const Answer held = m_held.takeAt(i).second;
                    sendAnswer(socket, held);
                    return;
                }
            }
        });
        return;
    }
    sendAnswer(socket, answer);
}

void TestService::sendAnswer(QTcpSocket* socket, const Answer& answer) {
    // A raw answer is written exactly as scripted, without a status line or headers of its own,
    // and the connection closes after it whatever keepAlive says.
    if (!answer.raw.isEmpty()) {
        socket->write(answer.raw);
    } else {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                          (answer.reason.isEmpty() ? reasonPhrase(answer.status) : answer.reason) +
                          "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : answer.headers) {
            head += name + ": " + value + "\r\n";
            hasLength = hasLength || namesMatch(name, "Content-Length");
        }
        // A scripted Content-Length wins, even one that differs from the body's size. With
        // addContentLength off and no scripted length, the closing connection marks the end of the
        // body.
        if (answer.addContentLength && !hasLength)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        if (answer.keepAlive) {
            socket->write(head + "\r\n" + answer.body);
            return;
        }
        head += "Connection: close\r\n\r\n";
        socket->write(head + answer.body);
    }
    // disconnectFromHost() closes only after the pending bytes are written; abort() would discard
    // them.
    socket->disconnectFromHost();
}

bool TestService::makeCertificate() {
    // The folder and its files are deleted when this method returns, so the key and certificate
    // are loaded into members before then.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the certificate");
        return false;
    }
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certificatePath = dir.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    // Needs an openssl program that can be found on the PATH. -nodes leaves the key without a
    // passphrase, so it loads without one, and the subjectAltName carries the address origin()
    // uses, which a client compares with the host it connects to.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath,
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl could not make a certificate: ") +
                  QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    QFile keyFile(keyPath);
    QFile certificateFile(certificatePath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("the certificate files cannot be read");
        return false;
    }
    // The algorithm has to match the "ec" key type requested above, or the key comes out null.
    m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
    m_certificate = QSslCertificate(certificateFile.readAll());
    // The constructors report no error themselves; a null object is the sign that the data did not
    // parse.
    if (m_key.isNull() || m_certificate.isNull()) {
        m_error = QStringLiteral("the certificate files do not load");
        return false;
    }
    return true;
}
