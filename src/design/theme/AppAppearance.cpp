/*
 * Converts the appearance preference to and from its stored text and reads it from the settings.
 */
#include "AppAppearance.h"

#include <QSettings>

std::optional<AppAppearance> AppAppearance::fromRawValue(const QString& raw) {
    if (raw == u"system")
        return AppAppearance(system);
    if (raw == u"light")
        return AppAppearance(light);
    if (raw == u"dark")
        return AppAppearance(dark);
    return std::nullopt;
}

QString AppAppearance::rawValue() const {
    switch (m_value) {
    case light:
        return QStringLiteral("light");
    case dark:
        return QStringLiteral("dark");
    // Shares the final return, which also covers a value outside the enum.
    case system:
        break;
    }
    return QStringLiteral("system");
}

AppAppearance AppAppearance::current() {
    const QString stored = QSettings().value(QLatin1String(settingsKey)).toString();
    // A missing key reads as an empty string, which matches no name.
    return fromRawValue(stored).value_or(system);
}
