#pragma once

#include "AccountChallenge.h"
#include "LoginResponse.h"

#include <QJsonValue>
#include <variant>

// The outcome of a sign-in step: signed in, or an e-mail code to confirm first.
class LoginResult {
public:
    enum class Case { signedIn, challenge };

    LoginResult(LoginResponse response)
        : m_value(std::move(response)) {}
    LoginResult(AccountChallenge challenge)
        : m_value(std::move(challenge)) {}

    Case kind() const { return m_value.index() == 0 ? Case::signedIn : Case::challenge; }
    bool isSignedIn() const { return kind() == Case::signedIn; }
    bool isChallenge() const { return kind() == Case::challenge; }

    // Only for the case that holds; the other throws std::bad_variant_access.
    const LoginResponse& loginResponse() const { return std::get<LoginResponse>(m_value); }
    const AccountChallenge& challenge() const { return std::get<AccountChallenge>(m_value); }

    // A challenge when "twoFactorRequired" or else "verificationRequired" is true, otherwise a
    // completed sign-in, both read from the same object. When the chosen record fails to
    // decode the result fails; the other case is not tried.
    static LoginResult fromJson(const QJsonValue& value);

private:
    std::variant<LoginResponse, AccountChallenge> m_value;
};
