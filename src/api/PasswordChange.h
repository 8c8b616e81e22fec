#pragma once

#include <QString>

// The own account's password change as the account screen sends it: the texts exactly as typed.
struct PasswordChange {
    QString currentPassword;
    QString newPassword;
    QString retypePassword;
};
