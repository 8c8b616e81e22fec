#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Body of the request that changes an account's role and quotas. A value left out stays as the
// service has it, so absent members are omitted, never written as null.
struct UpdateUserPayload {
    std::optional<QString> role;
    std::optional<qint64> max_packages;
    std::optional<qint64> max_keys;

    QJsonObject toJson() const {
        QJsonObject json;
        if (role)
            json.insert(QStringLiteral("role"), *role);
        if (max_packages)
            json.insert(QStringLiteral("max_packages"), *max_packages);
        if (max_keys)
            json.insert(QStringLiteral("max_keys"), *max_keys);
        return json;
    }
};
