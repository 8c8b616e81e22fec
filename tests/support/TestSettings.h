#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// Points QSettings at a throw-away location and empties it, so no test reads or writes a
// person's real preferences. Each test program gets its own file, so tests running in
// parallel do not see each other's preferences.
inline void useIsolatedSettings() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("PelmarTests"));
    QCoreApplication::setApplicationName(
        QStringLiteral("PelmarConsoleTests-") +
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QSettings().clear();
}
