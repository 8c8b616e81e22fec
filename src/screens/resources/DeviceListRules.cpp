#include "DeviceListRules.h"

#include "SearchFold.h"

#include <algorithm>
#include <vector>

namespace DeviceListRules {

QList<int> newestFirstOrder(const QList<DeviceRecord>& devices) {
    struct Entry {
        qint64 ms;
        int index;
    };
    std::vector<Entry> entries;
    entries.reserve(devices.size());
    for (int i = 0; i < int(devices.size()); ++i)
        entries.push_back({devices.at(i).activatedAt.toMSecsSinceEpoch(), i});
    // Ordering by the index among equal instants gives the stable order with a plain sort.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.ms != b.ms ? a.ms > b.ms : a.index < b.index;
    });
    QList<int> order;
    order.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries)
        order.append(entry.index);
    return order;
}

std::optional<QString> selectedPackageName(const QList<AdminPackage>& packages,
                                           qint64 selectedPackageID) {
    for (const AdminPackage& package : packages)
        if (package.id == selectedPackageID)
            return package.name;
    return std::nullopt;
}

bool passesStatus(StatusFilter status, bool isLocked) {
    switch (status) {
    case StatusFilter::all:
        return true;
    case StatusFilter::locked:
        return isLocked;
    case StatusFilter::active:
        break;
    }
    return !isLocked;
}

bool passesPackage(qint64 selectedPackageID, const std::optional<QString>& selectedName,
                   const QString& packageName) {
    if (selectedPackageID == 0)
        return true;
    return selectedName && *selectedName == packageName;
}

FoldedDevice fold(const DeviceRecord& device) {
    return {SearchFold::fold(device.deviceName), SearchFold::fold(device.uuid),
            SearchFold::fold(device.keyCode), SearchFold::fold(device.packageName)};
}

bool matchesSearch(const FoldedDevice& device, QStringView foldedQuery) {
    if (foldedQuery.isEmpty())
        return true;
    return SearchFold::contains(device.name, foldedQuery) ||
           SearchFold::contains(device.uuid, foldedQuery) ||
           SearchFold::contains(device.keyCode, foldedQuery) ||
           SearchFold::contains(device.packageName, foldedQuery);
}

} // namespace DeviceListRules
