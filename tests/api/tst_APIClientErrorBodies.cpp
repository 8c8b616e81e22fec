#include "APIClient.h"
#include "APIClientTestAccess.h"
#include "ClientTestSupport.h"
#include "TestSettings.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers every request with an error status and a body that never ends in time: it streams as
// fast as the client takes it, up to `streamLimit`, and then holds the connection open. It counts
// what the client's side of the connection accepted, so a test sees how much the client read.
class EndlessErrorServer final : public QObject {
public:
    static constexpr qint64 streamLimit = 96 * 1024 * 1024;
    static constexpr qint64 announcedLength = 150 * 1024 * 1024;

    bool start(int status, bool announced) {
        m_status = status;
        m_announced = announced;
        connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // Body bytes that left this side, and whether the client has closed the connection.
    qint64 bodyBytesSent() const { return m_sent - (m_socket ? m_socket->bytesToWrite() : 0); }
    bool closedByClient() const { return m_closedByClient; }

private:
    void accept() {
        QTcpSocket* socket = m_server.nextPendingConnection();
        if (m_socket) {
            socket->abort();
            return;
        }
        m_socket = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this] { readRequest(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { pump(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { m_closedByClient = true; });
    }

    void readRequest() {
        m_request += m_socket->readAll();
        if (m_answering || !m_request.contains("\r\n\r\n"))
            return;
        m_answering = true;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) +
                          " Error\r\nContent-Type: application/json\r\n";
        if (m_announced)
            head += "Content-Length: " + QByteArray::number(announcedLength) + "\r\n";
        m_socket->write(head + "\r\n{\"message\":\"");
        pump();
    }

    // Keeps a little waiting in the socket, so that what was sent is about what the client took.
    void pump() {
        if (!m_answering || !m_socket)
            return;
        const QByteArray chunk(64 * 1024, 'x');
        while (m_sent < streamLimit && m_socket->bytesToWrite() < 256 * 1024) {
            m_socket->write(chunk);
            m_sent += chunk.size();
        }
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_request;
    int m_status = 500;
    bool m_announced = false;
    bool m_answering = false;
    qint64 m_sent = 0;
    bool m_closedByClient = false;
};

} // namespace

// An error answer is read only as far as its message could go: however large the body, and
// whether or not its length is announced, the read stops soon after the status.
class TestAPIClientErrorBodies : public QObject {
    Q_OBJECT

    // What the client may take in before its stop shows: the kept part, the reply's read buffer,
    // and the buffers of both ends of a loopback connection.
    static constexpr qint64 readBound = 32 * 1024 * 1024;

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }

    void largeErrorBodiesAreNotRead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("announced"); // with Content-Length
        QTest::addColumn<bool>("listRead");  // on the network thread, or on the GUI thread
        QTest::newRow("403, announced, list read") << 403 << true << true;
        QTest::newRow("500, unannounced, list read") << 500 << false << true;
        QTest::newRow("401, announced, list read") << 401 << true << true;
        QTest::newRow("403, unannounced, request") << 403 << false << false;
        QTest::newRow("404, announced, request") << 404 << true << false;
        QTest::newRow("401, unannounced, request") << 401 << false << false;
    }
    void largeErrorBodiesAreNotRead() {
        QFETCH(int, status);
        QFETCH(bool, announced);
        QFETCH(bool, listRead);
        EndlessErrorServer server;
        QVERIFY(server.start(status, announced));
        APIClient client(server.url(QStringLiteral("/api/admin")));
        if (status == 401)
            // Qt gives no sign of a 401 before its body has ended; the transfer time-out ends it.
            client.setTransferTimeoutMs(3000);
        SessionState session;
        session.bearerToken = QStringLiteral("tok");
        const std::optional<APIError> error =
            listRead ? errorOf(outcomeOf(client.fetchDevicesAnswer(session)))
                     : errorOf(outcomeOf(APIClientTestAccess::request<EmptyResponse>(
                           client, session, QStringLiteral("devices"), "GET", true)));
        QVERIFY(error);
        if (status == 401)
            QEXPECT_FAIL("", "Qt buffers a 401 answer whole before it reports anything", Abort);
        QVERIFY2(server.bodyBytesSent() <= readBound,
                 qPrintable(QStringLiteral("%1 bytes read").arg(server.bodyBytesSent())));
        QCOMPARE(error->kind(), APIError::Kind::http);
        QCOMPARE(error->code(), status);
        QTRY_VERIFY(server.closedByClient());
    }
};

QTEST_GUILESS_MAIN(TestAPIClientErrorBodies)
#include "tst_APIClientErrorBodies.moc"
