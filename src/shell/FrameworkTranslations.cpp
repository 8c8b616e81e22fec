/*
 * Keeps up to two translation tables in the application for one language, one from the program's
 * resources and one from a folder of Qt tables. A change of language takes the old pair out, loads
 * the new pair and installs what was found. A table that is absent or unreadable stays null and is
 * skipped.
 */
#include "FrameworkTranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QString& installedFolderOverride() {
    static QString folder;
    return folder;
}

QString installedFolder() {
    const QString& folder = installedFolderOverride();
    return folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
}

// A table loaded from `file`, or nothing when there is none.
std::unique_ptr<QTranslator> load(const QString& file) {
    auto translator = std::make_unique<QTranslator>();
    if (!QFile::exists(file) || !translator->load(file))
        return nullptr;
    return translator;
}

} // namespace

FrameworkTranslations::FrameworkTranslations() = default;

FrameworkTranslations::~FrameworkTranslations() {
    remove();
}

void FrameworkTranslations::apply(AppLanguage language) {
    if (language == AppLanguage::system)
        language = AppLanguage::systemResolved();
    // Compared after resolving, so going from system to the language it stands for reloads
    // nothing. The initial value is system, which a resolved language never equals, so the first
    // call gets through.
    if (language == m_language)
        return;
    remove();
    m_language = language;
    const QString name = language.rawValue();
    m_own = load(QStringLiteral(":/i18n/framework_") + name + QStringLiteral(".qm"));
    m_installed =
        load(installedFolder() + QStringLiteral("/qtbase_") + name + QStringLiteral(".qm"));
    // The table installed last is asked first: Qt's own where it has the text.
    for (QTranslator* table : {m_own.get(), m_installed.get()}) {
        if (table)
            QCoreApplication::installTranslator(table);
    }
}

void FrameworkTranslations::remove() {
    for (QTranslator* table : {m_installed.get(), m_own.get()}) {
        if (table)
            QCoreApplication::removeTranslator(table);
    }
    m_installed.reset();
    m_own.reset();
}

void FrameworkTranslations::setInstalledFolderForTesting(const QString& folder) {
    installedFolderOverride() = folder;
}
