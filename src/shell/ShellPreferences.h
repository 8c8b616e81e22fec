#pragma once

#include "AppLanguage.h"

#include <QString>

// The two stored preferences as the shell reads and writes them: raw values under
// "Pelmar.language" and "Pelmar.appearance", "system" when absent. The language is read once and
// kept (every text looks it up); whoever writes it otherwise than through setLanguageRaw() calls
// AppLanguage::reloadStoredPreference() afterwards.
namespace ShellPreferences {

QString languageRaw();
QString appearanceRaw();

// Writes a preference and tells every open view, which takes it up at once.
void setLanguageRaw(const QString& raw);
void setAppearanceRaw(const QString& raw);

// The language a view looks its texts up in: "vi" and "en" name a language, any other value
// means the system language.
AppLanguage viewLanguage(const QString& languageRaw);
inline AppLanguage viewLanguage() {
    return viewLanguage(languageRaw());
}

// The locale of the window: "vi" or "en", the system entry and unknown values resolved from the
// system's preferred languages.
QString localeCode(const QString& languageRaw);

} // namespace ShellPreferences
