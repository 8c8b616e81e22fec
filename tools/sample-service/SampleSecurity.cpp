/*
 * Shows an account's security state and changes its two-step setting in two requests. The first,
 * setup or disable, checks the password and the current state and then has the sign-in object
 * issue a challenge. The second, confirm, redeems that challenge with its code. The account's flag
 * changes only in the second, so an abandoned change leaves it as it was.
 */
#include "SampleSecurity.h"

#include "SampleData.h"
#include "SampleJson.h"
#include "SamplePayload.h"
#include "SampleSignIn.h"

#include <optional>

using namespace SampleRecords;
using Reply = SampleHttpReply;

Reply SampleSecurity::answer(const QString& method, const QString& route, const QByteArray& body,
                             Account& me) {
    // The route is not looked at for GET.
    if (method == QLatin1String("GET"))
        return Reply::json(200, SampleJson::securityJson(me));
    if (method != QLatin1String("POST"))
        return Reply::methodNotAllowed();
    std::optional<SamplePayload> payload = SamplePayload::from(body);
    if (route == QLatin1String("setup") || route == QLatin1String("disable")) {
        const bool enable = route == QLatin1String("setup");
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> password = payload->text(QStringLiteral("password"));
        // The value is not used; reading it makes a language of the wrong type mark the payload as
        // bad, which the next test rejects.
        payload->text(QStringLiteral("language"));
        if (payload->bad() || !password)
            return Reply::invalidInput(QStringLiteral("password is required."));
        // The password is tested before the state, so a wrong one gets the same answer whether
        // two-step verification is on or off.
        if (!me.checkPassword(*password))
            return Reply::invalidCredentials();
        if (enable && me.twoFactor)
            return Reply::error(409, QStringLiteral("already_enabled"),
                                QStringLiteral("Two-step verification is already on."));
        if (!enable && !me.twoFactor)
            return Reply::error(409, QStringLiteral("already_disabled"),
                                QStringLiteral("Two-step verification is already off."));
        // Only turning it on needs a verified address; turning it off skips this test.
        if (enable && (me.email.isEmpty() || !me.emailVerified))
            return Reply::error(400, QStringLiteral("email_verification_required"),
                                QStringLiteral("A verified e-mail address is needed."));
        return m_signIn.issueChallenge(me, enable ? ChallengeKind::EnableTwoStep
                                                  : ChallengeKind::DisableTwoStep);
    }
    if (route == QLatin1String("confirm")) {
        if (!payload)
            return Reply::notAJsonObject();
        const std::optional<QString> challengeId = payload->text(QStringLiteral("challengeId"));
        const std::optional<QString> code = payload->text(QStringLiteral("code"));
        if (payload->bad() || !challengeId || !code)
            return Reply::invalidInput(QStringLiteral("challengeId and code are required."));
        // Only the account that asked for the change may confirm it.
        const auto pending = m_data.challenges.constFind(*challengeId);
        // Runs before takeChallenge(), so a request from another account never reaches the
        // challenge. An unknown id passes through and is left for takeChallenge() to answer.
        if (pending != m_data.challenges.cend() && pending->accountId != me.id)
            return Reply::challengeExpired();
        Reply failure;
        const std::optional<Challenge> challenge = m_signIn.takeChallenge(
            *challengeId, *code, {ChallengeKind::EnableTwoStep, ChallengeKind::DisableTwoStep},
            failure);
        if (!challenge)
            return failure;
        // The kind recorded in the challenge decides the new value, which is how one route
        // completes both changes: EnableTwoStep gives true, DisableTwoStep false.
        me.twoFactor = challenge->kind == ChallengeKind::EnableTwoStep;
        return Reply::json(200, SampleJson::securityJson(me));
    }
    return Reply::notFound(QStringLiteral("Unknown route."));
}
