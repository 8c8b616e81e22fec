#pragma once

#include "ShortText.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

// A package (one of the service's projects). The service names most members either in camel
// case or in snake case, and sends the two switches either as booleans or as 0/1 integers.
struct AdminPackage {
    qint64 id = 0;
    QString name;
    QString projectToken;
    ShortText contactLink;
    bool maintenanceEnabled = false;
    bool guestModeEnabled = false;
    qint64 totalKeys = 0;
    qint64 deviceCount = 0;

    // "id" and "name" are required. Every other field reads its camel-case member, falls back
    // to the snake-case one only when the first is absent or null, and takes its default when
    // both are; a member present with the wrong type fails the record.
    static AdminPackage fromJson(const QJsonValue& value);

    friend bool operator==(const AdminPackage&, const AdminPackage&) = default;
};

inline size_t qHash(const AdminPackage& package, size_t seed = 0) {
    return qHashMulti(seed, package.id, package.name, package.projectToken, package.contactLink,
                      package.maintenanceEnabled, package.guestModeEnabled, package.totalKeys,
                      package.deviceCount);
}

// Moved with memcpy when a list grows: a list of 100,000 grows in place, not element by element.
Q_DECLARE_TYPEINFO(AdminPackage, Q_RELOCATABLE_TYPE);
