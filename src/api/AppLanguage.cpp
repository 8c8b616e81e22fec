#include "AppLanguage.h"

#include "AppLocalizer.h"
#include "StoredLanguage.h"

#include <QLocale>
#include <QMutex>
#include <QSettings>

#include <atomic>

namespace {
std::optional<QStringList>& preferredOverride() {
    static std::optional<QStringList> languages;
    return languages;
}

// The stored preference as last read (an AppLanguage::Value, system for any value but "vi" and
// "en"), or notRead. Row delegates look texts up for every painted row, and reading the settings
// costs a QSettings each time.
constexpr int notRead = -1;
std::atomic<int>& storedPreference() {
    static std::atomic<int> value{notRead};
    return value;
}

// The stored text itself, for the settings screen and the window's locale.
struct StoredRaw {
    QMutex mutex;
    std::optional<QString> value;
};
StoredRaw& storedRaw() {
    static StoredRaw raw;
    return raw;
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
    int stored = storedPreference().load(std::memory_order_acquire);
    if (stored == notRead) {
        const QString raw = StoredLanguage::rawValue();
        stored = raw == u"vi" ? vi : raw == u"en" ? en : system;
        // A reload asked for meanwhile wins: the next call reads again.
        int expected = notRead;
        storedPreference().compare_exchange_strong(expected, stored, std::memory_order_acq_rel);
    }
    if (stored == vi)
        return vi;
    if (stored == en)
        return en;
    return systemResolved();
}

QString StoredLanguage::rawValue() {
    StoredRaw& raw = storedRaw();
    const QMutexLocker lock(&raw.mutex);
    if (!raw.value)
        raw.value = QSettings()
                        .value(QLatin1String(AppLanguage::settingsKey), QStringLiteral("system"))
                        .toString();
    return *raw.value;
}

void AppLanguage::reloadStoredPreference() {
    {
        StoredRaw& raw = storedRaw();
        const QMutexLocker lock(&raw.mutex);
        raw.value.reset();
    }
    storedPreference().store(notRead, std::memory_order_release);
}
