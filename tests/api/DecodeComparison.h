#pragma once

// Feeds one body to both ways of reading it, for every record and list type: the direct reader
// (as decodeJsonBytes() uses it) and the document path (QJsonDocument plus the records'
// fromJson). They must give equal records or equal errors. Shared by the differential test and
// the fuzz target.

#include "AdminPackage.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "DecodingError.h"
#include "DeviceRecord.h"
#include "DirectDecode.h"
#include "JsonDecode.h"
#include "LicenseKey.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <type_traits>

namespace DecodeComparison {

inline bool sameRecord(const DashboardSummary& a, const DashboardSummary& b) {
    return a.packageCount == b.packageCount && a.keyCount == b.keyCount &&
           a.activeDeviceCount == b.activeDeviceCount && a.lockedKeyCount == b.lockedKeyCount;
}
template <typename T> bool sameRecord(const T& a, const T& b) {
    return a == b;
}

template <typename T> struct Outcome {
    std::optional<T> value;
    DecodingError::Kind kind = DecodingError::Kind::typeMismatch;
    QString path;
    QString description;

    bool operator==(const Outcome& other) const {
        if (value.has_value() != other.value.has_value())
            return false;
        if (value)
            return sameRecord(*value, *other.value);
        return kind == other.kind && path == other.path && description == other.description;
    }
};

template <typename T, typename Decode> Outcome<T> outcomeOf(Decode&& decode) {
    Outcome<T> outcome;
    try {
        outcome.value = decode();
    } catch (const DecodingError& error) {
        outcome.kind = error.kind();
        outcome.path = error.codingPath();
        outcome.description = error.description();
    }
    return outcome;
}

// Empty when both paths agree on `json` read as T, else what differs.
template <typename T> QString differenceAs(const QByteArray& json, const char* typeName) {
    const auto document =
        outcomeOf<T>([&] { return decodeJson<T>(JsonDecode::parseDocument(json)); });
    const auto bytes = outcomeOf<T>([&] { return decodeJsonBytes<T>(json); });
    QString inexact;
    const std::optional<T> direct = JsonDecode::decodeDirectly<T>(json, &inexact);
    const QString type = QString::fromLatin1(typeName);
    if (direct && !(document.value && sameRecord(*direct, *document.value)))
        return type +
               QStringLiteral(": the direct reader answered what the document path does not");
    if (!(bytes == document))
        return type + QStringLiteral(": decodeJsonBytes() %1, the document path %2")
                          .arg(bytes.value ? QStringLiteral("reads a record")
                                           : QStringLiteral("fails at \"%1\" (%2)")
                                                 .arg(bytes.path, bytes.description),
                               document.value ? QStringLiteral("reads a record")
                                              : QStringLiteral("fails at \"%1\" (%2)")
                                                    .arg(document.path, document.description));
    return QString();
}

// Empty when both paths agree on `json` for every type, else the first difference.
inline QString difference(const QByteArray& json) {
    for (const QString& found : {differenceAs<DashboardSummary>(json, "DashboardSummary"),
                                 differenceAs<AdminPackage>(json, "AdminPackage"),
                                 differenceAs<LicenseKey>(json, "LicenseKey"),
                                 differenceAs<DeviceRecord>(json, "DeviceRecord"),
                                 differenceAs<AdminUser>(json, "AdminUser"),
                                 differenceAs<QList<AdminPackage>>(json, "QList<AdminPackage>"),
                                 differenceAs<QList<LicenseKey>>(json, "QList<LicenseKey>"),
                                 differenceAs<QList<DeviceRecord>>(json, "QList<DeviceRecord>"),
                                 differenceAs<QList<AdminUser>>(json, "QList<AdminUser>")}) {
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace DecodeComparison
