#pragma once

#include "AccountActions.h"
#include "AccountDetailTab.h"
#include "AccountSecurityView.h"
#include "DSCardFrame.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

class AccountButton;
class AccountSecureField;

class AppState;
class DSSegmentedControl;
class QLineEdit;
class QVBoxLayout;
class SensitiveEmailEditor;

// The editor card of the account screen: a picker between the account tab (user name shown
// read-only, e-mail and full name with save and discard) and the security tab (the two-step
// panel, then the password change). It holds the screen's drafts; switching tabs keeps them. The
// two-step panel is built anew each time the security tab is shown.
//
// The card checks nothing: it hands the values as typed to its actions, and the outcome shows
// in the window's alert.
class AccountEditorCard : public DSCardFrame {
    Q_OBJECT

public:
    // `appState` is read only, by the two-step panel; every change goes through `actions`.
    AccountEditorCard(AccountDetailTab tab, const AppState* appState, AccountActions actions,
                      QWidget* parent = nullptr);

    AccountDetailTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(AccountDetailTab tab);

    // The account's values: the read-only user name, and what Discard restores (nothing while
    // no account is loaded, which empties both drafts).
    void setUsername(const QString& username);
    void setSavedProfile(const std::optional<QString>& email,
                         const std::optional<QString>& fullName);

    QString email() const { return m_email; }
    QString fullName() const { return m_fullName; }
    // Replaces both drafts, as a seeding from the account does.
    void setProfileDrafts(const QString& email, const QString& fullName);

    QString currentPassword() const;
    QString newPassword() const;
    QString retypePassword() const;
    bool isChangingPassword() const { return m_changingPassword; }

    DSSegmentedControl* tabPicker() const { return m_picker; }
    QLineEdit* usernameField() const { return m_username; }
    SensitiveEmailEditor* emailEditor() const { return m_emailEditor; }
    QLineEdit* fullNameField() const { return m_fullNameField; }
    AccountButton* saveButton() const { return m_saveButton; }
    AccountButton* discardProfileButton() const { return m_discardProfileButton; }
    AccountSecureField* currentPasswordField() const { return m_currentPassword; }
    AccountSecureField* newPasswordField() const { return m_newPassword; }
    AccountSecureField* retypePasswordField() const { return m_retypePassword; }
    AccountButton* changePasswordButton() const { return m_changePasswordButton; }
    AccountButton* discardPasswordButton() const { return m_discardPasswordButton; }
    // The panel while the security tab is shown, else null.
    AccountSecurityView* securityView() const { return m_securityView; }

Q_SIGNALS:
    void selectedTabChanged(AccountDetailTab tab);
    void fullNameChanged(const QString& fullName);

private:
    QWidget* buildAccountTab();
    QWidget* buildSecurityTab();
    void showSelectedTab();
    void saveProfile();
    void discardProfile();
    void changePassword();
    void clearPasswords();
    void setChangingPassword(bool changing);

    QPointer<const AppState> m_appState;
    AccountActions m_actions;

    AccountDetailTab m_selectedTab;
    QString m_email;
    QString m_fullName;
    std::optional<QString> m_savedEmail;
    std::optional<QString> m_savedFullName;
    bool m_changingPassword = false;

    DSSegmentedControl* m_picker;
    QWidget* m_accountTab;
    QWidget* m_securityTab;
    QLineEdit* m_username = nullptr;
    SensitiveEmailEditor* m_emailEditor = nullptr;
    QLineEdit* m_fullNameField = nullptr;
    AccountButton* m_saveButton = nullptr;
    AccountButton* m_discardProfileButton = nullptr;
    QVBoxLayout* m_securitySlot = nullptr;
    QPointer<AccountSecurityView> m_securityView;
    AccountSecureField* m_currentPassword = nullptr;
    AccountSecureField* m_newPassword = nullptr;
    AccountSecureField* m_retypePassword = nullptr;
    AccountButton* m_changePasswordButton = nullptr;
    AccountButton* m_discardPasswordButton = nullptr;
};
