#pragma once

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
        if (expires_at)
            json.insert(QStringLiteral("expires_at"), Iso8601::format(*expires_at));
        if (max_devices)
            json.insert(QStringLiteral("max_devices"), *max_devices);
        return json;
    }
};
