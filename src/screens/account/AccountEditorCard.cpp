/*
 * Holds a profile page and a security page under a segmented control and shows one of them at a
 * time. The profile drafts follow their fields through signals and are kept apart from the saved
 * values, which serve only to undo edits. Passwords are not copied into members but read from
 * their fields when the change is asked for. Saving and changing the password go out through the
 * actions given at construction, as coroutines that run on without blocking the card. Both pages
 * and the picker must be built before showSelectedTab() runs, as it touches all three.
 */
#include "AccountEditorCard.h"

#include "AccessibleName.h"
#include "AccountButton.h"
#include "AccountDivider.h"
#include "AccountSecureField.h"
#include "AccountSecurityView.h"
#include "AccountText.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "DS.h"
#include "DSFont.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DSSegmentedControl.h"
#include "DSText.h"
#include "PreferenceNotifier.h"
#include "SensitiveEmailEditor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using AccountText::key;

// Callers wrap the text in QT_TRANSLATE_NOOP, because the translation tools collect literals and
// could not see through the parameter here.
DSText* tabTitle(const char* text, QWidget* parent) {
    return new DSText(key(text), DSText::Lookup::localized,
                      DSFont::system(18, QFont::Bold, DSFont::Design::rounded), DS::textPrimary(),
                      parent);
}

// A caption over its control, spacing 6; the caption names `named`, the field inside the control.
QWidget* group(const char* caption, QWidget* control, QWidget* named, QWidget* note = nullptr) {
    // Null is passed for a control that takes care of its accessible name itself.
    if (named)
        AccessibleName::follow(named, key(caption));
    // Created without a parent: the tab's layout adopts the block when it is added, just as the
    // block's own layout adopts the control and the note.
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new DSLabel(key(caption), block));
    layout->addWidget(control);
    if (note)
        layout->addWidget(note);
    return block;
}

// The stretch at the end takes the spare width, so the buttons stay together at the leading edge.
// The row has no owner until the caller adds it to a layout.
QHBoxLayout* buttonRow(QWidget* primary, QWidget* secondary) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(primary);
    row->addWidget(secondary);
    row->addStretch(1);
    return row;
}

} // namespace

AccountEditorCard::AccountEditorCard(AccountDetailTab tab, const AppState* appState,
                                     AccountActions actions, QWidget* parent)
    : DSCardFrame(nullptr, parent)
    , m_appState(appState)
    , m_actions(std::move(actions))
    , m_selectedTab(tab) {
    setObjectName(QStringLiteral("accountEditorCard"));
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);

    m_picker = new DSSegmentedControl(this);
    m_picker->setObjectName(QStringLiteral("accountTabPicker"));
    // Its segments switch the card's pages: tabs to assistive tools.
    m_picker->setKind(DSChoiceButton::Kind::page);
    AccessibleName::follow(m_picker, key(QT_TRANSLATE_NOOP("AppLocalizer", "Account sections")));
    // The raw value of a tab is its segment's identity: the picker reports it when the user
    // chooses, and showSelectedTab() selects by it.
    for (AccountDetailTab each : AccountDetailTab::allCases())
        m_picker->addSegment(each.rawValue(),
                             each == AccountDetailTab::security
                                 ? key(QT_TRANSLATE_NOOP("AppLocalizer", "Security"))
                                 : key(QT_TRANSLATE_NOOP("AppLocalizer", "Thông tin tài khoản")));
    connect(m_picker, &DSSegmentedControl::selectionChanged, this, [this](const QString& value) {
        // A value that belongs to no tab is ignored and the current page stays.
        if (const auto chosen = AccountDetailTab::fromRawValue(value))
            setSelectedTab(*chosen);
    });
    column->addWidget(m_picker);

    // The tab not shown is hidden and takes no room.
    m_accountTab = buildAccountTab();
    m_securityTab = buildSecurityTab();
    column->addWidget(m_accountTab);
    column->addWidget(m_securityTab);
    // Takes up spare height, so the pages keep to the top when the card is stretched.
    column->addStretch(1);
    // Shows the first tab without a signal, as the selection has not changed. If it is the
    // security tab, this also builds its two-step panel.
    showSelectedTab();
}

