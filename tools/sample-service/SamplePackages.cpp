/*
 * Lists, creates, changes and deletes packages in the shared SampleData. The bare path serves the
 * list and the creation; a second segment names one package, which is looked up and checked with
 * sees() before PATCH or DELETE touches it. A PATCH can also reach beyond the package, as add_days
 * changes the terms of its keys.
 */
#include "SamplePackages.h"

#include "SampleData.h"
#include "SampleJson.h"
#include "SamplePayload.h"
#include "SampleRequest.h"
#include "SampleTally.h"
#include "SampleText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace SampleRecords;
using Reply = SampleHttpReply;

Reply SamplePackages::answer(const QString& method, const QStringList& path, const QByteArray& body,
                             Account& me) {
    if (path.size() == 1 && method == QLatin1String("GET")) {
        // One count serves the whole list, including packages that are then left out.
        const SampleTally counts = SampleTally::count(m_data);
        QJsonArray list;
        for (const auto& [id, package] : m_data.packages) {
            if (m_data.sees(me, package.ownerId))
                list.append(SampleJson::packageJson(package, counts));
        }
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 1 && method == QLatin1String("POST")) {
        std::optional<SamplePayload> payload = SamplePayload::from(body);
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> name = payload->text(QStringLiteral("name"));
        const std::optional<QString> contact = payload->text(QStringLiteral("contact_link"));
        const std::optional<bool> maintenance =
            payload->boolean(QStringLiteral("maintenance_enabled"));
        const std::optional<bool> guest = payload->boolean(QStringLiteral("guest_mode_enabled"));
        // The length is taken after trimming, so a name of blanks alone is refused.
        if (payload->bad() || !name || name->trimmed().isEmpty() || name->trimmed().size() > 100)
            return Reply::invalidInput(
                QStringLiteral("A package needs a name of 1 to 100 characters."));
        // The quota is that of the signed-in account, because it becomes the owner of the new
        // package. A maxPackages of 0 means no limit; with a limit of 3 and 3 in use the request
        // is refused.
        if (me.maxPackages > 0 && m_data.usedPackages(me.id) >= me.maxPackages)
            return Reply::error(403, QStringLiteral("quota_exceeded"),
                                QStringLiteral("The package quota of this account is used up."));
        const qint64 id = m_data.nextId++;
        // The values are matched to the fields by position. The last two are both bool, so
        // swapping them would still compile but exchange maintenance and guest mode. Flags that
        // were not sent start as false, and the project token is made here, not taken from the
        // request.
        m_data.packages[id] = Package{id,
                                      me.id,
                                      name->trimmed(),
                                      SampleText::randomHex(16),
                                      contact.value_or(QString()).trimmed(),
                                      maintenance.value_or(false),
                                      guest.value_or(false)};
        return Reply::json(201, SampleJson::packageJson(m_data, m_data.packages.at(id)));
    }
    if (path.size() != 2)
        return path.size() == 1 ? Reply::methodNotAllowed()
                                : Reply::notFound(QStringLiteral("Unknown path."));
    // Tested ahead of the lookup, so a wrong method gets 405 even when the id is unknown.
    if (method != QLatin1String("PATCH") && method != QLatin1String("DELETE"))
        return Reply::methodNotAllowed();
    const std::optional<qint64> id = SampleRequest::idSegment(path[1]);
    const auto found = id ? m_data.packages.find(*id) : m_data.packages.end();
    if (found == m_data.packages.end() || !m_data.sees(me, found->second.ownerId))
        return Reply::notFound(QStringLiteral("No such package."));
    // Refers to the entry in the map and must not be used once removePackage() has run.
    Package& package = found->second;
    if (method == QLatin1String("DELETE")) {
        m_data.removePackage(package.id);
        return Reply::message(200, QStringLiteral("The package was deleted."));
    }
    std::optional<SamplePayload> payload = SamplePayload::from(body);
    if (!payload)
        return Reply::notAJsonObject();
    const std::optional<QString> name = payload->text(QStringLiteral("name"));
    const std::optional<QString> contact = payload->text(QStringLiteral("contact_link"));
    const std::optional<bool> maintenance = payload->boolean(QStringLiteral("maintenance_enabled"));
    const std::optional<bool> guest = payload->boolean(QStringLiteral("guest_mode_enabled"));
    const std::optional<qint64> addDays = payload->integer(QStringLiteral("add_days"));
    if (payload->bad())
        return Reply::invalidInput(QStringLiteral("A member has the wrong type."));
    if (name && (name->trimmed().isEmpty() || name->trimmed().size() > 100))
        return Reply::invalidInput(
            QStringLiteral("A package needs a name of 1 to 100 characters."));
    if (addDays && std::abs(*addDays) > 3650)
        return Reply::invalidInput(QStringLiteral("add_days lies between -3650 and 3650."));
    // The checks are done before this first assignment, so a refused PATCH changes neither the
    // package nor its keys. Each member that was not sent keeps its value.
    if (name)
        package.name = name->trimmed();
    // An empty string is a value too and clears the link; leaving the member out keeps it.
    if (contact)
        package.contactLink = contact->trimmed();
    if (maintenance)
        package.maintenance = *maintenance;
    if (guest)
        package.guestMode = *guest;
    if (addDays && *addDays != 0) {
        // Extends (or shortens) every key of the package: a running expiry moves, a dynamic
        // key that is not activated yet gets the days added to its term.
        for (auto& [keyId, key] : m_data.keys) {
            // Keys are stored by their own id, so those of the package are found by walking the
            // whole map.
            if (key.packageId != package.id)
                continue;
            // A valid date is moved whatever the type of the key, and a negative number can move
            // it into the past. The days of a waiting dynamic key do not drop below 1: 30 days
            // with -45 added would be -15 and become 1. There is no upper limit, so 3650 days with
            // 3650 added become 7300. A static key without a valid date is left alone.
            if (key.expiresAt.isValid())
                key.expiresAt = key.expiresAt.addDays(*addDays);
            else if (key.dynamic)
                key.days = std::max<qint64>(1, key.days + *addDays);
        }
    }
    return Reply::json(200, SampleJson::packageJson(m_data, package));
}
