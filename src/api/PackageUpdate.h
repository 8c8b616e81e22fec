#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A change to a package, as the detail sheet saves it and the client sends it: only the values
// given are changed; absent ones stay as the service has them. Every member starts absent, so a
// designated initializer names only the values it changes.
struct PackageUpdate {
    std::optional<QString> name = std::nullopt;
    std::optional<QString> contactLink = std::nullopt;
    std::optional<bool> maintenanceEnabled = std::nullopt;
    std::optional<bool> guestModeEnabled = std::nullopt;
    // Days added to the package's time; none adds nothing.
    std::optional<qint64> addDays = std::nullopt;
};
