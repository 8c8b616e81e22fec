/*
 * Takes the user's input for an account step, copies what the request needs out of the store, and
 * hands over two callables: one starts the client's request, the other writes the answer into the
 * store. Some steps come in pairs joined by a stored challenge: a sign-in or registration can
 * leave one in m_authChallenge, whose id submitAuthCode sends back, and beginSecurityChange leaves
 * one in m_securityChallenge for confirmSecurityChange. A completed sign-in ends in
 * applyLoginResult, which must store the token before it loads the data. The store may be
 * destroyed during a wait, so code that touches members afterwards checks a QPointer first.
 */
#include "AppState.h"

#include "AppLocalizer.h"
#include "Attempt.h"

#include <QPointer>

#include <type_traits>

// The store's account steps: sign-in, registration, e-mail codes and two-step verification, each
// run through runAccountStep. The loaded lists and the actions on them live in AppState.cpp.

// --- Sign-in, registration and e-mail codes --------------------------------------------------

namespace {

// A completed sign-in must carry a token; an empty one would leave the user signed out with no
// word, so it counts as an unusable answer.
QCoro::Task<LoginResult> usableLogin(QCoro::Task<LoginResult> login) {
    LoginResult result = co_await std::move(login);
    // The sign-in test comes first because the answer may be a challenge instead. The throw is
    // caught by attempt(), so it is reported like a failed request.
    if (result.isSignedIn() && result.loginResponse().token.isEmpty())
        throw APIError(APIClientError::invalidResponse);
    co_return result;
}

} // namespace

template <typename MakeRequest, typename Apply>
QCoro::Task<> AppState::runAccountStep(AccountStep step, MakeRequest makeRequest, Apply apply) {
    const bool twoStep = step == AccountStep::twoStep;
    void (AppState::*const setBusy)(bool) =
        twoStep ? &AppState::setIsSecurityLoading : &AppState::setIsLoading;
    QPointer<AppState> self(this);
    (this->*setBusy)(true);
    // One copy serves both as the input of the request and as the yardstick for its answer, since
    // m_session may change during the wait.
    const SessionState session = m_session;
    // A sign-in step is made without a session, so its failure never signs anyone out.
    const QString requestToken = twoStep ? session.bearerToken : QString();
    using Result = typename std::invoke_result_t<MakeRequest&, const SessionState&>::value_type;
    QCoro::Task<Result> request = makeRequest(session);
    // A thrown error comes back as a value here, so a failed request still reaches the line that
    // lowers the flag.
    Attempt<Result> outcome = co_await attempt(std::move(request));
    if (!self)
        co_return;
    // An answer is dropped silently when the token has changed: if a two-step request started with
    // token A and the session now holds B, neither branch runs, but the flag is still lowered.
    if (outcome.error) {
        handleError(outcome.error, requestToken);
    } else if (!twoStep || m_session.bearerToken == session.bearerToken) {
        const auto applyAnswer = [&] {
            if constexpr (std::is_void_v<Result>)
                return apply();
            else
                return apply(*std::move(outcome.value));
        };
        // When apply returns a task, as it does for applyLoginResult, the flag is lowered only
        // after that task, including its loadAll(), has ended.
        if constexpr (std::is_void_v<decltype(applyAnswer())>) {
            applyAnswer();
        } else {
            QCoro::Task<> applying = applyAnswer();
            co_await std::move(applying);
            if (!self)
                co_return;
        }
    }
    (this->*setBusy)(false);
}

QCoro::Task<> AppState::authenticate() {
    // Only the user name is trimmed; spaces in a password count, so it is sent as typed.
    const QString username = m_session.username.trimmed();
    const QString password = m_session.password;
    if (username.isEmpty() || password.isEmpty()) {
        setErrorMessage(AppLocalizer::localized("Bạn cần nhập username và password."));
        co_return;
    }
    auto makeRequest = [this, username, password](const SessionState&) {
        return usableLogin(m_apiClient.login(username, password));
    };
    auto apply = [this](LoginResult result) {
        // Runs for a challenge as well as for a completed sign-in. A failed request never gets
        // here, so this step then leaves the typed password in place.
        setPassword(QString());
        return applyLoginResult(std::move(result));
    };
    co_await runAccountStep(AccountStep::signIn, std::move(makeRequest), std::move(apply));
}

QCoro::Task<> AppState::applyLoginResult(LoginResult result) {
    setErrorMessage(std::nullopt);
    // A challenge leaves the session without a new token; the sign-in goes on in submitAuthCode.
    if (result.isChallenge()) {
        setAuthChallenge(result.challenge());
        co_return;
    }
    const LoginResponse& response = result.loginResponse();
    setAuthChallenge(std::nullopt);
    // Name, token and role are changed in a copy and set together, so the session never holds a
    // new token with the old role.
    SessionState session = m_session;
    session.username = response.username;
    session.bearerToken = response.token;
    session.role = response.role;
    session.password.clear();
    setSession(session);
    persistSession();
    QPointer<AppState> self(this);
    // The session is already set and saved, so a failed load does not undo the sign-in; it only
    // withholds the success text.
    const bool loaded = co_await loadAll();
    if (self && loaded)
        setSuccessMessage(AppLocalizer::localized("Đăng nhập thành công."));
}

