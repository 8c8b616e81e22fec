#pragma once

#include "AppLocalizer.h"
#include "TranslationRelease.h"

#include <QFile>
#include <QTemporaryDir>

#include <utility>

// An English table made at test time from a few Vietnamese literals, so a test can tell a text
// looked up in one language from one looked up in the other.
class TranslationFixture {
public:
    // Returns false with the reason when the table cannot be made.
    bool install(const QList<std::pair<QString, QString>>& english, QString* reason) {
        if (!m_dir.isValid()) {
            *reason = QStringLiteral("no temporary folder");
            return false;
        }
        QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"en\">\n"
                                    "<context><name>AppLocalizer</name>\n");
        for (const auto& [source, translation] : english)
            ts += QStringLiteral("<message><source>%1</source><translation>%2</translation>"
                                 "</message>\n")
                      .arg(source.toHtmlEscaped(), translation.toHtmlEscaped());
        ts += QStringLiteral("</context>\n</TS>\n");
        const QString tsPath = m_dir.filePath(QStringLiteral("pelmar_en.ts"));
        QFile file(tsPath);
        if (!file.open(QIODevice::WriteOnly)) {
            *reason = QStringLiteral("cannot write the table");
            return false;
        }
        file.write(ts.toUtf8());
        file.close();
        *reason = releaseTranslations(tsPath, m_dir.filePath(QStringLiteral("pelmar_en.qm")));
        if (!reason->isEmpty())
            return false;
        AppLocalizer::setResourceRootForTesting(m_dir.path());
        return true;
    }

    ~TranslationFixture() { AppLocalizer::setResourceRootForTesting({}); }

private:
    QTemporaryDir m_dir;
};
