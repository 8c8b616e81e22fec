#pragma once

#include "AppLanguage.h"

#include <QString>
#include <memory>

class QTranslator;

// Qt's own texts (the standard buttons of dialogs, the file picker, the context menus of text
// fields) in the interface language. Qt's installed table of a language is used where the
// system has one (Debian: qt6-translations-l10n); Qt ships none for Vietnamese, so the console
// carries its own table for the Qt dialogs and menus it shows.
//
// Installing a table makes Qt's widgets, open dialogs included, take their texts up again at
// once; apply() again after every change of the language preference.
class FrameworkTranslations {
public:
    FrameworkTranslations();
    // Takes its tables out of the application again.
    ~FrameworkTranslations();
    FrameworkTranslations(const FrameworkTranslations&) = delete;
    FrameworkTranslations& operator=(const FrameworkTranslations&) = delete;

    // Installs the tables of a language (system resolves to vi or en) in place of the previous
    // ones; does nothing when that language is already in place.
    void apply(AppLanguage language);
    // The language in place: vi or en, or system before the first apply().
    AppLanguage language() const { return m_language; }

    // The folder of Qt's installed tables; tests point it elsewhere (empty: the installed one).
    static void setInstalledFolderForTesting(const QString& folder);

private:
    void remove();

    AppLanguage m_language = AppLanguage::system;
    std::unique_ptr<QTranslator> m_installed; // Qt's own table, when the system has one
    std::unique_ptr<QTranslator> m_own;       // the console's table, for languages Qt lacks
};
