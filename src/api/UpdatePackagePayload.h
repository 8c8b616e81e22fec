/*
 * Builds the JSON body of a package change from optional fields, asking of each whether it holds a
 * value, not what the value is. An explicit false, 0 or empty text is therefore still sent:
 * maintenance_enabled set to false alone gives one member, and no values give an empty object.
 */
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Body of a package change: only the values given are sent, absent ones are left out.
struct UpdatePackagePayload {
    std::optional<QString> name;
    std::optional<QString> contact_link;
    std::optional<bool> maintenance_enabled;
    std::optional<bool> guest_mode_enabled;
    std::optional<qint64> add_days;

    QJsonObject toJson() const {
        QJsonObject json;
        if (name)
            json.insert(QStringLiteral("name"), *name);
        if (contact_link)
            json.insert(QStringLiteral("contact_link"), *contact_link);
        if (maintenance_enabled)
            json.insert(QStringLiteral("maintenance_enabled"), *maintenance_enabled);
        if (guest_mode_enabled)
            json.insert(QStringLiteral("guest_mode_enabled"), *guest_mode_enabled);
        if (add_days)
            json.insert(QStringLiteral("add_days"), *add_days);
        return json;
    }
};
