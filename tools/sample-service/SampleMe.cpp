/*
 * Serves the signed-in account's own record: GET shows it, PATCH changes the e-mail address and
 * full name, POST changes the password, and the avatar path goes on to SampleAvatars. Changes are
 * written straight to the account passed in as me. Within PATCH and POST the checks come before
 * the first assignment, so a refused request leaves the account as it was.
 */
#include "SampleMe.h"

#include "SampleAvatars.h"
#include "SampleData.h"
#include "SampleJson.h"
#include "SamplePayload.h"
#include "SampleText.h"

#include <QHttpServerRequest>
#include <optional>

using namespace SampleRecords;
using Reply = SampleHttpReply;

Reply SampleMe::answer(const QString& method, const QStringList& path,
                       const QHttpServerRequest& request, const QString& token, Account& me) {
    if (path.size() == 2 && path[1] == QLatin1String("avatar")) {
        if (method != QLatin1String("POST"))
            return Reply::methodNotAllowed();
        return m_avatars.upload(request, me);
    }
    if (path.size() != 1)
        return Reply::notFound(QStringLiteral("Unknown path."));
    if (method == QLatin1String("GET"))
        return Reply::json(200, SampleJson::userJson(m_data, me));

    // Only the two methods that carry a body have it parsed. Any other method leaves the payload
    // empty and falls through to the 405 at the end, whatever its body holds.
    std::optional<SamplePayload> payload =
        method == QLatin1String("PATCH") || method == QLatin1String("POST")
            ? SamplePayload::from(request.body())
            : std::nullopt;
    if (method == QLatin1String("PATCH")) {
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> email = payload->text(QStringLiteral("email"));
        const std::optional<QString> fullName = payload->text(QStringLiteral("full_name"));
        // Both members have to be present even when just one changes. An empty e-mail address is a
        // valid value here and clears the stored one.
        if (payload->bad() || !email || !fullName)
            return Reply::invalidInput(QStringLiteral("email and full_name are required."));
        const QString newEmail = email->trimmed();
        if (!newEmail.isEmpty() && !SampleText::acceptableEmail(newEmail))
            return Reply::invalidInput(QStringLiteral("The e-mail address is not valid."));
        // Clearing the address is refused while two-step verification is on, so the account cannot
        // lose the address that the verification needs.
        if (newEmail.isEmpty() && me.twoFactor)
            return Reply::invalidInput(
                QStringLiteral("Two-step verification needs an e-mail address."));
        // Measured after trimming, as the name is stored; size() counts UTF-16 units, so a
        // character outside the basic plane counts as two.
        if (fullName->trimmed().size() > 100)
            return Reply::invalidInput(QStringLiteral("A full name has at most 100 characters."));
        // The user name is left empty because this request can change the address only.
        if (m_data.nameTaken(QString(), newEmail, me.id))
            return Reply::error(409, QStringLiteral("account_exists"),
                                QStringLiteral("The e-mail address is taken."));
        // Has to run before the assignment below, since it compares with the old address. An
        // address that sameText() takes as equal keeps its confirmed state.
        if (!SampleText::sameText(newEmail, me.email))
            me.emailVerified = false; // a new address is confirmed at the next sign-in
        me.email = newEmail;
        me.fullName = fullName->trimmed();
        return Reply::json(200, SampleJson::userJson(m_data, me));
    }
    if (method == QLatin1String("POST")) {
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> current = payload->text(QStringLiteral("current_password"));
        const std::optional<QString> next = payload->text(QStringLiteral("new_password"));
        const std::optional<QString> retype = payload->text(QStringLiteral("retype_password"));
        if (payload->bad() || !current || !next || !retype)
            return Reply::invalidInput(
                QStringLiteral("current_password, new_password and retype_password are required."));
        // The current password is checked before the new ones are compared, so a wrong one gives
        // 401 even if the new ones differ as well.
        if (!me.checkPassword(*current))
            return Reply::invalidCredentials();
        if (*next != *retype)
            return Reply::invalidInput(QStringLiteral("The new passwords differ."));
        if (!SampleText::acceptablePassword(*next))
            return Reply::invalidInput(QStringLiteral("A password has 12 to 72 bytes."));
        me.setPassword(*next);
        // Runs once the new password is set; the token passed along is that of this request, whose
        // session goes on.
        m_data.endSessionsOf(
            me.id, token); // other m_data.sessions of the account end with the old password
        return Reply::message(200, QStringLiteral("The password was changed."));
    }
    return Reply::methodNotAllowed();
}
