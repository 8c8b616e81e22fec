/*
 * Shows the two-step verification panel as one of several faces chosen from AppState, and turns
 * button presses into calls on the supplied actions. Data runs in a circle: an action is started,
 * AppState signals its change, and refresh() derives the face and the enabled states afresh, so no
 * handler switches faces itself. The typed password and code are mirrored in m_password and
 * m_code, which the buttons' enabled states depend on. Showing the panel starts a load; hiding it
 * clears both inputs and drops the challenge.
 */
#include "AccountSecurityView.h"

#include "AccountButton.h"
#include "AccountSecureField.h"
#include "AccountText.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "CodeRules.h"
#include "DS.h"
#include "DSFont.h"
#include "DSInputFrame.h"
#include "DSSpinner.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "MaskedValue.h"
#include "PreferenceNotifier.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using AccountText::key;

} // namespace

// The widgets of every face are created once, up front, and refresh() only toggles their
// visibility. All of them have to exist before the retranslate() at the end, which touches them
// without null checks.
AccountSecurityView::AccountSecurityView(const AppState* appState, AccountActions actions,
                                         QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("accountSecurityView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    // QT_TRANSLATE_NOOP only marks the literal for extraction and leaves it untranslated; the
    // lookup is left to DSText.
    auto* title = new DSText(key(QT_TRANSLATE_NOOP("AppLocalizer", "Xác minh hai bước")),
                             DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::headline),
                             DS::textPrimary(), this);
    auto* subtitle = new DSText(
        key(QT_TRANSLATE_NOOP("AppLocalizer", "Require an email code after your password.")),
        DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::subheadline), DS::textSub(),
        this);
    subtitle->setWraps(true);
    layout->addWidget(title);
    layout->addWidget(subtitle);

    // Status row: on or off, and the masked address (the address itself is never shown).
    m_statusRow = new QWidget(this);
    auto* status = new QHBoxLayout(m_statusRow);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(6);
    m_statusSymbol = new DSSymbolView(QStringLiteral("shield"), 12, DS::textSub(), m_statusRow);
    m_statusText =
        new DSText(QString(), DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::caption),
                   DS::textSub(), m_statusRow);
    m_statusText->setObjectName(QStringLiteral("securityStatus"));
    status->addWidget(m_statusSymbol);
    status->addWidget(m_statusText);
    status->addStretch(1);
    status->addWidget(
        new MaskedValue(key(QT_TRANSLATE_NOOP("AppLocalizer", "Email")), m_statusRow));
    layout->addWidget(m_statusRow);

    // Password face.
    m_passwordField =
        new AccountSecureField(key(QT_TRANSLATE_NOOP("AppLocalizer", "Current Password")), this);
    m_passwordField->setObjectName(QStringLiteral("securityPassword"));
    layout->addWidget(m_passwordField);
    m_toggleButton = new AccountButton(QString(), AccountButton::Style::prominent, {}, this);
    m_toggleButton->setObjectName(QStringLiteral("securityToggle"));
    layout->addWidget(m_toggleButton, 0, Qt::AlignLeft);
    // Clearing the field from code comes through here as well, so m_password empties with it and
    // the toggle button is disabled.
    connect(m_passwordField, &AccountSecureField::textChanged, this, [this](const QString& text) {
        m_password = text;
        refresh();
    });
    // Return does not pass through the button, so its enabled state is checked here; otherwise an
    // empty password, or a second request during loading, could be submitted.
    connect(m_passwordField, &AccountSecureField::returnPressed, this, [this] {
        if (m_toggleButton->isEnabled())
            toggle();
    });
    connect(m_toggleButton, &AccountButton::clicked, this, &AccountSecurityView::toggle);

    // Code-entry face.
    m_codePrompt = new DSText(QString(), DSText::Lookup::verbatim,
                              DSFont::style(DSFont::TextStyle::subheadline), DS::textSub(), this);
    m_codePrompt->setObjectName(QStringLiteral("securityCodePrompt"));
    m_codePrompt->setWraps(true);
    layout->addWidget(m_codePrompt);
    m_codeInput = new QLineEdit;
    m_codeInput->setObjectName(QStringLiteral("securityCode"));
    m_codeInput->setFont(DSFont::system(13));
    m_codeInput->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText |
                                     Qt::ImhSensitiveData);
    m_codeRow = dsInputStyle(m_codeInput, this);
    layout->addWidget(m_codeRow);
    auto* codeActions = new QHBoxLayout;
    codeActions->setSpacing(10);
    m_confirmButton = new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Xác nhận")),
                                        AccountButton::Style::prominent, {}, this);
    m_confirmButton->setObjectName(QStringLiteral("securityConfirm"));
    m_cancelButton = new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Hủy")),
                                       AccountButton::Style::borderless, {}, this);
    m_cancelButton->setObjectName(QStringLiteral("securityCancel"));
    codeActions->addWidget(m_confirmButton);
    codeActions->addWidget(m_cancelButton);
    codeActions->addStretch(1);
    layout->addLayout(codeActions);
    connect(m_codeInput, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_code = text;
        refresh();
    });
    // The same check as for the password: Return counts only while the confirm button would accept
    // a click.
    connect(m_codeInput, &QLineEdit::returnPressed, this, [this] {
        if (m_confirmButton->isEnabled())
            confirm();
    });
    connect(m_confirmButton, &AccountButton::clicked, this, &AccountSecurityView::confirm);
    connect(m_cancelButton, &AccountButton::clicked, this, &AccountSecurityView::cancel);

    // Reload face.
    m_reloadButton = new QPushButton(this);
    m_reloadButton->setObjectName(QStringLiteral("securityReload"));
    m_reloadButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_reloadButton, 0, Qt::AlignLeft);
    connect(m_reloadButton, &QPushButton::clicked, this, &AccountSecurityView::reload);

    m_spinner = new DSSpinner(16, this);
    m_spinner->setObjectName(QStringLiteral("securitySpinner"));
    layout->addWidget(m_spinner, 0, Qt::AlignLeft);

    // Three separate signals lead to the same refresh(), which reads the whole state each time, so
    // the order in which they arrive does not matter.
    if (m_appState) {
        connect(m_appState, &AppState::securityChanged, this, &AccountSecurityView::refresh);
        connect(m_appState, &AppState::securityChallengeChanged, this,
                &AccountSecurityView::refresh);
        connect(m_appState, &AppState::isSecurityLoadingChanged, this,
                &AccountSecurityView::refresh);
    }
    PreferenceNotifier::watch(this, [this] { retranslate(); });
    retranslate();
}

