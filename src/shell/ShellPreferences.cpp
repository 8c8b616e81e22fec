#include "ShellPreferences.h"

#include <QSettings>

namespace ShellPreferences {

QString languageRaw() {
    return QSettings()
        .value(QLatin1String(AppLanguage::settingsKey), QStringLiteral("system"))
        .toString();
}

QString appearanceRaw() {
    return QSettings().value(QLatin1String(appearanceKey), QStringLiteral("system")).toString();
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
    if (language == AppLanguage::system)
        language = AppLanguage::systemResolved();
    return language.rawValue();
}

std::optional<ColorScheme> preferredColorScheme(const QString& appearanceRaw) {
    if (appearanceRaw == u"light")
        return ColorScheme::light;
    if (appearanceRaw == u"dark")
        return ColorScheme::dark;
    return std::nullopt;
}

} // namespace ShellPreferences
