/*
 * Maps stored raw strings to the values the shell uses: a raw language becomes an AppLanguage, and
 * that a locale code. Both setters store before they notify, because a listener may read the
 * preference back while it is being told.
 */
#include "ShellPreferences.h"

#include "AppAppearance.h"
#include "PreferenceNotifier.h"
#include "StoredLanguage.h"

#include <QSettings>

namespace ShellPreferences {

QString languageRaw() {
    return StoredLanguage::rawValue();
}

QString appearanceRaw() {
    return QSettings()
        .value(QLatin1String(AppAppearance::settingsKey), QStringLiteral("system"))
        .toString();
}

void setLanguageRaw(const QString& raw) {
    QSettings().setValue(QLatin1String(AppLanguage::settingsKey), raw);
    PreferenceNotifier::instance()->notifyLanguageChanged();
}

void setAppearanceRaw(const QString& raw) {
    QSettings().setValue(QLatin1String(AppAppearance::settingsKey), raw);
    PreferenceNotifier::instance()->notifyAppearanceChanged();
}

AppLanguage viewLanguage(const QString& languageRaw) {
    if (languageRaw == u"vi")
        return AppLanguage::vi;
    if (languageRaw == u"en")
        return AppLanguage::en;
    return AppLanguage::system;
}

QString localeCode(const QString& languageRaw) {
    AppLanguage language = viewLanguage(languageRaw);
    // "system" names no locale, so it is resolved first: "fr" comes out of viewLanguage() as
    // system and ends as systemResolved()'s choice.
    if (language == AppLanguage::system)
        language = AppLanguage::systemResolved();
    return language.rawValue();
}

} // namespace ShellPreferences