// Loading is a face only while there is no security state yet. If a reload runs once that state is
// present, the password or code face stays up with its main button disabled and the spinner below.
// Without an AppState the result is the reload face.
AccountSecurityView::Face AccountSecurityView::face() const {
    if (!m_appState || !m_appState->security())
        return m_appState && m_appState->isSecurityLoading() ? Face::loading : Face::reload;
    return m_appState->securityChallenge() ? Face::codeEntry : Face::password;
}

QString AccountSecurityView::password() const {
    return m_password;
}

QString AccountSecurityView::code() const {
    return m_code;
}

QString AccountSecurityView::statusText() const {
    return m_statusText->shownText();
}

QString AccountSecurityView::statusSymbol() const {
    return m_statusSymbol->symbol();
}

QString AccountSecurityView::codePrompt() const {
    return m_codePrompt->text();
}

// Runs on every keystroke as well as on state changes, so it must stay repeatable: apart from the
// focus step, running it twice gives the same result.
void AccountSecurityView::refresh() {
    const Face face = this->face();
    const bool loading = m_appState && m_appState->isSecurityLoading();
    // Also false while nothing is loaded, but the status row and the toggle button are hidden
    // then, so no wrong "off" is shown.
    const bool enabled =
        m_appState && m_appState->security() && m_appState->security()->twoFactorEnabled;

    m_statusRow->setVisible(face == Face::password || face == Face::codeEntry);
    m_statusSymbol->setSymbol(enabled ? QStringLiteral("checkmark.shield.fill")
                                      : QStringLiteral("shield"));
    m_statusText->setText(enabled ? key(QT_TRANSLATE_NOOP("AppLocalizer", "Đã bật"))
                                  : key(QT_TRANSLATE_NOOP("AppLocalizer", "Chưa bật")));

    m_passwordField->setVisible(face == Face::password);
    m_toggleButton->setVisible(face == Face::password);
    m_toggleButton->setTitle(enabled
                                 ? key(QT_TRANSLATE_NOOP("AppLocalizer", "Tắt xác minh hai bước"))
                                 : key(QT_TRANSLATE_NOOP("AppLocalizer", "Bật xác minh hai bước")));
    m_toggleButton->setEnabled(!loading && !m_password.isEmpty());

    const bool codeFace = face == Face::codeEntry;
    // Has to be read before the setVisible() calls below change it. isHidden() tells whether the
    // row itself was hidden, regardless of its ancestors.
    const bool codeFaceWasHidden = m_codeRow->isHidden();
    m_codePrompt->setVisible(codeFace);
    m_codeRow->setVisible(codeFace);
    m_confirmButton->setVisible(codeFace);
    m_cancelButton->setVisible(codeFace);
    if (codeFace) {
        // The code face is returned only when both AppState and a challenge are present, which is
        // what allows this dereference.
        m_codePrompt->setText(AppLocalizer::localized("Nhập mã đã gửi đến") + QLatin1Char(' ') +
                              m_appState->securityChallenge()->emailHint);
        // Focus moves only on the switch to the code face. Without that condition each later
        // refresh would pull focus back to the input, for instance from the cancel button.
        if (codeFaceWasHidden && isVisible())
            m_codeInput->setFocus(Qt::OtherFocusReason);
    }
    m_confirmButton->setEnabled(!loading && CodeRules::isCodeReady(m_code));

    m_reloadButton->setVisible(face == Face::reload);
    // Follows the loading flag and not the face, so it also turns during a reload or a change made
    // from another face.
    m_spinner->setVisible(loading);
}

