#include "SampleTally.h"

#include "SampleData.h"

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
        if (key == data.keys.end())
            continue;
        if (!device.locked)
            ++tally.activeDevicesOfKey[device.keyId];
        ++tally.devicesOfPackage[key->second.packageId];
        ++tally.devicesOfOwner[data.ownerOfKey(key->second)];
    }
    return tally;
}
