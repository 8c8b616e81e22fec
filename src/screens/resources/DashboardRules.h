#pragma once

#include "AdminPackage.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "DeviceRecord.h"
#include "LicenseKey.h"

#include <QList>
#include <optional>

// What the dashboard derives from the store's data, as plain functions.
namespace DashboardRules {

// Keys a client can use at `nowMs` (milliseconds since the epoch): unlocked, and either without
// expiry or expiring strictly after now. One instant serves the whole count.
qint64 activeKeyCount(const QList<LicenseKey>& keys, qint64 nowMs);

// Skeleton blocks stand in for the page while a load runs that has no packages or keys yet.
bool showsPlaceholder(bool isLoading, const QList<AdminPackage>& packages,
                      const QList<LicenseKey>& keys);

constexpr int shownPackageCount = 4;
constexpr int shownActivationCount = 4;

// The first packages in list order.
QList<AdminPackage> shownPackages(const QList<AdminPackage>& packages);
// Whether a divider follows the shown package at `index`: every row but those carrying the id of
// the last shown package.
bool packageDividerAfter(const QList<AdminPackage>& shown, qsizetype index);

// The newest activations, newest first; of equal instants the earlier in the list comes first.
// Only the first `count` places are ordered, so this is one pass over the devices.
QList<DeviceRecord> newestActivations(const QList<DeviceRecord>& devices,
                                      int count = shownActivationCount);

// The account card's figures: the signed-in account's use and limits, or, without an account,
// the summary's counts with no limit.
struct AccountUsage {
    QString name;
    qint64 usedPackages = 0;
    std::optional<qint64> maxPackages;
    qint64 usedKeys = 0;
    std::optional<qint64> maxKeys;
};
AccountUsage accountUsage(const QList<AdminUser>& users, const DashboardSummary& summary);

} // namespace DashboardRules
