#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <sys/stat.h>

// Points QSettings at a throw-away location and empties it, so no test reads or writes a
// person's real preferences. Each test program gets its own file, so tests running in
// parallel do not see each other's preferences.
inline void useIsolatedSettings() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("PelmarTests"));
    // The application's name is the test program's (a test folder's program takes the name of
    // the test it runs).
    const QString prefix = QStringLiteral("PelmarConsoleTests-");
    const QString program = QCoreApplication::applicationName();
    if (!program.startsWith(prefix))
        QCoreApplication::setApplicationName(prefix + program);
    QSettings().clear();
}

// The settings file's identity and last change. A write replaces the file, so the stamp differs
// after any write, even one that leaves the contents as they were.
inline QString settingsFileStamp() {
    struct stat info {};
    if (::stat(QFile::encodeName(QSettings().fileName()).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2.%3:%4")
        .arg(info.st_ino)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec)
        .arg(info.st_size);
}
