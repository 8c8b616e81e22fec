#pragma once

#include <QJsonObject>
#include <QString>

// Body of the request that creates a console account; every member is always written.
struct CreateUserPayload {
    QString username;
    QString password;
    QString role;
    qint64 max_packages = 0;
    qint64 max_keys = 0;

    QJsonObject toJson() const {
        return QJsonObject{{QStringLiteral("username"), username},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("role"), role},
                           {QStringLiteral("max_packages"), max_packages},
                           {QStringLiteral("max_keys"), max_keys}};
    }
};
