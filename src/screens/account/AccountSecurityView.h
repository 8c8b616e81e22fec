#pragma once

#include "AccountActions.h"

#include <QPointer>
#include <QWidget>

class AccountButton;
class AccountSecureField;
class AppState;
class DSSpinner;
class DSSymbolView;
class DSText;
class QLineEdit;
class QPushButton;

// The two-step verification panel of the security tab. It shows whether the account asks for an
// e-mail code after the password, and switches that in two steps: the current password makes the
// service mail a code, the code confirms the switch. It reads the store's security state,
// challenge and loading flag, and asks for every change through the account screen's actions.
//
// The panel loads the security state each time it comes on screen, and drops the typed password
// and code and the pending challenge when it leaves the screen. Minimising the window is neither:
// the user minimises to read the e-mail, and the pending code must survive.
class AccountSecurityView : public QWidget {
    Q_OBJECT

public:
    enum class Face { reload, loading, password, codeEntry };

    AccountSecurityView(const AppState* appState, AccountActions actions,
                        QWidget* parent = nullptr);

    Face face() const;
    QString password() const;
    QString code() const;

    AccountSecureField* passwordField() const { return m_passwordField; }
    QLineEdit* codeInput() const { return m_codeInput; }
    AccountButton* toggleButton() const { return m_toggleButton; }
    AccountButton* confirmButton() const { return m_confirmButton; }
    AccountButton* cancelButton() const { return m_cancelButton; }
    QPushButton* reloadButton() const { return m_reloadButton; }
    DSSpinner* progressIndicator() const { return m_spinner; }
    // The status row's text and symbol.
    QString statusText() const;
    QString statusSymbol() const;
    QString codePrompt() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void toggle();
    void confirm();
    void cancel();
    void reload();
    void dropChallenge();
    void retranslate();

    QPointer<const AppState> m_appState;
    AccountActions m_actions;
    QString m_password;
    QString m_code;

    QWidget* m_statusRow;
    DSSymbolView* m_statusSymbol;
    DSText* m_statusText;
    AccountSecureField* m_passwordField;
    AccountButton* m_toggleButton;
    DSText* m_codePrompt;
    QWidget* m_codeRow;
    QLineEdit* m_codeInput;
    AccountButton* m_confirmButton;
    AccountButton* m_cancelButton;
    QPushButton* m_reloadButton;
    DSSpinner* m_spinner;
};
