#include "AdminPackage.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The first member unless it is absent or null, then the second. The second member is not
// consulted when the first has the wrong type: the reader fails on it first.
template <typename T, typename Read>
T firstOf(Read read, QLatin1StringView first, QLatin1StringView second, T fallback) {
    if (auto value = read(first))
        return *std::move(value);
    if (auto value = read(second))
        return *std::move(value);
    return fallback;
}

} // namespace

AdminPackage AdminPackage::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "AdminPackage");
    const auto text = [&](QLatin1StringView key) { return json.optionalString(key); };
    const auto integer = [&](QLatin1StringView key) { return json.optionalInteger(key); };

    // The snake-case switches are integers, on exactly when 1.
    const auto flag = [&](QLatin1StringView camel, QLatin1StringView snake) {
        if (const auto on = json.optionalBoolean(camel))
            return *on;
        if (const auto number = json.optionalInteger(snake))
            return *number == 1;
        return false;
    };

    AdminPackage package;
    package.id = json.integer("id"_L1);
    package.name = json.string("name"_L1);
    package.projectToken = firstOf(text, "projectToken"_L1, "project_token"_L1, QString());
    package.contactLink = firstOf(text, "contactLink"_L1, "contact_link"_L1, QString());
    package.maintenanceEnabled = flag("maintenanceEnabled"_L1, "is_maintenance"_L1);
    package.guestModeEnabled = flag("guestModeEnabled"_L1, "guest_mode"_L1);
    package.totalKeys = firstOf(integer, "totalKeys"_L1, "key_count"_L1, qint64(0));
    package.deviceCount = firstOf(integer, "deviceCount"_L1, "device_count"_L1, qint64(0));
    return package;
}
