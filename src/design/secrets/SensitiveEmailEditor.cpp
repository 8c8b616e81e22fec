/*
 * Keeps the address in m_email and copies it into the line edit while it is revealed. The eye
 * button, the application's state and hiding all go through setRevealed(), which swaps the mask
 * for the field and fills or empties it. Typing comes back through textChanged, which updates
 * m_email and then emits the signal. m_settingField marks the editor's own writes, so that they
 * are not taken for edits.
 */
#include "SensitiveEmailEditor.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSIconButton.h"
#include "DSInputFrame.h"
#include "MaskedValue.h"
#include "PreferenceNotifier.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

SensitiveEmailEditor::SensitiveEmailEditor(const QString& email, QWidget* parent)
    : QWidget(parent)
    , m_email(email) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    // The mask gets the untranslated key, since it looks its label up itself.
    m_mask = new MaskedValue(QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Email")));
    m_edit = new QLineEdit;
    m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_edit->hide();
    m_revealButton = new DSIconButton(QStringLiteral("eye"), 13, DS::textPrimary());
    m_revealButton->setMinimumBox(32);
    m_revealButton->setShowsToolTip(false);
    rowLayout->addWidget(m_mask, 1);
    rowLayout->addWidget(m_edit, 1);
    rowLayout->addWidget(m_revealButton);
    outer->addWidget(dsInputStyle(row));
    // The row keeps the height of a text field whether masked or not.
    row->setMinimumHeight(std::max(m_edit->sizeHint().height(), 32) - 8);

    // Any change of the revealed text is the new address, whoever made it (typing, an assistive
    // tool); the editor's own filling and emptying of the field is not.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Without these checks, emptying the field on masking would replace the address with an
        // empty text and announce it.
        if (m_settingField || !m_revealed || text == m_email)
            return;
        m_email = text;
        Q_EMIT emailChanged(m_email);
    });
    connect(m_revealButton, &QAbstractButton::clicked, this, [this] { setRevealed(!m_revealed); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    setRevealed(false);
            });
    PreferenceNotifier::watch(this, [this] { refresh(); });
    refresh();
}

// Does not emit emailChanged(), so a listener may hand the received address straight back without
// causing a loop.
void SensitiveEmailEditor::setEmail(const QString& email) {
    m_email = email;
    // Equal text is not written again, because setText() would move the cursor to the end while
    // the user types.
    if (m_revealed && m_edit->text() != email) {
        const QScopedValueRollback setting(m_settingField, true);
        m_edit->setText(email);
    }
}

void SensitiveEmailEditor::setRevealed(bool revealed) {
    if (revealed == m_revealed)
        return;
    // Changed before the field is written, so the textChanged handler already sees the new state.
    m_revealed = revealed;
    {
        const QScopedValueRollback setting(m_settingField, true);
        m_edit->setText(revealed ? m_email : QString());
    }
    m_edit->setVisible(revealed);
    m_mask->setVisible(!revealed);
    if (revealed)
        m_edit->setFocus();
    refresh();
}

// Sets the looked-up texts and the button's look from the current state. It runs after each change
// of state and is also registered with PreferenceNotifier.
void SensitiveEmailEditor::refresh() {
    m_edit->setPlaceholderText(AppLocalizer::localized("Email"));
    m_edit->setAccessibleName(m_edit->placeholderText());
    m_revealButton->setSymbol(m_revealed ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_revealButton->setHelpText(
        m_revealed ? QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Hide value"))
                   : QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Show value")));
}

void SensitiveEmailEditor::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Does nothing when already masked, so repeated hiding is harmless.
    setRevealed(false);
}
