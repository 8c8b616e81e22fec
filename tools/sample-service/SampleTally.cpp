/*
 * Counts packages, keys and devices into tables by id, for all records at once or for a single
 * one. count fills the six tables, while the other functions fill just those about their own
 * record and leave the rest empty. Devices name a key and keys name a package, so the counts
 * follow that chain upwards.
 */
#include "SampleTally.h"

#include "SampleData.h"

#include <QSet>

// Records with nothing to count get no entry here, so readers must take a missing entry as 0.
SampleTally SampleTally::count(const SampleData& data) {
    SampleTally tally;
    for (const auto& [id, package] : data.packages)
        ++tally.packagesOfOwner[package.ownerId];
    for (const auto& [id, key] : data.keys) {
        ++tally.keysOfPackage[key.packageId];
        ++tally.keysOfOwner[data.ownerOfKey(key)];
    }
    for (const auto& [id, device] : data.devices) {
        const auto key = data.keys.find(device.keyId);
        // Package and owner are reached through the key, so a device whose key is gone is left out
        // of all counts.
        if (key == data.keys.end())
            continue;
        // Locked devices still count for package and owner: a key with 3 devices, one locked, adds
        // 2 active devices but 3 to its package.
        if (!device.locked)
            ++tally.activeDevicesOfKey[device.keyId];
        ++tally.devicesOfPackage[key->second.packageId];
        ++tally.devicesOfOwner[data.ownerOfKey(key->second)];
    }
    return tally;
}

SampleTally SampleTally::forKey(const SampleData& data, qint64 keyId) {
    SampleTally tally;
    qint64 active = 0;
    for (const auto& [id, device] : data.devices)
        active += device.keyId == keyId && !device.locked;
    if (active > 0)
        tally.activeDevicesOfKey.insert(keyId, active);
    return tally;
}

SampleTally SampleTally::forPackage(const SampleData& data, qint64 packageId) {
    SampleTally tally;
    // Devices carry a key id but no package id, so the package's keys are gathered first.
    QSet<qint64> keysOfPackage;
    for (const auto& [id, key] : data.keys) {
        if (key.packageId == packageId)
            keysOfPackage.insert(id);
    }
    qint64 devices = 0;
    for (const auto& [id, device] : data.devices)
        devices += keysOfPackage.contains(device.keyId);
    tally.keysOfPackage.insert(packageId, keysOfPackage.size());
    tally.devicesOfPackage.insert(packageId, devices);
    return tally;
}

SampleTally SampleTally::forAccount(const SampleData& data, qint64 accountId) {
    SampleTally tally;
    QSet<qint64> packagesOfOwner;
    for (const auto& [id, package] : data.packages) {
        if (package.ownerId == accountId)
            packagesOfOwner.insert(id);
    }
    // The same chain one level longer: owned packages, then their keys, then the devices on those
    // keys.
    QSet<qint64> keysOfOwner;
    for (const auto& [id, key] : data.keys) {
        if (packagesOfOwner.contains(key.packageId))
            keysOfOwner.insert(id);
    }
    qint64 devices = 0;
    for (const auto& [id, device] : data.devices)
        devices += keysOfOwner.contains(device.keyId);
    tally.packagesOfOwner.insert(accountId, packagesOfOwner.size());
    tally.keysOfOwner.insert(accountId, keysOfOwner.size());
    tally.devicesOfOwner.insert(accountId, devices);
    return tally;
}
