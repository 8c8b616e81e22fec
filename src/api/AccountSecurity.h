#pragma once

#include <QJsonValue>
#include <QString>

// The two-step verification state of the signed-in account.
struct AccountSecurity {
    QString email;
    bool emailVerified = false;
    bool twoFactorEnabled = false;

    // Strict: all three members required with their JSON types.
    static AccountSecurity fromJson(const QJsonValue& value);
};
