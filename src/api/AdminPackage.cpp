/*
 * Delegates decoding to the field reader shared with other records.
 */
#include "AdminPackage.h"

#include "DocumentFields.h"
#include "RecordFields.h"

AdminPackage AdminPackage::fromJson(const QJsonValue& value) {
    return JsonDecode::readFields<AdminPackage>(value);
}
