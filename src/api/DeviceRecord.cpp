#include "DeviceRecord.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

DeviceRecord DeviceRecord::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "DeviceRecord");
    DeviceRecord device;
    device.id = json.integer("id"_L1);
    device.uuid = json.string("uuid"_L1);
    device.deviceName = json.string("deviceName"_L1);
    device.packageName = json.sharedString("packageName"_L1);
    device.keyCode = json.string("keyCode"_L1);
    device.isLocked = json.boolean("isLocked"_L1);
    device.activatedAt = json.date("activatedAt"_L1);
    return device;
}
