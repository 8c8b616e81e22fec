#pragma once

#include "SampleHttpReply.h"
#include "SampleRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct SampleData;

// users: the console's accounts, for administrators only. The last administrator keeps the
// role, and no one deletes their own account.
class SampleUsers {
public:
    explicit SampleUsers(SampleData& data)
        : m_data(data) {}

    // `path` is the path below the admin API, from "users" on, one decoded segment each.
    SampleHttpReply answer(const QString& method, const QStringList& path, const QByteArray& body,
                           SampleRecords::Account& me);

private:
    SampleData& m_data;
};
