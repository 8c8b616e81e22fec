#pragma once

#include <QJsonValue>
#include <QtGlobal>

// The dashboard's counts.
struct DashboardSummary {
    qint64 packageCount = 0;
    qint64 keyCount = 0;
    qint64 activeDeviceCount = 0;
    qint64 lockedKeyCount = 0;

    // Strict: all four members required integers.
    static DashboardSummary fromJson(const QJsonValue& value);
};
