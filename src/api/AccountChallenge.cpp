/*
 * Reads a pending challenge from JSON through one ObjectReader, which checks each member's type.
 */
#include "AccountChallenge.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

AccountChallenge AccountChallenge::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "AccountChallenge");
    AccountChallenge challenge;
    challenge.challengeId = json.string("challengeId"_L1);
    // An empty identifier has the right type but could not name a challenge in later requests, so
    // it is refused too.
    if (challenge.challengeId.isEmpty())
        json.fail(DecodingError::Kind::dataCorrupted, "challengeId"_L1,
                  QStringLiteral("Missing challenge identifier"));
    // Repeats the header's default of 600; change both together.
    challenge.expiresIn = json.optionalInteger("expiresIn"_L1).value_or(600);
    challenge.emailHint = json.optionalString("emailHint"_L1).value_or(QString());
    challenge.twoFactorRequired = json.optionalBoolean("twoFactorRequired"_L1).value_or(false);
    challenge.verificationRequired =
        json.optionalBoolean("verificationRequired"_L1).value_or(false);
    return challenge;
}