QWidget* AccountEditorCard::buildAccountTab() {
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("accountTab"));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(tabTitle(QT_TRANSLATE_NOOP("AppLocalizer", "Thông tin tài khoản"), tab));

    m_username = new QLineEdit;
    m_username->setObjectName(QStringLiteral("accountUsername"));
    m_username->setFont(DSFont::system(13));
    // The field only displays the user name; setUsername() fills it.
    m_username->setEnabled(false);
    auto* note = new DSText(key(QT_TRANSLATE_NOOP("AppLocalizer", "Username không thể thay đổi.")),
                            DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::caption),
                            DS::textSub());
    layout->addWidget(group(QT_TRANSLATE_NOOP("AppLocalizer", "Username"), dsInputStyle(m_username),
                            m_username, note));

    m_emailEditor = new SensitiveEmailEditor;
    m_emailEditor->setObjectName(QStringLiteral("accountEmail"));
    // The editor names its own field.
    layout->addWidget(group(QT_TRANSLATE_NOOP("AppLocalizer", "Email"), m_emailEditor, nullptr));
    // Only the draft is updated. No signal goes out, as the summary shows the saved e-mail and not
    // the draft.
    connect(m_emailEditor, &SensitiveEmailEditor::emailChanged, this,
            [this](const QString& email) { m_email = email; });

    m_fullNameField = new QLineEdit;
    m_fullNameField->setObjectName(QStringLiteral("accountFullName"));
    m_fullNameField->setFont(DSFont::system(13));
    layout->addWidget(group(QT_TRANSLATE_NOOP("AppLocalizer", "Full Name"),
                            dsInputStyle(m_fullNameField), m_fullNameField));
    connect(m_fullNameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        // textChanged comes for setText() as well as for typing, so discarding an edit also
        // reaches the listeners of fullNameChanged. A text equal to the draft is not announced
        // again.
        if (text == m_fullName)
            return;
        // Stored before the signal, because a listener may read the draft back while handling it,
        // as the account screen does to show the name.
        m_fullName = text;
        Q_EMIT fullNameChanged(m_fullName);
    });

    m_saveButton = new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Save Changes")),
                                     AccountButton::Style::primary, {}, tab);
    m_saveButton->setObjectName(QStringLiteral("accountSave"));
    m_discardProfileButton = new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Discard")),
                                               AccountButton::Style::secondary, {}, tab);
    m_discardProfileButton->setObjectName(QStringLiteral("accountDiscard"));
    layout->addLayout(buttonRow(m_saveButton, m_discardProfileButton));
    connect(m_saveButton, &AccountButton::clicked, this, &AccountEditorCard::saveProfile);
    connect(m_discardProfileButton, &AccountButton::clicked, this,
            &AccountEditorCard::discardProfile);

    // A QLineEdit keeps its placeholder as plain text, so it has to be translated again when a
    // preference changes. The first texts are set separately below.
    PreferenceNotifier::watch(tab, [this] {
        m_username->setPlaceholderText(AppLocalizer::localized("Username"));
        m_fullNameField->setPlaceholderText(AppLocalizer::localized("Tên hiển thị"));
    });
    m_username->setPlaceholderText(AppLocalizer::localized("Username"));
    m_fullNameField->setPlaceholderText(AppLocalizer::localized("Tên hiển thị"));
    return tab;
}

QWidget* AccountEditorCard::buildSecurityTab() {
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("securityTab"));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(tabTitle(QT_TRANSLATE_NOOP("AppLocalizer", "Security"), tab));

    // Left empty here; showSelectedTab() puts the two-step panel in it. The slot keeps the panel's
    // place above the divider however often the panel is built again.
    m_securitySlot = new QVBoxLayout;
    m_securitySlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_securitySlot);

    // The line is 1 high, and the box's margins make that 6 + 1 + 6 = 13, in addition to the
    // spacing of 14 on either side.
    auto* dividerBox = new QVBoxLayout;
    dividerBox->setContentsMargins(0, 6, 0, 6);
    dividerBox->addWidget(new AccountDivider(tab));
    layout->addLayout(dividerBox);

    layout->addWidget(new DSText(
        key(QT_TRANSLATE_NOOP("AppLocalizer", "Change Password")), DSText::Lookup::localized,
        DSFont::style(DSFont::TextStyle::headline), DS::textPrimary(), tab));
    m_currentPassword =
        new AccountSecureField(key(QT_TRANSLATE_NOOP("AppLocalizer", "Current Password")), tab);
    m_currentPassword->setObjectName(QStringLiteral("accountCurrentPassword"));
    m_newPassword =
        new AccountSecureField(key(QT_TRANSLATE_NOOP("AppLocalizer", "New Password")), tab);
    m_newPassword->setObjectName(QStringLiteral("accountNewPassword"));
    m_retypePassword =
        new AccountSecureField(key(QT_TRANSLATE_NOOP("AppLocalizer", "Retype New Password")), tab);
    m_retypePassword->setObjectName(QStringLiteral("accountRetypePassword"));
    layout->addWidget(m_currentPassword);
    layout->addWidget(m_newPassword);
    layout->addWidget(m_retypePassword);

    m_changePasswordButton =
        new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Change Password")),
                          AccountButton::Style::primary, {}, tab);
    m_changePasswordButton->setObjectName(QStringLiteral("accountChangePassword"));
    m_discardPasswordButton = new AccountButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Discard")),
                                                AccountButton::Style::secondary, {}, tab);
    m_discardPasswordButton->setObjectName(QStringLiteral("accountDiscardPasswords"));
    layout->addLayout(buttonRow(m_changePasswordButton, m_discardPasswordButton));
    connect(m_changePasswordButton, &AccountButton::clicked, this,
            &AccountEditorCard::changePassword);
    connect(m_discardPasswordButton, &AccountButton::clicked, this,
            &AccountEditorCard::clearPasswords);
    return tab;
}

