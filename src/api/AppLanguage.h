#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The interface language preference ("Pelmar.language"): follow the system, Vietnamese or English.
class AppLanguage {
public:
    enum Value { system, vi, en };

    constexpr AppLanguage(Value value = system)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Exact, case-sensitive match of "system", "vi" or "en".
    static std::optional<AppLanguage> fromRawValue(const QString& raw);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    static QList<AppLanguage> allCases() { return {system, vi, en}; }

    // "Tiếng Việt" and "English" are always shown in their own language; only the system entry
    // is looked up.
    QString title() const;

    // vi or en, from the first of the system's preferred languages.
    static AppLanguage systemResolved();
    // vi or en, from the stored preference. The preference is read once and kept; whoever
    // writes it calls reloadStoredPreference() afterwards (the preference notifier does), and
    // the very next call reads it again.
    static AppLanguage current();
    static void reloadStoredPreference();

    static constexpr char settingsKey[] = "Pelmar.language";

    // Tests replace the system's preferred languages; std::nullopt restores the real list.
    static void setPreferredLanguagesOverride(std::optional<QStringList> languages);
    static QStringList preferredLanguages();

private:
    Value m_value;
};

inline size_t qHash(AppLanguage language, size_t seed = 0) {
    return qHash(language.rawValue(), seed);
}