QCoro::Task<> AppState::registerAccount(RegistrationForm form) {
    const QString password = form.password;
    if (password != form.confirmation) {
        setErrorMessage(AppLocalizer::localized("Mật khẩu nhập lại không khớp."));
        co_return;
    }
    // The limits count UTF-8 bytes, not characters: "ậ" takes 3 bytes, so 4 of them (12 bytes)
    // pass and 25 of them (75 bytes) are refused.
    const qsizetype bytes = password.toUtf8().size();
    if (bytes < 12 || bytes > 72) {
        setErrorMessage(AppLocalizer::localized("Mật khẩu cần dài từ 12 đến 72 byte."));
        co_return;
    }
    // Trimmed before the lambda copies the form, so the request and the session get the same user
    // name.
    form.username = form.username.trimmed();
    form.email = form.email.trimmed();
    const QString trimmedUsername = form.username;
    auto makeRequest = [this, form](const SessionState&) {
        return m_apiClient.registerAccount(form);
    };
    // Registration brings no token: the user name stays for the later sign-in, and the challenge
    // waits for the e-mailed code.
    auto apply = [this, trimmedUsername](AccountChallenge challenge) {
        setAuthChallenge(challenge);
        SessionState session = m_session;
        session.username = trimmedUsername;
        session.password.clear();
        setSession(session);
        setErrorMessage(std::nullopt);
    };
    co_await runAccountStep(AccountStep::signIn, std::move(makeRequest), std::move(apply));
}

QCoro::Task<> AppState::submitAuthCode(QString code) {
    if (!m_authChallenge)
        co_return;
    // Copied because m_authChallenge may be replaced or cleared while the request runs.
    const AccountChallenge challenge = *m_authChallenge;
    const QString challengeId = challenge.challengeId;
    const QString trimmedCode = code.trimmed();
    // The same code entry serves two challenges: this one finishes a sign-in and yields a token,
    // the other only confirms the e-mail address.
    if (challenge.twoFactorRequired) {
        auto makeRequest = [this, challengeId, trimmedCode](const SessionState&) {
            return usableLogin(m_apiClient.completeLogin(challengeId, trimmedCode));
        };
        auto apply = [this](LoginResult result) { return applyLoginResult(std::move(result)); };
        co_await runAccountStep(AccountStep::signIn, std::move(makeRequest), std::move(apply));
        co_return;
    }
    auto makeRequest = [this, challengeId, trimmedCode](const SessionState&) {
        return m_apiClient.verifyEmail(challengeId, trimmedCode);
    };
    auto apply = [this] {
        setAuthChallenge(std::nullopt);
        setErrorMessage(std::nullopt);
        setSuccessMessage(AppLocalizer::localized("Email đã được xác thực. Bạn có thể đăng nhập."));
    };
    co_await runAccountStep(AccountStep::signIn, std::move(makeRequest), std::move(apply));
}

QCoro::Task<> AppState::resendVerification() {
    if (!m_authChallenge || m_authChallenge->twoFactorRequired)
        co_return;
    const QString challengeId = m_authChallenge->challengeId;
    auto makeRequest = [this, challengeId](const SessionState&) {
        return m_apiClient.resendVerification(challengeId);
    };
    // The new challenge replaces the old one, so the next submitAuthCode sends the id from this
    // answer.
    auto apply = [this](AccountChallenge challenge) {
        setAuthChallenge(challenge);
        setErrorMessage(std::nullopt);
    };
    co_await runAccountStep(AccountStep::signIn, std::move(makeRequest), std::move(apply));
}

void AppState::cancelAuthentication() {
    setAuthChallenge(std::nullopt);
    setPassword(QString());
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
}

// --- Two-step verification -------------------------------------------------------------------

QCoro::Task<> AppState::loadSecurity() {
    if (m_session.bearerToken.isEmpty())
        co_return;
    auto makeRequest = [this](const SessionState& session) {
        // Uses the session passed in, not m_session, so the request carries the very token its
        // answer is checked against.
        return m_apiClient.fetchSecurity(session);
    };
    auto apply = [this](AccountSecurity security) {
        setSecurity(security);
        setErrorMessage(std::nullopt);
    };
    co_await runAccountStep(AccountStep::twoStep, std::move(makeRequest), std::move(apply));
}

QCoro::Task<> AppState::beginSecurityChange(bool enabled, QString password) {
    if (password.isEmpty()) {
        setErrorMessage(AppLocalizer::localized("Nhập mật khẩu hiện tại để tiếp tục."));
        co_return;
    }
    auto makeRequest = [this, enabled, password](const SessionState& session) {
        return m_apiClient.beginSecurityChange(session, enabled, password);
    };
    // Nothing is switched yet: m_security keeps its value until confirmSecurityChange succeeds.
    auto apply = [this](AccountChallenge challenge) {
        setSecurityChallenge(challenge);
        setErrorMessage(std::nullopt);
    };
    co_await runAccountStep(AccountStep::twoStep, std::move(makeRequest), std::move(apply));
}

QCoro::Task<> AppState::confirmSecurityChange(QString code) {
    if (!m_securityChallenge)
        co_return;
    const QString challengeId = m_securityChallenge->challengeId;
    const QString trimmedCode = code.trimmed();
    auto makeRequest = [this, challengeId, trimmedCode](const SessionState& session) {
        return m_apiClient.confirmSecurityChange(session, challengeId, trimmedCode);
    };
    // Runs only on success, so a refused code does not clear the challenge here. The answer holds
    // the new state, which saves a call to loadSecurity().
    auto apply = [this](AccountSecurity security) {
        setSecurity(security);
        setSecurityChallenge(std::nullopt);
        setErrorMessage(std::nullopt);
        setSuccessMessage(AppLocalizer::localized("Đã cập nhật xác minh hai bước."));
    };
    co_await runAccountStep(AccountStep::twoStep, std::move(makeRequest), std::move(apply));
}
