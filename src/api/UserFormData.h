#pragma once

#include <QString>
#include <QtGlobal>

// The values of the user creation form, which the store sends as they are. A new form starts as
// a user allowed one package and five keys.
struct UserFormData {
    QString username;
    QString password;
    QString role = QStringLiteral("user");
    qint64 maxPackages = 1;
    qint64 maxKeys = 5;
};
