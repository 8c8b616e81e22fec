// Sign-in, registration, e-mail code and two-step verification requests.

#include "APIClient.h"

#include "AccountPayloads.h"
#include "AppLanguage.h"

namespace {
// Relative to the admin base URL. Both sign-in steps post here with the same arguments, so only
// the payload tells a password sign-in from a code confirmation.
const QString loginPath = QStringLiteral("login.php");
const QString securityPath = QStringLiteral("security.php");
} // namespace

QCoro::Task<LoginResult> APIClient::login(QString username, QString password) const {
    // The language goes out as it is when the call starts.
    const QString language = AppLanguage::current().rawValue();
    // This is a plain function, not a coroutine: it hands over the task of request(), whose own
    // parameters hold the texts, so nothing refers to these locals after the return. The empty
    // session suffices because the last argument, false, asks for no authorization.
    return request<LoginResult>(
        SessionState{}, loginPath, "POST",
        std::optional(LoginPayload{std::move(username), std::move(password), language}), false);
}

QCoro::Task<LoginResult> APIClient::completeLogin(QString challengeId, QString code) const {
    return request<LoginResult>(SessionState{}, loginPath, "POST",
                                std::optional(CodePayload{std::move(challengeId), std::move(code)}),
                                false);
}

QCoro::Task<AccountChallenge> APIClient::registerAccount(RegistrationForm form) const {
    const QString language = AppLanguage::current().rawValue();
    // The trailing false, true mean no authorization and appRoute, which makes "register" a route
    // name rather than a path under the admin base.
    return request<AccountChallenge>(
        SessionState{}, QStringLiteral("register"), "POST",
        std::optional(RegisterPayload{std::move(form.username), std::move(form.email),
                                      std::move(form.password), language}),
        false, true);
}

QCoro::Task<void> APIClient::verifyEmail(QString challengeId, QString code) const {
    // Started in a statement of its own: GCC 12 frees temporaries of a co_await expression too
    // early, and the payload's texts were then released while the request still held them.
    QCoro::Task<EmptyResponse> sent = request<EmptyResponse>(
        SessionState{}, QStringLiteral("verify-email"), "POST",
        std::optional(CodePayload{std::move(challengeId), std::move(code)}), false, true);
    // Awaiting turns the EmptyResponse task into a void one, and an APIError from the request is
    // rethrown here to the caller.
    co_await std::move(sent);
}

QCoro::Task<AccountChallenge> APIClient::resendVerification(QString challengeId) const {
    return request<AccountChallenge>(SessionState{}, QStringLiteral("resend-verification"), "POST",
                                     std::optional(ChallengePayload{std::move(challengeId)}), false,
                                     true);
}

QCoro::Task<AccountSecurity> APIClient::fetchSecurity(SessionState session) const {
    return request<AccountSecurity>(std::move(session), securityPath, "GET", true);
}

QCoro::Task<AccountChallenge> APIClient::beginSecurityChange(SessionState session, bool enabled,
                                                             QString password) const {
    const QString language = AppLanguage::current().rawValue();
    // `enabled` changes nothing but the "route" query item: true posts with route "setup", false
    // with "disable", and the body is the same. appRoute stays false because `route` applies to
    // admin calls only.
    return request<AccountChallenge>(std::move(session), securityPath, "POST",
                                     std::optional(SecurityPayload{std::move(password), language}),
                                     true, false,
                                     enabled ? QStringLiteral("setup") : QStringLiteral("disable"));
}

QCoro::Task<AccountSecurity>
APIClient::confirmSecurityChange(SessionState session, QString challengeId, QString code) const {
    // One route confirms both directions: the request does not say whether verification is being
    // switched on or off, so the challenge id from beginSecurityChange() must be passed on
    // unchanged.
    return request<AccountSecurity>(
        std::move(session), securityPath, "POST",
        std::optional(CodePayload{std::move(challengeId), std::move(code)}), true, false,
        QStringLiteral("confirm"));
}
