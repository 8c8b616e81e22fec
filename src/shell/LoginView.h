#pragma once

#include "AppLanguage.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppState;
class AppSettingsView;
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
// service sent (e-mail verification or the two-step sign-in code). It sends nothing itself: every
// action is a call of the store, and the outcome is read back from the store.
class LoginView : public QWidget {
    Q_OBJECT

public:
    enum class Field { identifier, email, password, confirmation, code };

    static constexpr int maximumCardWidth = 420;

    explicit LoginView(AppState* appState, QWidget* parent = nullptr);
    ~LoginView() override;

    bool isRegistering() const { return m_registering; }
    bool isShowingCodeFace() const;

    // The form face's action, also run by Return in any of its fields.
    void submit();

private:
    QWidget* buildFormFace();
    QWidget* buildCodeFace();
    void ensureCodeFace();
    void setRegisteringByUser(bool registering);
    void applyMode();
    void syncFromSession();
    void updateFace();
    void onChallengeChanged();
    void updateControls();
    void confirmCode();
    void resend();
    void goBack();
    void openSettings();
    void setFocusedField(Field field);
    void retranslate();
    void putSettingsFirstInTabOrder();
    AppLanguage language() const;

    AppState* m_appState;

    // View state of the screen.
    bool m_registering = false;
    bool m_showsPassword = false;
    std::optional<QString> m_shownChallengeId;

    DSIconButton* m_settingsButton = nullptr;
    QPointer<AppSettingsView> m_settingsSheet;

    // Form face.
    QVBoxLayout* m_cardLayout = nullptr;
    QWidget* m_formFace = nullptr;
    DSSegmentedControl* m_modePicker = nullptr;
    DSLabel* m_identifierLabel = nullptr;
    QLineEdit* m_identifier = nullptr;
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