void AccountEditorCard::setSelectedTab(AccountDetailTab tab) {
    // Compared before the member is overwritten. If setting the picker should lead back here
    // through selectionChanged, the tab is already the current one by then, so selectedTabChanged
    // goes out only once.
    const bool changed = tab != m_selectedTab;
    m_selectedTab = tab;
    showSelectedTab();
    if (changed)
        Q_EMIT selectedTabChanged(tab);
}

void AccountEditorCard::showSelectedTab() {
    const bool security = m_selectedTab == AccountDetailTab::security;
    m_picker->setSelection(m_selectedTab.rawValue());
    // The two-step panel lives only while its tab is shown: leaving the tab ends it (dropping a
    // pending code) and coming back builds it afresh.
    if (!security && m_securityView) {
        // deleteLater() acts only once control is back in the event loop, so the old panel is
        // hidden now to keep it from showing meanwhile. The pointer is cleared at once, so that a
        // quick return to the tab builds a new panel instead of reusing the dying one.
        m_securityView->hide();
        m_securityView->deleteLater();
        m_securityView = nullptr;
    }
    m_accountTab->setVisible(!security);
    m_securityTab->setVisible(security);
    // Choosing the security tab while it is already shown keeps the panel and whatever it is in
    // the middle of.
    if (security && !m_securityView) {
        m_securityView = new AccountSecurityView(m_appState, m_actions, m_securityTab);
        m_securitySlot->addWidget(m_securityView);
    }
}

void AccountEditorCard::setUsername(const QString& username) {
    // The account screen calls this with each refresh, and so with each edit of the full name; an
    // unchanged text is not set again.
    if (m_username->text() != username)
        m_username->setText(username);
}

void AccountEditorCard::setSavedProfile(const std::optional<QString>& email,
                                        const std::optional<QString>& fullName) {
    // Only remembered for discardProfile(). Fields and drafts stay as they are, so a reload of the
    // account does not overwrite what the user is typing.
    m_savedEmail = email;
    m_savedFullName = fullName;
}

void AccountEditorCard::setProfileDrafts(const QString& email, const QString& fullName) {
    // Set directly, so the draft is right whether or not the editor signals a text set from code.
    m_email = email;
    m_emailEditor->setEmail(email);
    // setText() moves the cursor to the end and drops the undo history, so an equal text is left
    // alone. A different one passes through the textChanged handler, which updates the draft and
    // emits fullNameChanged.
    if (m_fullNameField->text() != fullName)
        m_fullNameField->setText(fullName);
    // Covers the case where the field already held this text and no signal came.
    m_fullName = fullName;
}

QString AccountEditorCard::currentPassword() const {
    return m_currentPassword->text();
}

QString AccountEditorCard::newPassword() const {
    return m_newPassword->text();
}

QString AccountEditorCard::retypePassword() const {
    return m_retypePassword->text();
}

// Sends the drafts as they stand. Without an update action the press does nothing.
void AccountEditorCard::saveProfile() {
    if (!m_actions.updateAccount)
        return;
    // The saved values are not changed here, whatever the outcome: they follow only when
    // setSavedProfile() is called with the account's new data.
    QCoro::Task<bool> save = m_actions.updateAccount(m_email, m_fullName);
    QCoro::connect(std::move(save), this, [] {});
}

void AccountEditorCard::discardProfile() {
    // Without a loaded account there is nothing saved, and both fields become empty. Otherwise the
    // restored name also reaches the summary card through fullNameChanged.
    setProfileDrafts(m_savedEmail.value_or(QString()), m_savedFullName.value_or(QString()));
}

void AccountEditorCard::changePassword() {
    // One change at a time: a second press would repeat the change with the old password, fail,
    // and report an error for a change that went through.
    if (m_changingPassword || !m_actions.changePassword)
        return;
    // Comes before the action, because its task may already run during the call and the flag must
    // hold by then.
    setChangingPassword(true);
    // The members are named because all three values are strings: two of them swapped by position
    // would still compile.
    QCoro::Task<bool> change = m_actions.changePassword({.currentPassword = currentPassword(),
                                                         .newPassword = newPassword(),
                                                         .retypePassword = retypePassword()});
    // Runs when the task has finished and does not look at its result, so a failed change empties
    // the fields too. With the card as context, the continuation is dropped if the card is
    // destroyed first. The fields are cleared while still disabled, so nothing newly typed is
    // lost.
    QCoro::connect(std::move(change), this, [this] {
        clearPasswords();
        setChangingPassword(false);
    });
}

// Serves both the Discard button and the end of a change.
void AccountEditorCard::clearPasswords() {
    m_currentPassword->setText(QString());
    m_newPassword->setText(QString());
    m_retypePassword->setText(QString());
}

void AccountEditorCard::setChangingPassword(bool changing) {
    // The flag turns away calls of changePassword() that do not come from the disabled button.
    // Discard is disabled as well, so the fields keep their contents until the change has
    // finished.
    m_changingPassword = changing;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_currentPassword, m_newPassword, m_retypePassword,
                                         m_changePasswordButton, m_discardPasswordButton})
        control->setEnabled(!changing);
}
