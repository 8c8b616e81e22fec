#include "AdminUser.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

AdminUser AdminUser::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "AdminUser");

    AdminUser user;
    user.id = json.lenientInteger("id"_L1);
    user.username = json.lenientString("username"_L1);
    user.role = json.lenientString("role"_L1, QStringLiteral("user"));
    user.max_packages = json.lenientInteger("max_packages"_L1);
    user.max_keys = json.lenientInteger("max_keys"_L1);
    user.used_packages = json.lenientInteger("used_packages"_L1);
    user.used_keys = json.lenientInteger("used_keys"_L1);
    user.used_devices = json.lenientInteger("used_devices"_L1);
    user.email = json.lenientString("email"_L1);
    user.full_name = json.lenientString("full_name"_L1);
    user.avatar_url = json.lenientString("avatar_url"_L1);
    user.created_at = json.lenientString("created_at"_L1);
    user.last_login_at = json.lenientString("last_login_at"_L1);
    return user;
}
