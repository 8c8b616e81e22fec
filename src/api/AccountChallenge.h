#pragma once

#include <QJsonValue>
#include <QString>

// A pending e-mail code: a sign-in code, an e-mail verification or a change of two-step
// verification.
struct AccountChallenge {
    QString challengeId;
    qint64 expiresIn = 600; // seconds
    QString emailHint;      // masked address, to show
    bool twoFactorRequired = false;
    bool verificationRequired = false;

    // "challengeId" is a required, non-empty text; the other members are optional and take the
    // defaults above when absent or null, but fail the record when mistyped.
    static AccountChallenge fromJson(const QJsonValue& value);
};
