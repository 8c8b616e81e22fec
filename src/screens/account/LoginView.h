#pragma once

#include "AppLanguage.h"
#include "RegistrationForm.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppState;
class DSIconButton;
class DSLabel;
class DSLinkButton;
class DSText;
class LoginCodeField;
class LoginPrimaryButton;
class QLineEdit;
class QVBoxLayout;
class DSSegmentedControl;

// The window's content while signed out: sign in, register, and confirm the e-mail code that the
// service sent (e-mail verification or the two-step sign-in code). It never changes the store:
// every action is a callback of its Actions, bound by the shell, and the outcome is read back
// from the store (session, loading flag and pending code challenge).
class LoginView : public QWidget {
    Q_OBJECT

public:
    enum class Field { identifier, email, password, confirmation, code };

    // Everything the screen asks of the store, bound by the shell.
    struct Actions {
        // The name and password fields write the session's as they are typed.
        std::function<void(QString username)> setUsername;
        std::function<void(QString password)> setPassword;
        // A switch between signing in and registering starts without the last outcome's texts.
        std::function<void()> clearMessages;
        // Signs in with the session's name and password.
        std::function<QCoro::Task<>()> signIn;
        std::function<QCoro::Task<>(RegistrationForm form)> registerAccount;
        // The pending challenge's code, as typed; and a new code for it.
        std::function<QCoro::Task<>(QString code)> submitCode;
        std::function<QCoro::Task<>()> resendCode;
        // Leaves the code face: drops the challenge, the password and both texts.
        std::function<void()> cancel;
    };

    static constexpr int maximumCardWidth = 420;

    // `appState` is read only and must outlive the screen.
    LoginView(const AppState* appState, Actions actions, QWidget* parent = nullptr);
    ~LoginView() override;

    bool isRegistering() const { return m_registering; }
    bool isShowingCodeFace() const;

    // The form face's action, also run by Return in any of its fields.
    void submit();

Q_SIGNALS:
    // The preferences button was pressed; the shell opens its preferences sheet.
    void settingsRequested();

private:
    QWidget* buildFormFace();
    QWidget* buildCodeFace();
    void ensureCodeFace();
    void ensureRegistrationFields();
    void setRegisteringByUser(bool registering);
    void applyMode();
    void syncFromSession();
    void updateFace();
    void onChallengeChanged();
    void updateControls();
    void confirmCode();
    void resend();
    void goBack();
    void setFocusedField(Field field);
    void retranslate();
    void putSettingsFirstInTabOrder();
    AppLanguage language() const;

    const AppState* m_appState;
    Actions m_actions;

    // View state of the screen.
    bool m_registering = false;
    bool m_showsPassword = false;
    // The fields are being set to the store's values.
    bool m_syncingFromSession = false;
    std::optional<QString> m_shownChallengeId;

    DSIconButton* m_settingsButton = nullptr;

    // Form face.
    QVBoxLayout* m_cardLayout = nullptr;
    QWidget* m_formFace = nullptr;
    DSSegmentedControl* m_modePicker = nullptr;
    DSLabel* m_identifierLabel = nullptr;
    QLineEdit* m_identifier = nullptr;
    QVBoxLayout* m_fieldsLayout = nullptr;
    // Built when the form first registers.
    QWidget* m_emailBlock = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    DSIconButton* m_eyeButton = nullptr;
    QWidget* m_confirmationBlock = nullptr;
    QLineEdit* m_confirmation = nullptr;
    DSText* m_passwordRule = nullptr;
    LoginPrimaryButton* m_submitButton = nullptr;
    DSLinkButton* m_termsLink = nullptr;
    DSLinkButton* m_privacyLink = nullptr;

    // Code face.
    QWidget* m_codeFace = nullptr;
    DSText* m_codeTitle = nullptr;
    DSText* m_codePrompt = nullptr;
    LoginCodeField* m_code = nullptr;
    LoginPrimaryButton* m_confirmButton = nullptr;
    DSLinkButton* m_resendButton = nullptr;
    DSLinkButton* m_backButton = nullptr;
};
