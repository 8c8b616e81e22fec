#pragma once

#include <QFrame>

class AccountAvatar;
class AppState;
class DSIconButton;
class DSSpinner;
class DSPlainButton;

// The bar above the section screen, 50 high: sidebar toggle, reload (a spinner while the store
// loads) and the avatar shortcut to the account screen.
class WorkspaceHeaderBar : public QFrame {
    Q_OBJECT

public:
    explicit WorkspaceHeaderBar(const AppState* appState, QWidget* parent = nullptr);

    DSIconButton* sidebarToggle() const { return m_toggle; }
    DSIconButton* reloadButton() const { return m_reload; }
    DSPlainButton* avatarButton() const { return m_avatarButton; }
    AccountAvatar* avatar() const { return m_avatar; }
    bool isShowingSpinner() const;

Q_SIGNALS:
    void toggleSidebarRequested();
    void reloadRequested();
    void accountRequested();

private:
    void refreshLoading();
    void refreshAvatar();
    void retranslate();

    const AppState* m_appState;
    DSIconButton* m_toggle;
    DSIconButton* m_reload;
    DSSpinner* m_spinner;
    DSPlainButton* m_avatarButton;
    AccountAvatar* m_avatar;
};
