#pragma once

#include "CodeRules.h"

#include <QString>

// The sign-in screen's readiness rules. Texts are tested as typed: a field of spaces counts as
// filled, and the store applies its own checks on submit.
namespace LoginRules {

bool isFormReady(bool registering, const QString& username, const QString& password,
                 const QString& email, const QString& passwordConfirmation);

// Exactly six characters, untrimmed; digits are not required.
inline bool isCodeReady(const QString& code) {
    return CodeRules::isCodeReady(code);
}

// Opacity of a primary button: full when its input is ready, dimmed otherwise, whatever the
// loading state.
inline double primaryButtonOpacity(bool ready) {
    return ready ? 1.0 : 0.55;
}

} // namespace LoginRules
