/*
 * Answers loopback HTTP requests from a table of routes keyed by path. A connection's bytes gather
 * in a per-socket buffer until the header block is complete; the request is then recorded,
 * announced and answered from a timer, unless its route stays silent or drops the connection. Call
 * listen() before url(), because the port is known only once the server listens.
 */
#include "PictureServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

PictureServer::PictureServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &PictureServer::accept);
}

PictureServer::~PictureServer() = default;

bool PictureServer::listen() {
    return m_server->listen(QHostAddress::LocalHost);
}

QUrl PictureServer::url(const QString& path) const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    // The query is split off because setPath() would encode the '?' as %3F. "/a.png?s=2" becomes
    // path "/a.png" and query "s=2", while read() keeps both together as the request's path, so
    // routes and counts for that picture need the whole string.
    const int query = path.indexOf(QLatin1Char('?'));
    url.setPath(query < 0 ? path : path.left(query));
    if (query >= 0)
        url.setQuery(path.mid(query + 1));
    return url;
}

void PictureServer::setRoute(const QString& path, const Route& route) {
    m_routes.insert(path, route);
}

int PictureServer::requestCount(const QString& path) const {
    int count = 0;
    for (const Request& request : m_requests)
        if (request.path == path.toUtf8())
            ++count;
    return count;
}

void PictureServer::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void PictureServer::read(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    Request request;
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    request.path = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    m_requests.append(request);
    // The request is already in m_requests and its route is looked up afterwards, so a directly
    // connected slot can count it and still change its route.
    Q_EMIT requestReceived(request.path);

    const Route route = m_routes.value(QString::fromUtf8(request.path),
                                       Route{404, "text/html", "<html>missing</html>"});
    if (route.neverAnswers)
        return;
    QPointer<QTcpSocket> guarded(socket);
    const QByteArray path = request.path;
    // Even a zero delay goes through the event loop. The delay and the drop flag are fixed by now,
    // but respond() looks the route up again, so a setRoute() during the wait changes the status
    // and body sent.
    QTimer::singleShot(route.delayMilliseconds, this, [this, guarded, path, route] {
        if (!guarded)
            return;
        if (route.dropsConnection) {
            guarded->abort();
            Q_EMIT answered(path);
            return;
        }
        respond(guarded, path);
    });
}

void PictureServer::respond(QTcpSocket* socket, const QByteArray& path) {
    const Route route =
        m_routes.value(QString::fromUtf8(path), Route{404, "text/html", "<html>missing</html>"});
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + route.body);
    socket->disconnectFromHost();
    Q_EMIT answered(path);
}
