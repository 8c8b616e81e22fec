/*
 * Decodes the counts on the document path, which decides when direct reading gives up.
 */
#include "DashboardSummary.h"

#include "DocumentFields.h"
#include "RecordFields.h"

DashboardSummary DashboardSummary::fromJson(const QJsonValue& value) {
    return JsonDecode::readFields<DashboardSummary>(value);
}
