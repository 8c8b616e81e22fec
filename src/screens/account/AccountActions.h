#pragma once

#include "AvatarUploadForm.h"
#include "PasswordChange.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

// Everything the account screen (its summary card, editor card and two-step panel) asks of the
// store, bound by the shell. The screen reads the store but never changes it itself.
struct AccountActions {
    std::function<QCoro::Task<bool>(QString email, QString fullName)> updateAccount;
    std::function<QCoro::Task<bool>(PasswordChange change)> changePassword;
    std::function<QCoro::Task<bool>(AvatarUploadForm form)> uploadAvatar;
    std::function<void()> logout;
    // Shows a message of the screen's own (a refused picture file) as the window's error.
    std::function<void(QString message)> reportError;

    // The two-step panel: loading the state, asking for a code with the password, confirming
    // with the code, and dropping a pending switch.
    std::function<QCoro::Task<>()> loadSecurity;
    std::function<QCoro::Task<>(bool enabled, QString password)> beginSecurityChange;
    std::function<QCoro::Task<>(QString code)> confirmSecurityChange;
    std::function<void()> dropSecurityChallenge;
};
