#pragma once

#include <QHash>
#include <QtGlobal>

struct SampleData;

// What the list answers count per record (devices of a key, keys of a package, what an account
// owns), counted in one pass over the data so that a list of 100,000 records costs no more than
// a few passes.
struct SampleTally {
    QHash<qint64, qint64> activeDevicesOfKey;
    QHash<qint64, qint64> keysOfPackage;
    QHash<qint64, qint64> devicesOfPackage;
    QHash<qint64, qint64> packagesOfOwner;
    QHash<qint64, qint64> keysOfOwner;
    QHash<qint64, qint64> devicesOfOwner;

    static SampleTally count(const SampleData& data);
};
