#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct SampleData;

// devices: the activations of the keys the signed-in account sees; deleted by record id,
// locked and unlocked by UUID.
class SampleDevices {
public:
    explicit SampleDevices(SampleData& data)
        : m_data(data) {}

    // `path` is the path below the admin API, from "devices" on, one decoded segment each.
    SampleHttpReply answer(const QString& method, const QStringList& path,
                           SampleRecords::Account& me);

private:
    SampleData& m_data;
};
