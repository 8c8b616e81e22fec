#pragma once

#include "APIError.h"
#include "AppLocalizer.h"
#include "Iso8601.h"

#include <QDateTime>
#include <QJsonObject>
#include <optional>

// Body of a key change: only the values given are sent, absent ones are left out.
struct UpdateKeyPayload {
    std::optional<QDateTime> expires_at;
    std::optional<qint64> max_devices;

    QJsonObject toJson() const {
        QJsonObject json;
        if (expires_at) {
            // A date the service's form cannot write is refused before anything is sent.
            if (!Iso8601::canFormat(*expires_at))
                throw APIError::encoding(AppLocalizer::localized("Ngày hết hạn không hợp lệ."));
            json.insert(QStringLiteral("expires_at"), Iso8601::format(*expires_at));
        }
        if (max_devices)
            json.insert(QStringLiteral("max_devices"), *max_devices);
        return json;
    }
};
