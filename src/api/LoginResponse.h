#pragma once

#include <QJsonValue>
#include <QString>

// A completed sign-in.
struct LoginResponse {
    QString token;
    QString tokenType = QStringLiteral("Bearer");
    qint64 expiresIn = 86400; // seconds
    QString username;
    QString role = QStringLiteral("user");

    // "token" (possibly empty) and "username" are required; the others take the defaults above
    // when absent or null. Any member present with the wrong type fails the record.
    static LoginResponse fromJson(const QJsonValue& value);
};
