/*
 * Builds the JSON objects that the endpoints send for accounts, packages, keys and devices. The
 * overloads without a tally count for one record and pass the result to the overload with a tally,
 * so a single record and a list entry have the same members. Records refer to each other by id,
 * and the names of related records are looked up in SampleData while the object is built.
 */
#include "SampleJson.h"

#include "SampleData.h"
#include "SampleTally.h"
#include "SampleText.h"

using namespace SampleRecords;
using SampleText::isoText;

namespace SampleJson {

namespace {

// An account without a picture yields a null QString, which QJsonValue stores as an empty string,
// so avatar_url is then "" and not null.
QString avatarUrl(const SampleData& data, const Account& account) {
    if (account.avatarName.isEmpty())
        return QString();
    // The port is filled in first and the name last, so a percent sequence within the name is not
    // replaced in its turn. The link holds the current port and is built anew for each answer.
    return QStringLiteral("http://127.0.0.1:%1/uploads/avatars/%2")
        .arg(data.port)
        .arg(account.avatarName);
}

} // namespace

QJsonObject userJson(const SampleData& data, const Account& account) {
    return userJson(data, account, SampleTally::forAccount(data, account.id));
}

QJsonObject userJson(const SampleData& data, const Account& account, const SampleTally& tally) {
    // An account that has not signed in yet shows last_login_at as "", whereas keyJson() shows a
    // missing expiry as null; a client has to test the two differently.
    return QJsonObject{
        {QStringLiteral("id"), account.id},
        {QStringLiteral("username"), account.username},
        {QStringLiteral("role"), account.role},
        {QStringLiteral("max_packages"), account.maxPackages},
        {QStringLiteral("max_keys"), account.maxKeys},
        {QStringLiteral("used_packages"), tally.packagesOfOwner.value(account.id)},
        {QStringLiteral("used_keys"), tally.keysOfOwner.value(account.id)},
        {QStringLiteral("used_devices"), tally.devicesOfOwner.value(account.id)},
        {QStringLiteral("email"), account.email},
        {QStringLiteral("full_name"), account.fullName},
        {QStringLiteral("avatar_url"), avatarUrl(data, account)},
        {QStringLiteral("created_at"), isoText(account.createdAt)},
        {QStringLiteral("last_login_at"),
         account.lastLoginAt.isValid() ? isoText(account.lastLoginAt) : QString()},
    };
}

QJsonObject packageJson(const SampleData& data, const Package& package) {
    return packageJson(package, SampleTally::forPackage(data, package.id));
}

// Takes no SampleData because a package shows its own fields and counts alone. The names here
// differ from those that SamplePackages reads: "maintenanceEnabled" goes out,
// "maintenance_enabled" comes in.
QJsonObject packageJson(const Package& package, const SampleTally& tally) {
    const qint64 keyCount = tally.keysOfPackage.value(package.id);
    const qint64 deviceCount = tally.devicesOfPackage.value(package.id);
    return QJsonObject{
        {QStringLiteral("id"), package.id},
        {QStringLiteral("name"), package.name},
        {QStringLiteral("projectToken"), package.projectToken},
        {QStringLiteral("contactLink"), package.contactLink},
        {QStringLiteral("maintenanceEnabled"), package.maintenance},
        {QStringLiteral("guestModeEnabled"), package.guestMode},
        {QStringLiteral("totalKeys"), keyCount},
        {QStringLiteral("deviceCount"), deviceCount},
    };
}

QJsonObject keyJson(const SampleData& data, const Key& key) {
    return keyJson(data, key, SampleTally::forKey(data, key.id));
}

// The package is fetched with at(), which throws when the id is missing, so a key must not outlive
// its package. A dynamic key that has no expiry date yet shows expiresAt as null; its term in days
// is not part of the answer.
QJsonObject keyJson(const SampleData& data, const Key& key, const SampleTally& tally) {
    const qint64 active = tally.activeDevicesOfKey.value(key.id);
    return QJsonObject{
        {QStringLiteral("id"), key.id},
        {QStringLiteral("code"), key.code},
        {QStringLiteral("packageID"), key.packageId},
        {QStringLiteral("packageName"), data.packages.at(key.packageId).name},
        {QStringLiteral("type"),
         key.dynamic ? QStringLiteral("dynamic") : QStringLiteral("static")},
        {QStringLiteral("maxDevices"), key.maxDevices},
        {QStringLiteral("activeDevices"), active},
        {QStringLiteral("isLocked"), key.locked},
        {QStringLiteral("expiresAt"),
         key.expiresAt.isValid() ? QJsonValue(isoText(key.expiresAt)) : QJsonValue()},
    };
}

// Follows the device to its key and the key to its package, both with at(), so a device needs its
// key and package in the maps for as long as it is listed.
QJsonObject deviceJson(const SampleData& data, const Device& device) {
    const Key& key = data.keys.at(device.keyId);
    return QJsonObject{
        {QStringLiteral("id"), device.id},
        {QStringLiteral("uuid"), device.uuid},
        {QStringLiteral("deviceName"), device.name},
        {QStringLiteral("packageName"), data.packages.at(key.packageId).name},
        {QStringLiteral("keyCode"), key.code},
        {QStringLiteral("isLocked"), device.locked},
        {QStringLiteral("activatedAt"), isoText(device.activatedAt)},
    };
}

QJsonObject securityJson(const Account& account) {
    return QJsonObject{
        {QStringLiteral("email"), account.email},
        {QStringLiteral("emailVerified"), account.emailVerified},
        {QStringLiteral("twoFactorEnabled"), account.twoFactor},
    };
}

} // namespace SampleJson
