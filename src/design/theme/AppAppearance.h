#pragma once

#include <QList>
#include <QString>
#include <optional>

// The appearance preference ("Pelmar.appearance"): follow the desktop, or force light or dark.
class AppAppearance {
public:
    enum Value { system, light, dark };

    constexpr AppAppearance(Value value = system)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Exact, case-sensitive match of "system", "light" or "dark".
    static std::optional<AppAppearance> fromRawValue(const QString& raw);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    static QList<AppAppearance> allCases() { return {system, light, dark}; }

    // The stored preference, read anew on every call; unknown or missing text gives system.
    static AppAppearance current();

    static constexpr char settingsKey[] = "Pelmar.appearance";

private:
    Value m_value;
};

inline size_t qHash(AppAppearance appearance, size_t seed = 0) {
    return qHash(appearance.rawValue(), seed);
}
