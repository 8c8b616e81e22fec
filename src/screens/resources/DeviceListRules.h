#pragma once

#include "AdminPackage.h"
#include "DeviceRecord.h"
#include "StatusFilter.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

// The devices list's order and filter, as plain functions.
namespace DeviceListRules {

// The devices' indices, newest activation first; devices activated at the same instant keep
// their order. Instants are compared in milliseconds, not as shown dates.
QList<int> newestFirstOrder(const QList<DeviceRecord>& devices);
// The same order from the devices' activation instants, in milliseconds and in list order.
QList<int> newestFirstOrder(std::vector<qint64> instants);

// The name the package filter matches: that of the first package with `selectedPackageID`, none
// when no package has it. 0 stands for every package and needs no name.
std::optional<QString> selectedPackageName(const QList<AdminPackage>& packages,
                                           qint64 selectedPackageID);

// all keeps every device, active the unlocked ones, locked the locked ones.
bool passesStatus(StatusFilter status, bool isLocked);
// Devices carry their package's name, not its id: the name must match exactly, letter case
// included. With a package chosen that no longer exists nothing passes.
bool passesPackage(qint64 selectedPackageID, const std::optional<QString>& selectedName,
                   const QString& packageName);

// The device's four searchable texts, folded for search once per change of the list.
struct FoldedDevice {
    QString name;
    QString uuid;
    QString keyCode;
    QString packageName;
};
FoldedDevice fold(const DeviceRecord& device);
// True when the folded query is empty or found in one of the four texts (tried in that order).
bool matchesSearch(const FoldedDevice& device, QStringView foldedQuery);

} // namespace DeviceListRules
