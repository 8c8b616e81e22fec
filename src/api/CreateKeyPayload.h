#pragma once

#include "APIError.h"
#include "AppLocalizer.h"
#include "Iso8601.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// Body of the request that creates a licence key. A static key carries its expiry date, a
// dynamic key its number of days; the other value is left out.
struct CreateKeyPayload {
    qint64 package_id = 0;
    QString type;
    qint64 max_devices = 0;
    std::optional<QDateTime> static_expiry_date;
    std::optional<qint64> dynamic_days;

    QJsonObject toJson() const {
        QJsonObject json{{QStringLiteral("package_id"), package_id},
                         {QStringLiteral("type"), type},
                         {QStringLiteral("max_devices"), max_devices}};
        if (static_expiry_date) {
            // A date the service's form cannot write is refused before anything is sent.
            if (!Iso8601::canFormat(*static_expiry_date))
                throw APIError::encoding(AppLocalizer::localized("Ngày hết hạn không hợp lệ."));
            json.insert(QStringLiteral("static_expiry_date"), Iso8601::format(*static_expiry_date));
        }
        if (dynamic_days)
            json.insert(QStringLiteral("dynamic_days"), *dynamic_days);
        return json;
    }
};
