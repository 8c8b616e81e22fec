#pragma once

#include <QNetworkReply>

// How the transport reads the state of a reply.
namespace ReplyStatus {

bool isSuccess(int status);

// Errors raised below the HTTP layer. Qt can report them together with a status when the
// connection fails after the status line arrived (a dropped connection, the transfer time-out);
// the answer is then incomplete and counts as a failed transfer. A 407 is the exception: no
// proxy is configured, so it is the service's own answer, whatever Qt makes of it.
bool isTransportError(QNetworkReply::NetworkError error);

// Ends the reply as the client's own cancellation: Qt reports that and the end of a transfer
// that timed out with the same error.
void cancel(QNetworkReply& reply);

// The request waited longer than its transfer time-out for the next data. Qt 6.4 ends it as
// cancelled; later versions say so.
bool timedOut(const QNetworkReply& reply);

} // namespace ReplyStatus
