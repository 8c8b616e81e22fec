#pragma once

#include "AccountDetailTab.h"
#include "KeyFormData.h"
#include "PackageFormData.h"
#include "SidebarSection.h"
#include "WindowShortcuts.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class AppState;
class LoginView;
class MessageAlert;
class QSplitter;
class QStackedLayout;
class QVariantAnimation;
class QVBoxLayout;
class WorkspaceHeaderBar;
class WorkspaceSidebar;

// The root of a window: the sign-in screen while signed out, the workspace (sidebar, header bar
// and the selected section's screen) while signed in, and the alert through which the store
// reports. It holds what outlives a screen: the selected section, the sidebar's visibility and
// the drafts of the package and key creation forms.
class ContentView : public QWidget {
    Q_OBJECT

public:
    enum class ColumnVisibility { automatic, all, doubleColumn, detailOnly };

    explicit ContentView(AppState* appState, QWidget* parent = nullptr);
    ~ContentView() override;

    AppState* appState() const { return m_appState; }

    std::optional<SidebarSection> selectedSection() const { return m_selectedSection; }
    void setSelectedSection(std::optional<SidebarSection> section);
    ColumnVisibility columnVisibility() const { return m_columnVisibility; }
    // Shows or hides the sidebar, sliding its width open or shut.
    void toggleSidebar();
    bool isSidebarAnimating() const;

    PackageFormData& packageForm() { return m_packageForm; }
    KeyFormData& keyForm() { return m_keyForm; }

    // The current face's parts; null when the other face is shown, and those of the workspace
    // until their turn to be built has come.
    LoginView* loginView() const;
    QWidget* workspace() const { return m_workspace; }
    WorkspaceSidebar* sidebar() const;
    WorkspaceHeaderBar* headerBar() const;
    QWidget* sectionScreen() const { return m_sectionScreen; }
    MessageAlert* alert() const { return m_alert.get(); }

Q_SIGNALS:
    // Quit, from the keyboard: the application closes every window.
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFace();
    QWidget* buildWorkspace();
    void buildSidebar();
    void buildHeaderBar();
    void buildSection();
    void showSelectedSection();
    // The screen of one section, built anew every time.
    QWidget* sectionContent(SidebarSection section);
    QWidget* accountView(AccountDetailTab tab);
    QWidget* dashboardScreen();
    QWidget* devicesScreen();
    QWidget* usersScreen();
    QWidget* settingsPage();
    QWidget* packagesScreen();
    QWidget* keysScreen();
    void reload();
    void runCommand(WindowShortcuts::Command command);
    void chooseSidebarRow(int row);
    void focusSearch();
    void scheduleAlert();
    void onSessionChanged();
    QSplitter* shellSplitter() const;
    void setSidebarWidth(int width);
    void finishSidebarToggle(bool shown, int width);

    AppState* m_appState;

    std::optional<SidebarSection> m_selectedSection = SidebarSection::dashboard;
    ColumnVisibility m_columnVisibility = ColumnVisibility::all;
    PackageFormData m_packageForm;
    KeyFormData m_keyForm;

    QString m_lastUsername;
    bool m_firstShown = false;
    // The workspace's screen is queued, not built yet.
    bool m_sectionPending = false;
    bool m_alertQueued = false;

    QStackedLayout* m_faces = nullptr;
    QPointer<LoginView> m_loginView;
    QPointer<QWidget> m_workspace;
    QPointer<WorkspaceSidebar> m_sidebar;
    QPointer<WorkspaceHeaderBar> m_headerBar;
    QPointer<QVBoxLayout> m_detailLayout;
    QPointer<QWidget> m_sectionScreen;
    QPointer<QVariantAnimation> m_sidebarAnimation;
    // The width the sidebar comes back at: the one it had when it was last hidden.
    int m_sidebarWidth = 0;
    std::unique_ptr<MessageAlert> m_alert;
    WindowShortcuts* m_shortcuts;
};
