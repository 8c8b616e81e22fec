#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct SampleData;

// keys: the licence keys of the packages the signed-in account sees, their changes, locking and
// the release of their devices. New keys count against the quota of the package's owner.
class SampleKeys {
public:
    explicit SampleKeys(SampleData& data)
        : m_data(data) {}

    // `path` is the path below the admin API, from "keys" on, one decoded segment each.
    SampleHttpReply answer(const QString& method, const QStringList& path, const QByteArray& body,
                           SampleRecords::Account& me);

private:
    SampleData& m_data;
};
