/*
 * Decodes one device from parsed JSON; the direct reader must give equal records.
 */
#include "DeviceRecord.h"

#include "DocumentFields.h"
#include "RecordFields.h"

DeviceRecord DeviceRecord::fromJson(const QJsonValue& value) {
    return JsonDecode::readFields<DeviceRecord>(value);
}
