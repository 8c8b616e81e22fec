/*
 * Routes the requests below "devices" by the number of path segments: one lists, two delete, three
 * lock or unlock. The records live in the shared SampleData, and each route filters them through
 * sees() with the owner that ownerOfDevice() gives. A device the account may not see therefore
 * gets the same 404 as one that does not exist.
 */
#include "SampleDevices.h"

#include "SampleData.h"
#include "SampleJson.h"
#include "SampleRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

using namespace SampleRecords;
using Reply = SampleHttpReply;

Reply SampleDevices::answer(const QString& method, const QStringList& path, Account& me) {
    if (path.size() == 1) {
        if (method != QLatin1String("GET"))
            return Reply::methodNotAllowed();
        QJsonArray list;
        for (const auto& [id, device] : m_data.devices) {
            if (m_data.sees(me, m_data.ownerOfDevice(device)))
                list.append(SampleJson::deviceJson(m_data, device));
        }
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 2) {
        // Deletion addresses a device by its record id.
        if (method != QLatin1String("DELETE"))
            return Reply::methodNotAllowed();
        // A segment that gives no id leads to end() below, and so to the same 404 as an unknown
        // id.
        const std::optional<qint64> id = SampleRequest::idSegment(path[1]);
        const auto found = id ? m_data.devices.find(*id) : m_data.devices.end();
        if (found == m_data.devices.end() || !m_data.sees(me, m_data.ownerOfDevice(found->second)))
            return Reply::notFound(QStringLiteral("No such device."));
        m_data.devices.erase(found);
        return Reply::message(200, QStringLiteral("The device was deleted."));
    }
    if (path.size() == 3 &&
        (path[2] == QLatin1String("lock") || path[2] == QLatin1String("unlock"))) {
        // Locking addresses a device by its UUID.
        if (method != QLatin1String("POST"))
            return Reply::methodNotAllowed();
        for (auto& [id, device] : m_data.devices) {
            // The UUID is not the key of the map, so this walks the devices; a match the account
            // may not see is passed over and the search goes on.
            if (device.uuid == path[1] && m_data.sees(me, m_data.ownerOfDevice(device))) {
                // Sets the state instead of toggling it, so a repeated "lock" leaves the device
                // locked.
                device.locked = path[2] == QLatin1String("lock");
                return Reply::json(200, SampleJson::deviceJson(m_data, device));
            }
        }
        return Reply::notFound(QStringLiteral("No such device."));
    }
    return Reply::notFound(QStringLiteral("Unknown path."));
}
