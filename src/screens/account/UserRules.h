#pragma once

#include "AdminUser.h"

#include <QString>
#include <optional>

// What the users screen and its quota editor derive from an account, as plain functions.
namespace UserRules {

// The status word of the row's badge: "Administrator" for the role "admin" exactly, else "User".
QString roleBadgeWord(const QString& role);
// The row's key usage, e.g. "3/10 Keys" or "0/∞ Keys" (any limit of 0 or less is unlimited).
QString keyUsageText(const AdminUser& user);
// The editor's usage line: "2 Packages · 14 Keys · 9 Devices".
QString quotaText(const AdminUser& user);

// The create button is enabled while the trimmed user name and the untrimmed password are both
// non-empty.
bool canCreate(const QString& username, const QString& password);

// The editor's role toggle: "admin" becomes "user", anything else "admin".
QString toggledRole(const QString& role);
// A role as words: each word's first letter upper case, the rest lower case ("admin" → "Admin").
QString capitalized(const QString& role);

// The creation form's limits run from 0 (no limit) to this.
inline constexpr qint64 maximumLimit = 10000;
// A limit typed into the editor: blank means 0 (no limit); otherwise a whole number from 0 to
// `maximum`, with blanks around it allowed. Anything else is refused (no value): a typo must
// never become "no limit".
std::optional<qint64> parseLimit(const QString& text, qint64 maximum = maximumLimit);
// The editor's field text for a stored limit; a stored limit below 0 also means none and is
// written as 0, so saving the untouched field keeps it unlimited.
QString limitFieldText(qint64 storedLimit);

// The special account that keeps only its role toggle in the editor (compared exactly).
inline constexpr char protectedUsername[] = "VeskNoMap";
bool isProtected(const AdminUser& user);

} // namespace UserRules
