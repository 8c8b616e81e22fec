#pragma once

#include <QString>

// The values of the sign-in screen's registration form, exactly as typed: the store checks and
// trims them.
struct RegistrationForm {
    QString username;
    QString email;
    QString password;
    QString confirmation;
};
