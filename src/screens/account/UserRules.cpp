/*
 * Turns account fields and typed input into the texts and decisions used by the users list, the
 * creation form and the editor. The functions keep no state, but the two usage texts also depend
 * on the app language, which is read anew on each call. roleBadgeWord() and toggledRole() both
 * test for exactly "admin", so they agree on who counts as an administrator.
 */
#include "UserRules.h"

#include "AppLocalizer.h"
#include "NumberDisplay.h"
#include "QuotaLimit.h"
#include "StrictInteger.h"

namespace UserRules {

QString roleBadgeWord(const QString& role) {
    return role == u"admin" ? QStringLiteral("Administrator") : QStringLiteral("User");
}

QString keyUsageText(const AdminUser& user) {
    const AppLanguage language = AppLanguage::current();
    // The used count is formatted first and goes in last: localizedCount fills %n with the limit,
    // then arg() fills %1, so 3 of 10 gives "3/10 Keys".
    const QString used = NumberDisplay::format(user.used_keys, language);
    // The limit chooses the plural form; no limit reads as many.
    if (const std::optional<qint64> limit = QuotaLimit::of(user.max_keys))
        return AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%1/%n Keys"),
                                            *limit, language)
            .arg(used);
    return AppLocalizer::localized("%1/∞ Keys", language).arg(used);
}

QString quotaText(const AdminUser& user) {
    const AppLanguage language = AppLanguage::current();
    const QString separator = QStringLiteral(" · ");
    // Three separate lookups, because each count needs its own plural form and a string has one
    // %n.
    return AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Packages"),
                                        user.used_packages, language) +
           separator +
           AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Keys"),
                                        user.used_keys, language) +
           separator +
           AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Devices"),
                                        user.used_devices, language);
}

// Trimming serves the test alone: a name of blanks fails, a password of blanks passes.
bool canCreate(const QString& username, const QString& password) {
    return !username.trimmed().isEmpty() && !password.isEmpty();
}

QString toggledRole(const QString& role) {
    return role == u"admin" ? QStringLiteral("user") : QStringLiteral("admin");
}

// "SUPER admin" is first lowered to "super admin", then becomes "Super Admin". Whitespace alone
// starts a new word, so "co-admin" gives "Co-admin".
QString capitalized(const QString& role) {
    QString result = role.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

std::optional<qint64> parseLimit(const QString& text, qint64 maximum) {
    if (text.trimmed().isEmpty())
        return 0;
    return StrictInteger::parse(text, 0, maximum);
}

QString limitFieldText(qint64 storedLimit) {
    // A stored -1 becomes "0". The explicit qint64 is needed because the literal 0 is an int.
    return QString::number(std::max<qint64>(0, storedLimit));
}

bool isProtected(const AdminUser& user) {
    return user.username == QLatin1String(protectedUsername);
}

} // namespace UserRules
