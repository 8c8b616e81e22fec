#pragma once

#include "CompactText.h"
#include "SharedText.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// A licence key of a package.
struct LicenseKey {
    // Static keys carry a fixed expiry date, dynamic keys a number of days. In JSON and as
    // identity the raw texts "static" and "dynamic".
    class KeyType {
    public:
        // Capitalised because "static" is a C++ keyword.
        enum Value { Static, Dynamic };

        constexpr KeyType(Value value = Static)
            : m_value(value) {}
        constexpr operator Value() const { return m_value; }

        // Exact, case-sensitive match of "static" or "dynamic".
        static std::optional<KeyType> fromRawValue(QStringView raw);
        QString rawValue() const;
        QString id() const { return rawValue(); }
        static QList<KeyType> allCases() { return {Static, Dynamic}; }

    private:
        Value m_value;
    };

    qint64 id = 0;
    KeyCodeText code;
    qint64 packageID = 0;
    SharedText packageName;
    KeyType type;
    qint64 maxDevices = 0;
    qint64 activeDevices = 0;
    bool isLocked = false;
    std::optional<QDateTime> expiresAt;

    // Strict: every member but "expiresAt" required with its JSON type; "expiresAt" absent or
    // null means no expiry, otherwise it must be an ISO-8601 date text.
    static LicenseKey fromJson(const QJsonValue& value);

    friend bool operator==(const LicenseKey&, const LicenseKey&) = default;
};

inline size_t qHash(LicenseKey::KeyType type, size_t seed = 0) {
    return qHash(type.rawValue(), seed);
}

inline size_t qHash(const LicenseKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.id, key.code, key.packageID, key.packageName, key.type,
                      key.maxDevices, key.activeDevices, key.isLocked, key.expiresAt.has_value(),
                      key.expiresAt.value_or(QDateTime()));
}

// Moved with memcpy when a list grows: a list of 100,000 grows in place, not element by element.
Q_DECLARE_TYPEINFO(LicenseKey, Q_RELOCATABLE_TYPE);
