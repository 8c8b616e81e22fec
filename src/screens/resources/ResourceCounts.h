#pragma once

#include "AdminPackage.h"
#include "LicenseKey.h"

#include <QString>

// The count lines of package and key rows, in the interface language with its plural forms.
namespace ResourceCounts {

// A package's "12 Keys · 3 Devices" (the packages list and the dashboard).
QString keysAndDevices(const AdminPackage& package);
// A key's "1/3 Devices": active devices over the limit, the limit choosing the plural form.
QString deviceUsage(const LicenseKey& key);

} // namespace ResourceCounts
