/*
 * Reads the account's security state with the reader's required accessors, so no member falls back
 * to a default.
 */
#include "AccountSecurity.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

AccountSecurity AccountSecurity::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "AccountSecurity");
    AccountSecurity security;
    security.email = json.string("email"_L1);
    security.emailVerified = json.boolean("emailVerified"_L1);
    security.twoFactorEnabled = json.boolean("twoFactorEnabled"_L1);
    return security;
}
