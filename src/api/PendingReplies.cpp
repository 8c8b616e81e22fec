/*
 * Keeps one process-wide list of replies and aborts the unfinished ones on request. The pointers
 * are guarded: a reply deleted without remove() leaves a null entry, which cancelAll() drops.
 */
#include "PendingReplies.h"

#include "ReplyStatus.h"

#include <QList>
#include <QNetworkReply>
#include <QPointer>

namespace {

QList<QPointer<QNetworkReply>>& waitingReplies() {
    static QList<QPointer<QNetworkReply>> replies;
    return replies;
}

} // namespace

void PendingReplies::add(QNetworkReply* reply) {
    waitingReplies().append(reply);
}

void PendingReplies::remove(QNetworkReply* reply) {
    waitingReplies().removeAll(reply);
}

bool PendingReplies::cancelAll() {
    QList<QPointer<QNetworkReply>>& pending = waitingReplies();
    pending.removeIf(
        [](const QPointer<QNetworkReply>& reply) { return !reply || reply->isFinished(); });
    if (pending.isEmpty())
        return false;
    // A cancelled reply finishes at once, and the task that awaited it may change the list.
    const QList<QPointer<QNetworkReply>> ending = pending;
    // Ending one reply may delete a later one, so each pointer is tested again just before use.
    for (const QPointer<QNetworkReply>& reply : ending) {
        if (reply)
            ReplyStatus::cancel(*reply);
    }
    return true;
}
