/*
 * Decides whether the sign-in form is filled in; the e-mail and the repeated password count only
 * while registering.
 */
#include "LoginRules.h"

namespace LoginRules {

bool isFormReady(bool registering, const QString& username, const QString& password,
                 const QString& email, const QString& passwordConfirmation) {
    if (username.isEmpty() || password.isEmpty())
        return false;
    return !registering || (!email.isEmpty() && !passwordConfirmation.isEmpty());
}

} // namespace LoginRules
