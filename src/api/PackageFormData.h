#pragma once

#include <QString>

// The values of the package creation form.
struct PackageFormData {
    QString name;
    QString contactLink;
    bool maintenanceEnabled = false;
    bool guestModeEnabled = false;
};
