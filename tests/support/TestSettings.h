#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

// Points QSettings at a throw-away location and empties it, so no test reads or writes a
// person's real preferences.
inline void useIsolatedSettings() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("PelmarTests"));
    QCoreApplication::setApplicationName(QStringLiteral("PelmarConsoleTests"));
    QSettings().clear();
}
