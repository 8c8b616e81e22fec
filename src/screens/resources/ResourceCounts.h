#pragma once

#include "AdminPackage.h"
#include "LicenseKey.h"

#include <QString>

// The count lines of package and key rows, in the interface language with its plural forms.
namespace ResourceCounts {

// A package's "12 Keys · 3 Devices" (the packages list and the dashboard).
QString keysAndDevices(const AdminPackage& package);
// A key's "2/3 Devices": active devices over the limit. The plural form follows the active
// devices, the number read first, so a key over its limit reads "4/1 Devices".
QString deviceUsage(const LicenseKey& key);

} // namespace ResourceCounts
