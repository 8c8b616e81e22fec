#pragma once

#include <QJsonObject>
#include <QString>

// Body of the request that creates a package; texts go out as the form holds them.
struct CreatePackagePayload {
    QString name;
    QString contact_link;
    bool maintenance_enabled = false;
    bool guest_mode_enabled = false;

    QJsonObject toJson() const {
        return QJsonObject{{QStringLiteral("name"), name},
                           {QStringLiteral("contact_link"), contact_link},
                           {QStringLiteral("maintenance_enabled"), maintenance_enabled},
                           {QStringLiteral("guest_mode_enabled"), guest_mode_enabled}};
    }
};
