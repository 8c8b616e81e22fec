/*
 * Reads a completed sign-in from one JSON object.
 */
#include "LoginResponse.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

LoginResponse LoginResponse::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "LoginResponse");
    LoginResponse response;
    response.token = json.string("token"_L1);
    response.tokenType = json.optionalString("tokenType"_L1).value_or(QStringLiteral("Bearer"));
    // One day: 24 * 3600 = 86400 seconds. The default replaces only an absent or null member, so
    // an explicit 0 stays 0.
    response.expiresIn = json.optionalInteger("expiresIn"_L1).value_or(86400);
    response.username = json.string("username"_L1);
    response.role = json.optionalString("role"_L1).value_or(QStringLiteral("user"));
    return response;
}
