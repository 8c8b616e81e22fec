#pragma once

#include <QString>

// The console's session: who is signed in, with which bearer token and role. The password is
// held only while the sign-in form is being filled in. Signed in exactly when the token is not
// empty. The client reads only the bearer token.
struct SessionState {
    QString username;
    QString password;
    QString bearerToken;
    QString role = QStringLiteral("user");

    bool isSignedIn() const { return !bearerToken.isEmpty(); }

    friend bool operator==(const SessionState&, const SessionState&) = default;
};
