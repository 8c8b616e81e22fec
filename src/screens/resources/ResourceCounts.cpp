/*
 * Builds the count texts of package and key rows from localized plural patterns, with each number
 * filled in for the interface language.
 */
#include "ResourceCounts.h"

#include "AppLocalizer.h"
#include "NumberDisplay.h"

namespace ResourceCounts {

QString keysAndDevices(const AdminPackage& package) {
    return AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Keys"),
                                        package.totalKeys) +
           QStringLiteral(" \u00B7 ") +
           AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Devices"),
                                        package.deviceCount);
}

QString deviceUsage(const LicenseKey& key) {
    // Read once, so that both numbers and the pattern use the same language. The count fills %n
    // first, then arg() fills the limit into %1.
    const AppLanguage language = AppLanguage::current();
    return AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n/%1 Devices"),
                                        key.activeDevices, language)
        .arg(NumberDisplay::format(key.maxDevices, language));
}

} // namespace ResourceCounts
