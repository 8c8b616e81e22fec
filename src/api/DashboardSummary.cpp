#include "DashboardSummary.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

DashboardSummary DashboardSummary::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "DashboardSummary");
    DashboardSummary summary;
    summary.packageCount = json.integer("packageCount"_L1);
    summary.keyCount = json.integer("keyCount"_L1);
    summary.activeDeviceCount = json.integer("activeDeviceCount"_L1);
    summary.lockedKeyCount = json.integer("lockedKeyCount"_L1);
    return summary;
}
