#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QHttpServerRequest;
struct SampleData;

// Sign-in, registration and the e-mail codes: the sessions that bearer tokens name, the codes
// the service "mails" (to standard error), and the checks of a code entered against them.
class SampleSignIn {
public:
    explicit SampleSignIn(SampleData& data)
        : m_data(data) {}

    // POST login.php: a password, or the code of a pending two-step sign-in.
    SampleHttpReply login(const QByteArray& body);
    // POST app/index.php?route=…: register, verify-email and resend-verification.
    SampleHttpReply appRoute(const QString& route, const QByteArray& body);

    // The signed-in account of a request and its token, or the 401 answer in `failure`.
    SampleRecords::Account* authenticate(const QHttpServerRequest& request, QString& token,
                                         SampleHttpReply& failure);

    // Issues a new code for the account and "mails" it: the code goes to standard error.
    SampleHttpReply issueChallenge(const SampleRecords::Account& account,
                                   SampleRecords::ChallengeKind kind, int resends = 0);
    // Checks a code against a pending challenge of one of the given kinds. On success the
    // challenge is used up and returned; otherwise `failure` holds the answer.
    std::optional<SampleRecords::Challenge> takeChallenge(const QString& id, const QString& code,
                                                          QList<SampleRecords::ChallengeKind> kinds,
                                                          SampleHttpReply& failure);

private:
    // A new session for the account: the answer that carries its token.
    SampleHttpReply signedIn(SampleRecords::Account& account);

    SampleData& m_data;
};
