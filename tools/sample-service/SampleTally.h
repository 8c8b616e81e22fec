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

    // The counts of one key, package or account only: what the answer about that one record
    // needs, in a pass or two over the data without a table per record, so that a change to a
    // large account does not cost a count of everything.
    static SampleTally forKey(const SampleData& data, qint64 keyId);
    static SampleTally forPackage(const SampleData& data, qint64 packageId);
    static SampleTally forAccount(const SampleData& data, qint64 accountId);
};
