#pragma once

#include "CompactText.h"
#include "SharedText.h"
#include "ShortText.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

// One activation of a licence key on a device.
struct DeviceRecord {
    qint64 id = 0;
    UuidText uuid;
    ShortText deviceName;
    SharedText packageName;
    KeyCodeText keyCode;
    bool isLocked = false;
    QDateTime activatedAt;

    // Strict: every member present with its JSON type; "activatedAt" an ISO-8601 date text.
    static DeviceRecord fromJson(const QJsonValue& value);

    friend bool operator==(const DeviceRecord&, const DeviceRecord&) = default;
};

inline size_t qHash(const DeviceRecord& device, size_t seed = 0) {
    return qHashMulti(seed, device.id, device.uuid, device.deviceName, device.packageName,
                      device.keyCode, device.isLocked, device.activatedAt);
}

// Moved with memcpy when a list grows: a list of 100,000 grows in place, not element by element.
Q_DECLARE_TYPEINFO(DeviceRecord, Q_RELOCATABLE_TYPE);
