/*
 * Counts what an account may see by walking the whole tables on each call, so no totals need
 * updating when records change. Keys and devices are matched through the owner of their package.
 */
#include "SampleDashboard.h"

#include "SampleData.h"

#include <QJsonObject>

SampleHttpReply SampleDashboard::answer(const SampleRecords::Account& me) const {
    qint64 packageCount = 0, keyCount = 0, activeDevices = 0, lockedKeys = 0;
    for (const auto& [id, package] : m_data.packages)
        packageCount += m_data.sees(me, package.ownerId) ? 1 : 0;
    for (const auto& [id, key] : m_data.keys) {
        if (!m_data.sees(me, m_data.ownerOfKey(key)))
            continue;
        ++keyCount;
        lockedKeys += key.locked ? 1 : 0;
    }
    // Only the device's own lock matters: an unlocked device on a locked or expired key still
    // counts. Of the 7 seeded devices 1 is locked, so an administrator gets 6.
    for (const auto& [id, device] : m_data.devices)
        activeDevices += m_data.sees(me, m_data.ownerOfDevice(device)) && !device.locked ? 1 : 0;
    return SampleHttpReply::json(200,
                                 QJsonObject{{QStringLiteral("packageCount"), packageCount},
                                             {QStringLiteral("keyCount"), keyCount},
                                             {QStringLiteral("activeDeviceCount"), activeDevices},
                                             {QStringLiteral("lockedKeyCount"), lockedKeys}});
}
