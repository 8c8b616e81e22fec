#pragma once

// The field maps of the records read by both the document reader and the direct reader (see
// FieldMap.h). The order of the fields is the order in which they are read, and so which of
// several faults a record reports; it is also the order in which the service writes the members,
// which the direct reader expects first.

#include "AdminPackage.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "DeviceRecord.h"
#include "FieldMap.h"
#include "LicenseKey.h"

#include <tuple>

template <> struct RecordFields<DashboardSummary> {
    using R = DashboardSummary;
    static constexpr const char* typeName = "DashboardSummary";
    static constexpr std::tuple fields{
        FieldMap::integer("packageCount", &R::packageCount),
        FieldMap::integer("keyCount", &R::keyCount),
        FieldMap::integer("activeDeviceCount", &R::activeDeviceCount),
        FieldMap::integer("lockedKeyCount", &R::lockedKeyCount),
    };
};

// The service names most package members in camel case; older builds send snake case, and the
// two switches as 0/1 integers.
template <> struct RecordFields<AdminPackage> {
    using R = AdminPackage;
    static constexpr const char* typeName = "AdminPackage";
    static constexpr std::tuple fields{
        FieldMap::integer("id", &R::id),
        FieldMap::text("name", &R::name),
        FieldMap::eitherText("projectToken", "project_token", &R::projectToken),
        FieldMap::eitherText("contactLink", "contact_link", &R::contactLink),
        FieldMap::switchFlag("maintenanceEnabled", "is_maintenance", &R::maintenanceEnabled),
        FieldMap::switchFlag("guestModeEnabled", "guest_mode", &R::guestModeEnabled),
        FieldMap::eitherInteger("totalKeys", "key_count", &R::totalKeys),
        FieldMap::eitherInteger("deviceCount", "device_count", &R::deviceCount),
    };
};

template <> struct RecordFields<LicenseKey> {
    using R = LicenseKey;
    static constexpr const char* typeName = "LicenseKey";
    static constexpr std::tuple fields{
        FieldMap::integer("id", &R::id),
        FieldMap::text("code", &R::code),
        FieldMap::integer("packageID", &R::packageID),
        FieldMap::sharedText("packageName", &R::packageName),
        FieldMap::choice("type", &R::type, &R::KeyType::fromRawValue,
                         "expected \"static\" or \"dynamic\""),
        FieldMap::integer("maxDevices", &R::maxDevices),
        FieldMap::integer("activeDevices", &R::activeDevices),
        FieldMap::boolean("isLocked", &R::isLocked),
        FieldMap::optionalDate("expiresAt", &R::expiresAt),
    };
};

template <> struct RecordFields<DeviceRecord> {
    using R = DeviceRecord;
    static constexpr const char* typeName = "DeviceRecord";
    static constexpr std::tuple fields{
        FieldMap::integer("id", &R::id),
        FieldMap::text("uuid", &R::uuid),
        FieldMap::text("deviceName", &R::deviceName),
        FieldMap::sharedText("packageName", &R::packageName),
        FieldMap::text("keyCode", &R::keyCode),
        FieldMap::boolean("isLocked", &R::isLocked),
        FieldMap::date("activatedAt", &R::activatedAt),
    };
};

// Filled loosely by the service: nothing but a value that is not an object fails it.
template <> struct RecordFields<AdminUser> {
    using R = AdminUser;
    static constexpr const char* typeName = "AdminUser";
    static constexpr std::tuple fields{
        FieldMap::lenientInteger("id", &R::id),
        FieldMap::lenientText("username", &R::username),
        FieldMap::lenientText("role", &R::role),
        FieldMap::lenientInteger("max_packages", &R::max_packages),
        FieldMap::lenientInteger("max_keys", &R::max_keys),
        FieldMap::lenientInteger("used_packages", &R::used_packages),
        FieldMap::lenientInteger("used_keys", &R::used_keys),
        FieldMap::lenientInteger("used_devices", &R::used_devices),
        FieldMap::lenientText("email", &R::email),
        FieldMap::lenientText("full_name", &R::full_name),
        FieldMap::lenientText("avatar_url", &R::avatar_url),
        FieldMap::lenientText("created_at", &R::created_at),
        FieldMap::lenientText("last_login_at", &R::last_login_at),
    };
};
