#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct SampleData;

// packages: the packages the signed-in account sees; new ones count against its quota. A change
// of days moves the expiry of every key of the package.
class SamplePackages {
public:
    explicit SamplePackages(SampleData& data)
        : m_data(data) {}

    // `path` is the path below the admin API, from "packages" on, one decoded segment each.
    SampleHttpReply answer(const QString& method, const QStringList& path, const QByteArray& body,
                           SampleRecords::Account& me);

private:
    SampleData& m_data;
};
