#pragma once

#include <QJsonObject>
#include <QString>

// Body of the request that changes an account's role and quotas; every member is always written.
struct UpdateUserPayload {
    QString role;
    qint64 max_packages = 0;
    qint64 max_keys = 0;

    QJsonObject toJson() const {
        return QJsonObject{{QStringLiteral("role"), role},
                           {QStringLiteral("max_packages"), max_packages},
                           {QStringLiteral("max_keys"), max_keys}};
    }
};
