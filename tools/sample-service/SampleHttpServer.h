#pragma once

#include "SampleHttpReply.h"

#include <QAbstractHttpServer>
#include <functional>

class QHttpServerRequest;

// Minimal HTTP front: hands every request, whatever its path or method, to one handler, so the
// sample service does its own routing on the path exactly as it arrived.
class SampleHttpServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Handler = std::function<SampleHttpReply(const QHttpServerRequest&)>;

    explicit SampleHttpServer(Handler handler, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler m_handler;
};
