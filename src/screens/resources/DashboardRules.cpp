/*
 * Derives the dashboard's figures and row choices from lists passed in. The functions keep no
 * state and take the time as an argument, so equal input gives equal results.
 */
#include "DashboardRules.h"

#include "QuotaLimit.h"

#include <array>

namespace DashboardRules {

qint64 activeKeyCount(const QList<LicenseKey>& keys, qint64 nowMs) {
    qint64 count = 0;
    for (const LicenseKey& key : keys) {
        if (key.isLocked)
            continue;
        // With nowMs at 1000, a key expiring at 1000 is not counted and one expiring at 1001 is.
        if (!key.expiresAt || key.expiresAt->toMSecsSinceEpoch() > nowMs)
            ++count;
    }
    return count;
}

bool showsPlaceholder(bool isLoading, const QList<AdminPackage>& packages,
                      const QList<LicenseKey>& keys) {
    return isLoading && packages.isEmpty() && keys.isEmpty();
}

QList<AdminPackage> shownPackages(const QList<AdminPackage>& packages) {
    // A shorter list comes back whole, and an empty one stays empty.
    return packages.mid(0, shownPackageCount);
}

bool packageDividerAfter(const QList<AdminPackage>& shown, qsizetype index) {
    return !shown.isEmpty() && shown.at(index).id != shown.last().id;
}

QList<DeviceRecord> newestActivations(const QList<DeviceRecord>& devices, int count) {
    struct Entry {
        qint64 ms;
        qsizetype index;
    };
    // The best `count` so far, newest first. A later device displaces one only when strictly
    // newer, which keeps the list order among equal instants.
    std::array<Entry, 16> best{};
    // Bounded by the array: a count of 20 gives 16 places, and a negative one gives none.
    const int limit = std::clamp(count, 0, int(best.size()));
    int filled = 0;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const qint64 ms = devices.at(i).activatedAt.toMSecsSinceEpoch();
        // The test for limit == 0 comes first, so best[-1] is not read.
        if (filled == limit && (limit == 0 || ms <= best[limit - 1].ms))
            continue;
        // Insertion from the end. With two places and the times 5, 9, 7, the list goes from [5] to
        // [9, 5], and then 7 replaces 5 to give [9, 7].
        int at = std::min(filled, limit - 1);
        while (at > 0 && best[at - 1].ms < ms) {
            best[at] = best[at - 1];
            --at;
        }
        best[at] = {ms, i};
        filled = std::min(filled + 1, limit);
    }
    QList<DeviceRecord> result;
    result.reserve(filled);
    for (int i = 0; i < filled; ++i)
        result.append(devices.at(best[i].index));
    return result;
}

AccountUsage accountUsage(const QList<AdminUser>& users, const DashboardSummary& summary) {
    if (users.isEmpty())
        return {QStringLiteral("—"), summary.packageCount, std::nullopt, summary.keyCount,
                std::nullopt};
    // The first user in the list is taken as the account.
    const AdminUser& account = users.first();
    return {account.username, account.used_packages, QuotaLimit::of(account.max_packages),
            account.used_keys, QuotaLimit::of(account.max_keys)};
}

} // namespace DashboardRules
