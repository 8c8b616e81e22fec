#pragma once

#include "ShortText.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

// An account of the console, from the users list or the signed-in account's own record. Field
// names follow the service's snake-case members. A quota of 0 or less means no limit.
struct AdminUser {
    qint64 id = 0;
    QString username;
    QString role = QStringLiteral("user");
    qint64 max_packages = 0;
    qint64 max_keys = 0;
    qint64 used_packages = 0;
    qint64 used_keys = 0;
    qint64 used_devices = 0;
    QString email;
    ShortText full_name;
    QString avatar_url;
    // As the service writes them; never parsed. Short: held inside the record.
    ShortText created_at;
    ShortText last_login_at;

    // Fails only when `value` is not an object. A member that is absent, null or unreadable
    // takes its field's default; integers are also read from base-10 texts such as "42".
    static AdminUser fromJson(const QJsonValue& value);

    friend bool operator==(const AdminUser&, const AdminUser&) = default;
};

inline size_t qHash(const AdminUser& user, size_t seed = 0) {
    seed = qHashMulti(seed, user.id, user.username, user.role, user.max_packages, user.max_keys,
                      user.used_packages, user.used_keys, user.used_devices);
    return qHashMulti(seed, user.email, user.full_name, user.avatar_url, user.created_at,
                      user.last_login_at);
}

// Moved with memcpy when a list grows: a list of 100,000 grows in place, not element by element.
Q_DECLARE_TYPEINFO(AdminUser, Q_RELOCATABLE_TYPE);
