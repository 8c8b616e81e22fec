#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

// The version that the project's CMakeLists.txt declares in project(VERSION); empty when none.
inline QString projectVersion() {
    QFile lists(QDir(qEnvironmentVariable("PELMAR_TEST_SOURCE_DIR", PELMAR_SOURCE_DIR))
                    .filePath(QStringLiteral("CMakeLists.txt")));
    if (!lists.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression declaration(
        QStringLiteral(R"(project\(\s*PelmarConsole\s+VERSION\s+([0-9.]+))"));
    return declaration.match(QString::fromUtf8(lists.readAll())).captured(1);
}
