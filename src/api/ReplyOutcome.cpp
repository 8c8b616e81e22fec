#include "ReplyOutcome.h"

#include "AnswerLimit.h"
#include "ReplyStatus.h"

ReplyOutcome ReplyOutcome::of(QNetworkReply& reply, AnswerLimit& limit) {
    ReplyOutcome outcome;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        outcome.status = status.toInt();
    outcome.error = reply.error();
    outcome.errorString = reply.errorString();
    outcome.timedOut = ReplyStatus::timedOut(reply);
    outcome.successTooLarge = limit.successTooLarge();
    outcome.errorBodyCut = limit.errorBodyCut();
    // Qt reports 4xx and 5xx answers as errors too; only the status tells an answer from a
    // failed transfer. An error answer cut short is still an answer.
    if (outcome.status && !outcome.successTooLarge &&
        (!ReplyStatus::isTransportError(outcome.error) || outcome.errorBodyCut)) {
        outcome.body =
            ReplyStatus::isSuccess(*outcome.status) ? limit.successBody() : limit.errorBody();
        outcome.wwwAuthenticate = reply.rawHeader("WWW-Authenticate");
        outcome.location = reply.rawHeader("Location");
    }
    return outcome;
}
