#include "AdminUser.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

AdminUser AdminUser::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "AdminUser");

    // A JSON integer, else a base-10 text, else 0.
    const auto integer = [&](QLatin1StringView key) -> qint64 {
        const QJsonValue member = json.member(key);
        if (const auto number = JsonDecode::integerValue(member))
            return *number;
        if (member.isString())
            return JsonDecode::parseDecimalInteger(member.toString()).value_or(0);
        return 0;
    };
    const auto text = [&](QLatin1StringView key, const QString& fallback = QString()) {
        const QJsonValue member = json.member(key);
        return member.isString() ? member.toString() : fallback;
    };

    AdminUser user;
    user.id = integer("id"_L1);
    user.username = text("username"_L1);
    user.role = text("role"_L1, QStringLiteral("user"));
    user.max_packages = integer("max_packages"_L1);
    user.max_keys = integer("max_keys"_L1);
    user.used_packages = integer("used_packages"_L1);
    user.used_keys = integer("used_keys"_L1);
    user.used_devices = integer("used_devices"_L1);
    user.email = text("email"_L1);
    user.full_name = text("full_name"_L1);
    user.avatar_url = text("avatar_url"_L1);
    user.created_at = text("created_at"_L1);
    user.last_login_at = text("last_login_at"_L1);
    return user;
}
