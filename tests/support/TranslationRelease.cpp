#include "TranslationRelease.h"

#include <QProcess>

// PELMAR_LRELEASE: the path of Qt's lrelease, set by the build.
QString releaseTranslations(const QString& tsPath, const QString& qmPath) {
    QProcess lrelease;
    lrelease.setProcessChannelMode(QProcess::MergedChannels);
    lrelease.start(QStringLiteral(PELMAR_LRELEASE), {tsPath, QStringLiteral("-qm"), qmPath});
    // No clock of its own: a slow machine is no failure, a hung tool meets the test's limit.
    if (!lrelease.waitForFinished(-1))
        return QStringLiteral("%1: %2").arg(QStringLiteral(PELMAR_LRELEASE),
                                            lrelease.errorString());
    if (lrelease.exitStatus() != QProcess::NormalExit || lrelease.exitCode() != 0)
        return QStringLiteral("%1 failed: %2")
            .arg(QStringLiteral(PELMAR_LRELEASE), QString::fromLocal8Bit(lrelease.readAll()));
    return {};
}
