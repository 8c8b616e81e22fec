#pragma once

#include <QString>
#include <QtGlobal>

// A change to a console account as the user editor saves it: the role and both limits, which the
// store always sends all three of. A limit of 0 means no limit.
struct UserUpdate {
    QString role;
    qint64 maxPackages = 0;
    qint64 maxKeys = 0;
};
