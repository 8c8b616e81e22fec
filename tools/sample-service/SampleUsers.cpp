/*
 * Lists, creates, changes and deletes the accounts for an administrator. A single method routes by
 * path length and HTTP method: "users" alone takes GET and POST, "users" with an id takes PATCH
 * and DELETE. Path, method and role are checked in that order before any account is read or
 * changed. The branches work directly on m_data, and those that change an account make their
 * checks before the first write.
 */
#include "SampleUsers.h"

#include "SampleData.h"
#include "SampleJson.h"
#include "SamplePayload.h"
#include "SampleRequest.h"
#include "SampleTally.h"
#include "SampleText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <optional>

using namespace SampleRecords;
using Reply = SampleHttpReply;

// path must hold at least its first segment, because any length other than 1 that gets past the
// checks leads to path[1]. me may be the very account that the path names.
Reply SampleUsers::answer(const QString& method, const QStringList& path, const QByteArray& body,
                          Account& me) {
    if (path.size() > 2)
        return Reply::notFound(QStringLiteral("Unknown path."));
    const bool methodFits =
        path.size() == 1 ? (method == QLatin1String("GET") || method == QLatin1String("POST"))
                         : (method == QLatin1String("PATCH") || method == QLatin1String("DELETE"));
    if (!methodFits)
        return Reply::methodNotAllowed();
    if (!me.isAdmin())
        return Reply::error(403, QStringLiteral("forbidden"),
                            QStringLiteral("Only administrators manage users."));

    if (path.size() == 1 && method == QLatin1String("GET")) {
        // Counted once for the whole list, so the tables are not rebuilt for each account.
        const SampleTally counts = SampleTally::count(m_data);
        QJsonArray list;
        for (const auto& [id, account] : m_data.accounts)
            list.append(SampleJson::userJson(m_data, account, counts));
        return Reply::json(200, QJsonDocument(list));
    }
    if (path.size() == 1) {
        std::optional<SamplePayload> payload = SamplePayload::from(body);
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> username = payload->text(QStringLiteral("username"));
        const std::optional<QString> password = payload->text(QStringLiteral("password"));
        const std::optional<QString> role = payload->text(QStringLiteral("role"));
        const std::optional<qint64> maxPackages = payload->integer(QStringLiteral("max_packages"));
        const std::optional<qint64> maxKeys = payload->integer(QStringLiteral("max_keys"));
        // Creating needs all five members, unlike PATCH below, where a missing member means "leave
        // as it is".
        if (payload->bad() || !username || !password || !role || !maxPackages || !maxKeys)
            return Reply::invalidInput(QStringLiteral(
                "username, password, role, max_packages and max_keys are required."));
        if (!SampleText::acceptableUsername(*username))
            return Reply::invalidInput(QStringLiteral(
                "A user name has 3 to 32 letters, digits, dots, hyphens or underscores."));
        if (!SampleText::acceptablePassword(*password))
            return Reply::invalidInput(QStringLiteral("A password has 12 to 72 bytes."));
        if (*role != QLatin1String("admin") && *role != QLatin1String("user"))
            return Reply::invalidInput(QStringLiteral("role is \"admin\" or \"user\"."));
        if (m_data.nameTaken(*username, QString(), 0))
            return Reply::error(409, QStringLiteral("account_exists"),
                                QStringLiteral("The user name is taken."));
        // The account is made without an e-mail address, so login asks for no verification code.
        // addAccount returns a reference to the account, and the password is set through it.
        Account& account =
            m_data.addAccount(*username, *role, QString(), QString(), *maxPackages, *maxKeys);
        account.setPassword(*password);
        return Reply::json(201, SampleJson::userJson(m_data, account));
    }

    const std::optional<qint64> id = SampleRequest::idSegment(path[1]);
    // A segment that is not a valid id ends up as end() and gets the same 404 as an id nobody has.
    const auto found = id ? m_data.accounts.find(*id) : m_data.accounts.end();
    if (found == m_data.accounts.end())
        return Reply::notFound(QStringLiteral("No such user."));
    Account& account = found->second;
    // Tells whether an administrator would remain if this account lost the role; it runs only when
    // called.
    const auto otherAdmins = [&] {
        return std::any_of(m_data.accounts.begin(), m_data.accounts.end(), [&](const auto& entry) {
            return entry.first != account.id && entry.second.isAdmin();
        });
    };
    if (method == QLatin1String("DELETE")) {
        // This also keeps an administrator in place: the caller has the role and cannot be the one
        // removed, so deleting needs no check for the last one.
        if (account.id == me.id)
            return Reply::error(409, QStringLiteral("cannot_delete_self"),
                                QStringLiteral("You cannot delete your own account."));
        const qint64 accountId = account.id;
        // The ids are collected first so that removePackage is not called while the loop is still
        // walking m_data.packages.
        QList<qint64> owned;
        for (const auto& [packageId, package] : m_data.packages) {
            if (package.ownerId == accountId)
                owned.append(packageId);
        }
        for (const qint64 packageId : owned)
            m_data.removePackage(packageId);
        // Whatever hangs on the account goes first. The erase must come last, since account refers
        // into the map and avatarName is read through it.
        m_data.endSessionsOf(accountId);
        m_data.pictures.remove(account.avatarName);
        m_data.accounts.erase(found);
        return Reply::message(200, QStringLiteral("The user was deleted."));
    }
    std::optional<SamplePayload> payload = SamplePayload::from(body);
    if (!payload)
        return Reply::notAJsonObject();
    const std::optional<QString> role = payload->text(QStringLiteral("role"));
    const std::optional<qint64> maxPackages = payload->integer(QStringLiteral("max_packages"));
    const std::optional<qint64> maxKeys = payload->integer(QStringLiteral("max_keys"));
    if (payload->bad())
        return Reply::invalidInput(QStringLiteral("A member has the wrong type."));
    if (role && *role != QLatin1String("admin") && *role != QLatin1String("user"))
        return Reply::invalidInput(QStringLiteral("role is \"admin\" or \"user\"."));
    // Only taking the role from an administrator is at issue. With two administrators, either can
    // be made a user, even by their own request; the one left then gets 409.
    if (role && *role == QLatin1String("user") && account.isAdmin() && !otherAdmins())
        return Reply::error(409, QStringLiteral("last_admin"),
                            QStringLiteral("The last administrator cannot lose the role."));
    // All checks are done by now, so a refused request has changed nothing. A body with max_keys
    // alone changes that limit and keeps role and max_packages.
    if (role)
        account.role = *role;
    if (maxPackages)
        account.maxPackages = *maxPackages;
    if (maxKeys)
        account.maxKeys = *maxKeys;
    return Reply::json(200, SampleJson::userJson(m_data, account));
}
