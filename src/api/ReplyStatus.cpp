/*
 * Sorts a reply's status and error into success, failed transfer, time-out or own cancellation.
 */
#include "ReplyStatus.h"

namespace ReplyStatus {

// Marks a reply the client ends itself.
constexpr char cancelledByClient[] = "pelmarCancelledByClient";

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

bool isTransportError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    if (error == QNetworkReply::ProxyAuthenticationRequiredError)
        return false;
    // Qt numbers content errors from 201, so a 404 (203) is not a transport error.
    return (code >= 1 && code <= 99) || (code >= 101 && code <= 199);
}

void cancel(QNetworkReply& reply) {
    // Marked before abort(), which emits finished() at once: a handler calling timedOut() there
    // needs the mark.
    reply.setProperty(cancelledByClient, true);
    reply.abort();
}

bool timedOut(const QNetworkReply& reply) {
    const QNetworkReply::NetworkError error = reply.error();
    return error == QNetworkReply::TimeoutError ||
           (error == QNetworkReply::OperationCanceledError &&
            !reply.property(cancelledByClient).toBool());
}

} // namespace ReplyStatus
