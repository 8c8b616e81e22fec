#pragma once

#include <QJsonObject>
#include <QString>

// Body of the password change; the texts go out exactly as typed, checks are the store's.
struct ChangePasswordPayload {
    QString current_password;
    QString new_password;
    QString retype_password;

    QJsonObject toJson() const {
        return QJsonObject{{QStringLiteral("current_password"), current_password},
                           {QStringLiteral("new_password"), new_password},
                           {QStringLiteral("retype_password"), retype_password}};
    }
};
