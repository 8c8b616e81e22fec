/*
 * Puts the preferences card into a dialog of fixed size, under a toolbar with a centred title and
 * a close button. The card stores choices by itself, so the dialog has no result to pass on: a
 * click and Enter both end in accept(), and Escape is left to QDialog. A language change resizes
 * the toolbar's balancing spacer and renews the window title.
 */
#include "AppSettingsView.h"
#include "TextKey.h"

#include "AppLocalizer.h"
#include "AppSettingsContent.h"
#include "DS.h"
#include "DSFont.h"
#include "DSText.h"
#include "DSTextButton.h"
#include "PreferenceNotifier.h"
#include "SheetChrome.h"
#include "ShellPreferences.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

AppSettingsView::AppSettingsView(QWidget* parent)
    : QDialog(parent)
    , m_content(new AppSettingsContent)
    , m_close(new DSTextButton(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Đóng")))) {
    setObjectName(QStringLiteral("appSettingsView"));
    setFixedSize(500, 340);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The chrome of every sheet: the toolbar strip with the centred title, here with its one
    // confirming item "Đóng" on the trailing side, over the page-coloured canvas.
    auto* toolbar = new SheetChrome::Toolbar;
    toolbar->setFixedHeight(SheetChrome::toolbarHeight);
    auto* title = new DSText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Settings")),
                             DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::headline),
                             DS::textPrimary());
    title->setAlignment(Qt::AlignCenter);
    title->setElides(true);
    m_close->setObjectName(QStringLiteral("settingsClose"));
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(12, 0, 12, 0);
    // Balances the close item so that the title stays centred.
    auto* balance = new QWidget;
    // With a hint of 60, the spacer covers 12 to 72 and the button 428 to 488 of the 500 wide
    // toolbar, so the title between them centres on 250.
    balance->setFixedWidth(m_close->sizeHint().width());
    toolbarLayout->addWidget(balance);
    toolbarLayout->addWidget(title, 1);
    toolbarLayout->addWidget(m_close);
    // The button's width depends on its translated text, so the spacer is measured again for each
    // language.
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, balance,
            [this, balance] { balance->setFixedWidth(m_close->sizeHint().width()); });
    layout->addWidget(toolbar);

    auto* canvas = new SheetChrome::Canvas;
    auto* body = new QVBoxLayout(canvas);
    body->setContentsMargins(24, 24, 24, 24);
    body->addWidget(m_content);
    // The stretch takes the height the card doesn't need and so keeps it at the top of the canvas.
    body->addStretch(1);
    layout->addWidget(canvas, 1);

    connect(m_close, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            &AppSettingsView::retranslate);
    retranslate();
}

void AppSettingsView::keyPressEvent(QKeyEvent* event) {
    // "Đóng" is the confirming item: Enter closes the sheet as Escape does.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Going through the button keeps one way to close: its clicked signal leads to accept().
        // The return keeps QDialog from also handling the key, which could press a default button.
        m_close->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The window title is a plain string on the dialog, not a DSText with a lookup of its own, so it
// is translated here, once from the constructor and again on each language change.
void AppSettingsView::retranslate() {
    const AppLanguage language = ShellPreferences::viewLanguage();
    setWindowTitle(AppLocalizer::localized("Settings", language));
}
