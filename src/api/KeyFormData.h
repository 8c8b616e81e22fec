#pragma once

#include "LicenseKey.h"

#include <QDateTime>
#include <optional>

// The values of the key creation form.
struct KeyFormData {
    std::optional<qint64> packageID; // none while no package is chosen
    LicenseKey::KeyType type;
    qint64 maxDevices = 0;
    QDateTime staticExpiryDate; // used for a static key
    qint64 dynamicDays = 0;     // used for a dynamic key
};
