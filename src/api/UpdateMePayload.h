#pragma once

#include <QJsonObject>
#include <QString>

// Body of the request that changes the signed-in account's profile.
struct UpdateMePayload {
    QString email;
    QString full_name;

    QJsonObject toJson() const {
        return QJsonObject{{QStringLiteral("email"), email},
                           {QStringLiteral("full_name"), full_name}};
    }
};
