#include "UserRules.h"

#include "AppLocalizer.h"
#include "QuotaLimit.h"
#include "StrictInteger.h"

namespace UserRules {

QString roleBadgeWord(const QString& role) {
    return role == u"admin" ? QStringLiteral("Administrator") : QStringLiteral("User");
}

QString keyUsageText(const AdminUser& user) {
    return QString::number(user.used_keys) + u'/' + QuotaLimit::text(user.max_keys) + u' ' +
           AppLocalizer::localized("Keys");
}

QString quotaText(const AdminUser& user) {
    const QString separator = QStringLiteral(" · ");
    return QString::number(user.used_packages) + u' ' + AppLocalizer::localized("Packages") +
           separator + QString::number(user.used_keys) + u' ' + AppLocalizer::localized("Keys") +
           separator + QString::number(user.used_devices) + u' ' +
           AppLocalizer::localized("Devices");
}

bool canCreate(const QString& username, const QString& password) {
    return !username.trimmed().isEmpty() && !password.isEmpty();
}

QString toggledRole(const QString& role) {
    return role == u"admin" ? QStringLiteral("user") : QStringLiteral("admin");
}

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
    return QString::number(std::max<qint64>(0, storedLimit));
}

bool isProtected(const AdminUser& user) {
    return user.username == QLatin1String(protectedUsername);
}

} // namespace UserRules
