#include "LicenseKey.h"

#include "JsonDecode.h"

using namespace Qt::Literals::StringLiterals;

std::optional<LicenseKey::KeyType> LicenseKey::KeyType::fromRawValue(QStringView raw) {
    if (raw == u"static")
        return Static;
    if (raw == u"dynamic")
        return Dynamic;
    return std::nullopt;
}

QString LicenseKey::KeyType::rawValue() const {
    return m_value == Dynamic ? QStringLiteral("dynamic") : QStringLiteral("static");
}

LicenseKey LicenseKey::fromJson(const QJsonValue& value) {
    const JsonDecode::ObjectReader json(value, "LicenseKey");
    LicenseKey key;
    key.id = json.integer("id"_L1);
    key.code = json.string("code"_L1);
    key.packageID = json.integer("packageID"_L1);
    key.packageName = json.sharedString("packageName"_L1);
    const auto type = KeyType::fromRawValue(json.string("type"_L1));
    if (!type)
        json.fail(DecodingError::Kind::dataCorrupted, "type"_L1,
                  QStringLiteral("expected \"static\" or \"dynamic\""));
    key.type = *type;
    key.maxDevices = json.integer("maxDevices"_L1);
    key.activeDevices = json.integer("activeDevices"_L1);
    key.isLocked = json.boolean("isLocked"_L1);
    key.expiresAt = json.optionalDate("expiresAt"_L1);
    return key;
}
