#pragma once

#include "AppLanguage.h"

#include <QString>
#include <optional>

// The two stored preferences as the shell reads them: raw values under "Pelmar.language" and
// "Pelmar.appearance", "system" when absent.
namespace ShellPreferences {

inline constexpr char appearanceKey[] = "Pelmar.appearance";

QString languageRaw();
QString appearanceRaw();

// The language a view looks its texts up in: "vi" and "en" name a language, any other value
// means the system language.
AppLanguage viewLanguage(const QString& languageRaw);
inline AppLanguage viewLanguage() {
    return viewLanguage(languageRaw());
}

// The locale of the window: "vi" or "en", the system entry and unknown values resolved from the
// system's preferred languages.
QString localeCode(const QString& languageRaw);

enum class ColorScheme { light, dark };
// "light" and "dark" force a scheme; anything else follows the system.
std::optional<ColorScheme> preferredColorScheme(const QString& appearanceRaw);

} // namespace ShellPreferences
