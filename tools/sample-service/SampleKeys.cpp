/*
 * Lists, creates, changes, locks, resets and deletes the keys held in the shared SampleData. The
 * two routes on the bare path come first; the routes for one key then share a chain of checks for
 * path, method and record, so an unknown action gets 404 before the method is looked at. A key
 * belongs to the owner of its package, and a key the account may not see is answered as if it did
 * not exist.
 */
#include "SampleKeys.h"

#include "SampleData.h"
#include "SampleJson.h"
#include "SamplePayload.h"
#include "SampleRequest.h"
#include "SampleTally.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

using namespace SampleRecords;
using Reply = SampleHttpReply;

Reply SampleKeys::answer(const QString& method, const QStringList& path, const QByteArray& body,
                         Account& me) {
    if (path.size() == 1 && method == QLatin1String("GET")) {
        // Counted once before the loop; the keyJson() overload without a tally would count again
        // for each key.
        const SampleTally counts = SampleTally::count(m_data);
        QJsonArray list;
        for (const auto& [id, key] : m_data.keys) {
            if (m_data.sees(me, m_data.ownerOfKey(key)))
                list.append(SampleJson::keyJson(m_data, key, counts));
        }
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 1 && method == QLatin1String("POST")) {
        std::optional<SamplePayload> payload = SamplePayload::from(body);
        if (!payload)
            return Reply::notAJsonObject();
        // The members are read first and bad() is asked once after the last of them. The expiry
        // and the days are not required at this point, because which one is needed depends on the
        // type.
        const std::optional<qint64> packageId = payload->integer(QStringLiteral("package_id"));
        const std::optional<QString> type = payload->text(QStringLiteral("type"));
        const std::optional<qint64> maxDevices = payload->integer(QStringLiteral("max_devices"));
        const std::optional<QDateTime> expiry = payload->date(QStringLiteral("static_expiry_date"));
        const std::optional<qint64> days = payload->integer(QStringLiteral("dynamic_days"));
        if (payload->bad() || !packageId || !type || !maxDevices)
            return Reply::invalidInput(
                QStringLiteral("package_id, type and max_devices are required with their types."));
        const bool dynamic = *type == QLatin1String("dynamic");
        if (!dynamic && *type != QLatin1String("static"))
            return Reply::invalidInput(QStringLiteral("type is \"static\" or \"dynamic\"."));
        // Both ends are allowed: 1 and 1000 pass, 0 and 1001 are refused.
        if (*maxDevices < 1 || *maxDevices > 1000)
            return Reply::invalidInput(QStringLiteral("max_devices lies between 1 and 1000."));
        if (!dynamic && !expiry)
            return Reply::invalidInput(QStringLiteral("A static key needs static_expiry_date."));
        if (dynamic && (!days || *days < 1 || *days > 3650))
            return Reply::invalidInput(
                QStringLiteral("A dynamic key needs dynamic_days from 1 to 3650."));
        const auto package = m_data.packages.find(*packageId);
        if (package == m_data.packages.end() || !m_data.sees(me, package->second.ownerId))
            return Reply::notFound(QStringLiteral("No such package."));
        // Keys count against the quota of the package's owner.
        const Account& owner = m_data.accounts.at(package->second.ownerId);
        // A maxKeys of 0 means no limit. With a limit of 5, a fifth key is still created while 4
        // are in use, and a sixth is refused. The owner's limit counts even when another account
        // that sees the package makes the request.
        if (owner.maxKeys > 0 && m_data.usedKeys(owner.id) >= owner.maxKeys)
            return Reply::error(403, QStringLiteral("quota_exceeded"),
                                QStringLiteral("The key quota of this account is used up."));
        // The counter is shared with the packages, so a key and a package created through it do
        // not get the same id.
        const qint64 id = m_data.nextId++;
        // A static key stores its date and 0 days; a dynamic key stores its days and an invalid
        // date. That invalid date marks a term that has not started, and the add_days change of a
        // package relies on it. The checks above make sure that the optional read here holds a
        // value.
        m_data.keys[id] = Key{id,
                              *packageId,
                              m_data.newKeyCode(),
                              dynamic,
                              *maxDevices,
                              dynamic ? *days : 0,
                              false,
                              dynamic ? QDateTime() : *expiry};
        return Reply::json(201, SampleJson::keyJson(m_data, m_data.keys.at(id)));
    }
    if (path.size() == 1)
        return Reply::methodNotAllowed();
    if (path.size() != 2 && path.size() != 3)
        return Reply::notFound(QStringLiteral("Unknown path."));
    // For a path of two segments value() returns an empty string instead of failing, so none of
    // the action branches below match and the method decides.
    const QString action = path.value(2);
    if (path.size() == 3 && action != QLatin1String("lock") && action != QLatin1String("unlock") &&
        action != QLatin1String("reset-device"))
        return Reply::notFound(QStringLiteral("Unknown path."));
    const bool methodFits =
        path.size() == 3 ? method == QLatin1String("POST")
                         : (method == QLatin1String("PATCH") || method == QLatin1String("DELETE"));
    if (!methodFits)
        return Reply::methodNotAllowed();
    const std::optional<qint64> id = SampleRequest::idSegment(path[1]);
    const auto found = id ? m_data.keys.find(*id) : m_data.keys.end();
    if (found == m_data.keys.end() || !m_data.sees(me, m_data.ownerOfKey(found->second)))
        return Reply::notFound(QStringLiteral("No such key."));
    // The reference points into the map and ends with the entry, which is why the DELETE branch
    // answers with a message and not with the key.
    Key& key = found->second;

    if (action == QLatin1String("lock") || action == QLatin1String("unlock")) {
        key.locked = action == QLatin1String("lock");
        return Reply::json(200, SampleJson::keyJson(m_data, key));
    }
    if (action == QLatin1String("reset-device")) {
        // Releases the key's activations so that it can be used on another device.
        m_data.removeDevicesOfKey(key.id);
        // The devices are counted again for this answer, after the release.
        return Reply::json(200, SampleJson::keyJson(m_data, key));
    }
    if (method == QLatin1String("DELETE")) {
        m_data.removeKey(key.id);
        return Reply::message(200, QStringLiteral("The key was deleted."));
    }
    std::optional<SamplePayload> payload = SamplePayload::from(body);
    if (!payload)
        return Reply::notAJsonObject();
    const std::optional<QDateTime> expiresAt = payload->date(QStringLiteral("expires_at"));
    const std::optional<qint64> maxDevices = payload->integer(QStringLiteral("max_devices"));
    if (payload->bad())
        return Reply::invalidInput(QStringLiteral("A member has the wrong type."));
    // The last check before the first assignment: a refused PATCH leaves both fields as they were.
    if (maxDevices && (*maxDevices < 1 || *maxDevices > 1000))
        return Reply::invalidInput(QStringLiteral("max_devices lies between 1 and 1000."));
    // A member that is absent leaves its field alone. A dynamic key may be given a date here too;
    // from then on add_days moves that date and no longer its days.
    if (expiresAt)
        key.expiresAt = *expiresAt;
    if (maxDevices)
        key.maxDevices = *maxDevices;
    return Reply::json(200, SampleJson::keyJson(m_data, key));
}
