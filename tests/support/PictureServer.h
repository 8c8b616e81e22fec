#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 server on the loopback interface for picture downloads: each path answers
// with a fixed status and body, optionally after a delay, or never, or by dropping the
// connection. It records every request with its header fields.
class PictureServer : public QObject {
    Q_OBJECT

public:
    struct Route {
        int status = 200;
        QByteArray contentType = "image/png";
        QByteArray body;
        int delayMilliseconds = 0;
        bool neverAnswers = false;
        bool dropsConnection = false;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit PictureServer(QObject* parent = nullptr);
    ~PictureServer() override;

    bool listen();
    QUrl url(const QString& path) const;
    void setRoute(const QString& path, const Route& route);

    QList<Request> requests() const { return m_requests; }
    int requestCount(const QString& path) const;

Q_SIGNALS:
    void requestReceived(const QByteArray& path);
    void answered(const QByteArray& path);

private:
    void accept();
    void read(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QByteArray& path);

    QTcpServer* m_server;
    QHash<QString, Route> m_routes;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
