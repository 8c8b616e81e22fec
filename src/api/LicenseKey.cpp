/*
 * Converts a key's type to its raw text and back, so that what rawValue() writes fromRawValue()
 * reads, and leaves decoding a whole key to readFields().
 */
#include "LicenseKey.h"

#include "DocumentFields.h"
#include "RecordFields.h"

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
    return JsonDecode::readFields<LicenseKey>(value);
}
