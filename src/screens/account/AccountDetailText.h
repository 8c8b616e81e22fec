#pragma once

#include <QString>

// The texts the account screen derives from the account, as plain functions.
namespace AccountDetailText {

// The full name trimmed; when that is empty, the user name (the account's, or the session's
// while no account is loaded).
QString displayName(const QString& fullName, const QString& username);

// The role as the badge names it: exactly "admin" is "Administrator"; any other role is
// capitalised word by word ("user" gives "User"). The result is a fixed text the badge looks up.
QString roleText(const QString& role);

// "used/max" for a limit of 1 or more; "used/∞" when there is no limit (0 or less).
QString quotaText(qint64 used, qint64 max);

// The service's date text as sent, or "—" when it is blank.
QString prettyDate(const QString& serverDate);

// Each word (between spaces, tabs or line ends) with its first character in upper case and the
// rest in lower case.
QString capitalized(const QString& text);

} // namespace AccountDetailText
