/*
 * Picks, by two flags, which record a JSON object is read as.
 */
#include "LoginResult.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

LoginResult LoginResult::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "LoginResult");
    if (json.optionalBoolean("twoFactorRequired"_L1).value_or(false))
        return AccountChallenge::fromJson(value);
    // An absent flag counts as false, so an object with neither is a sign-in.
    if (json.optionalBoolean("verificationRequired"_L1).value_or(false))
        return AccountChallenge::fromJson(value);
    return LoginResponse::fromJson(value);
}
