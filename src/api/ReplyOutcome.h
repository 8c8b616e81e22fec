#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <optional>

class AnswerLimit;

// What one exchange came to, collected on the thread of its reply: no status when no answer
// came. The body, headers included, only of an answer that is read.
struct ReplyOutcome {
    std::optional<int> status;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    bool timedOut = false;
    bool successTooLarge = false;
    bool errorBodyCut = false;
    QByteArray body;
    QByteArray wwwAuthenticate;
    QByteArray location;

    // The outcome of a finished reply, read through the limit that watched it.
    static ReplyOutcome of(QNetworkReply& reply, AnswerLimit& limit);
};
