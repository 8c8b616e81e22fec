/*
 * Hands each request to the handler given at construction and writes the reply it returns to the
 * socket. The handler finishes before the first byte goes out, so the status and the body size are
 * known when the header is written.
 */
#include "SampleHttpServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>

SampleHttpServer::SampleHttpServer(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_handler(std::move(handler)) {}

bool SampleHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const SampleHttpReply reply = m_handler(request);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // A reply without a content type gets no such field, rather than an empty one.
    if (!reply.contentType.isEmpty())
        responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    // The size counts the bytes of the body; header fields have to be written before the body.
    responder.writeHeader(QByteArrayLiteral("Content-Length"),
                          QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    // True tells the base class that the request is answered, so it does not go on to
    // missingHandler().
    return true;
}

void SampleHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Not reached: handleRequest() answers everything.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
