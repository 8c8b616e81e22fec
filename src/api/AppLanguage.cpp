#include "AppLanguage.h"

#include "AppLocalizer.h"

#include <QLocale>
#include <QSettings>

namespace {
std::optional<QStringList>& preferredOverride() {
    static std::optional<QStringList> languages;
    return languages;
}
} // namespace

std::optional<AppLanguage> AppLanguage::fromRawValue(const QString& raw) {
    if (raw == u"system")
        return AppLanguage(system);
    if (raw == u"vi")
        return AppLanguage(vi);
    if (raw == u"en")
        return AppLanguage(en);
    return std::nullopt;
}

QString AppLanguage::rawValue() const {
    switch (m_value) {
    case vi:
        return QStringLiteral("vi");
    case en:
        return QStringLiteral("en");
    case system:
        break;
    }
    return QStringLiteral("system");
}

QString AppLanguage::title() const {
    switch (m_value) {
    case vi:
        return QStringLiteral("Tiếng Việt");
    case en:
        return QStringLiteral("English");
    case system:
        break;
    }
    return AppLocalizer::localized("Theo hệ thống", current());
}

void AppLanguage::setPreferredLanguagesOverride(std::optional<QStringList> languages) {
    preferredOverride() = std::move(languages);
}

QStringList AppLanguage::preferredLanguages() {
    if (preferredOverride())
        return *preferredOverride();
    return QLocale::system().uiLanguages();
}

AppLanguage AppLanguage::systemResolved() {
    const QStringList languages = preferredLanguages();
    if (languages.isEmpty())
        return en;
    return languages.first().toLower().startsWith(u"vi") ? vi : en;
}

AppLanguage AppLanguage::current() {
    const QString stored = QSettings().value(QLatin1String(settingsKey)).toString();
    if (stored == u"vi")
        return vi;
    if (stored == u"en")
        return en;
    return systemResolved();
}