// Covers the texts set directly on Qt widgets. The closing refresh() is needed for the code
// prompt, whose looked-up part is rebuilt only there.
void AccountSecurityView::retranslate() {
    m_codeInput->setPlaceholderText(AppLocalizer::localized("Mã xác thực 6 chữ số"));
    m_codeInput->setAccessibleName(m_codeInput->placeholderText());
    m_reloadButton->setText(AppLocalizer::localized("Reload"));
    refresh();
}

void AccountSecurityView::toggle() {
    if (!m_appState || !m_appState->security() || !m_actions.beginSecurityChange)
        return;
    // The request is the opposite of the current state: with two-step verification on, enable is
    // false and the action is asked to turn it off.
    const bool enable = !m_appState->security()->twoFactorEnabled;
    QCoro::Task<> change = m_actions.beginSecurityChange(enable, m_password);
    // The task carries no result, so the password is cleared on completion without knowing the
    // outcome, and a retry needs it typed again. With this as context, the handler is not run once
    // the panel is gone.
    QCoro::connect(std::move(change), this, [this] { m_passwordField->setText(QString()); });
}

void AccountSecurityView::confirm() {
    if (!m_appState || !m_actions.confirmSecurityChange)
        return;
    QCoro::Task<> confirmation = m_actions.confirmSecurityChange(m_code);
    // The code is cleared on completion in the same way, which disables the confirm button again
    // through textChanged.
    QCoro::connect(std::move(confirmation), this, [this] { m_codeInput->clear(); });
}

void AccountSecurityView::dropChallenge() {
    if (m_appState && m_actions.dropSecurityChallenge)
        m_actions.dropSecurityChallenge();
}

// The face does not change here; it goes back when AppState reports the challenge gone.
void AccountSecurityView::cancel() {
    dropChallenge();
    m_codeInput->clear();
}

void AccountSecurityView::reload() {
    // Nothing is left to do on completion, since the loaded state arrives through the AppState
    // signals.
    if (m_appState && m_actions.loadSecurity)
        QCoro::connect(m_actions.loadSecurity(), this, [] {});
}

void AccountSecurityView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Comes before the spontaneous check, so a restored window is brought up to date too, just
    // without a new load.
    refresh();
    // A window coming back from the taskbar is no new appearance.
    if (event->spontaneous())
        return;
    reload();
}

void AccountSecurityView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising the window hides it without the panel leaving the screen.
    if (event->spontaneous())
        return;
    // Typed secrets do not outlive the panel's time on screen. Both fields are emptied through
    // their signals, so m_password and m_code go with them.
    m_passwordField->setText(QString());
    m_codeInput->clear();
    // Called whether or not a challenge is pending; leaving the panel halfway through code entry
    // abandons that attempt.
    dropChallenge();
}
