#include "ContentView.h"
#include "TextKey.h"

#include "AccountDetailView.h"
#include "AccountStoreBinding.h"
#include "AppLocalizer.h"
#include "AppSettingsContent.h"
#include "AppSettingsView.h"
#include "AppState.h"
#include "AppVersion.h"
#include "DS.h"
#include "DSFont.h"
#include "DSText.h"
#include "KeyboardNavigation.h"
#include "LoginView.h"
#include "MessageAlert.h"
#include "PreferenceNotifier.h"
#include "ResourceStoreBinding.h"
#include "ShellPreferences.h"
#include "ShellStyle.h"
#include "TurnQueue.h"
#include "UsersView.h"
#include "WorkspaceHeaderBar.h"
#include "WorkspaceHeading.h"
#include "WorkspacePage.h"
#include "WorkspaceSearch.h"
#include "WorkspaceSidebar.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

ContentView::ContentView(AppState* appState, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_alert(std::make_unique<MessageAlert>(appState, this))
    , m_shortcuts(new WindowShortcuts(this)) {
    setObjectName(QStringLiteral("contentView"));
    // The key draft's static expiry is fixed when the window first shows its content.
    m_keyForm.type = LicenseKey::KeyType::Dynamic;
    m_keyForm.maxDevices = 1;
    m_keyForm.staticExpiryDate = QDateTime::currentDateTime().addSecs(2'592'000);
    m_keyForm.dynamicDays = 30;

    m_faces = new QStackedLayout(this);
    m_faces->setContentsMargins(0, 0, 0, 0);
    m_lastUsername = m_appState->session().username;

    connect(m_appState, &AppState::sessionChanged, this, &ContentView::onSessionChanged);
    connect(m_appState, &AppState::isRestoringSessionChanged, this, &ContentView::updateFace);
    connect(m_appState, &AppState::errorMessageChanged, this, &ContentView::scheduleAlert);
    connect(m_appState, &AppState::successMessageChanged, this, &ContentView::scheduleAlert);
    connect(m_shortcuts, &WindowShortcuts::triggered, this, &ContentView::runCommand);
    connect(m_shortcuts, &WindowShortcuts::sectionTriggered, this, &ContentView::chooseSidebarRow);
    updateFace();
    m_alert->update();
}

ContentView::~ContentView() = default;

LoginView* ContentView::loginView() const {
    return m_loginView;
}

WorkspaceSidebar* ContentView::sidebar() const {
    return m_sidebar;
}

WorkspaceHeaderBar* ContentView::headerBar() const {
    return m_headerBar;
}

void ContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // A session restored at start is loaded once; an interactive sign-in loads by itself.
    if (!m_appState->session().bearerToken.isEmpty())
        m_appState->loadAll();
}

// The alert follows the store's texts in a turn of its own, after the parts of the workspace
// queued before it: a sign-in's success shows once its lists are, and opening the alert in every
// window never adds to the stall of showing them.
void ContentView::scheduleAlert() {
    if (m_alertQueued)
        return;
    m_alertQueued = true;
    TurnQueue::instance()->enqueue(this, [this] {
        m_alertQueued = false;
        m_alert->update();
    });
}

void ContentView::onSessionChanged() {
    const QString username = m_appState->session().username;
    if (username != m_lastUsername) {
        m_lastUsername = username;
        m_appState->persistSession();
    }
    updateFace();
}

void ContentView::updateFace() {
    const bool signedIn = !m_appState->session().bearerToken.isEmpty();
    m_shortcuts->setSignedIn(signedIn);
    // Until the saved session's token is read the window shows its background only: neither
    // face may show before it is known which one the session has.
    if (m_appState->isRestoringSession())
        return;
    if (signedIn && !m_workspace) {
        if (m_loginView) {
            m_faces->removeWidget(m_loginView);
            m_loginView->hide();
            m_loginView->deleteLater();
            m_loginView = nullptr;
        }
        m_workspace = buildWorkspace();
        m_faces->addWidget(m_workspace);
        m_faces->setCurrentWidget(m_workspace);
        // The focus lands on the workspace because the sign-in screen went, not because the
        // user moved it there: no row shows a ring until the keyboard moves the focus.
        KeyboardNavigation::hideFocusRing(window());
    } else if (!signedIn && !m_loginView) {
        if (m_workspace) {
            m_faces->removeWidget(m_workspace);
            m_workspace->hide();
            m_workspace->deleteLater();
            m_workspace = nullptr;
        }
        // A fresh sign-in screen after every sign-out.
        m_loginView =
            new LoginView(m_appState, AccountStoreBinding::loginActions(m_appState), this);
        connect(m_loginView, &LoginView::settingsRequested, this, [view = m_loginView.data()] {
            // One preferences sheet over the sign-in screen, opened again while it lives.
            auto* sheet = view->findChild<AppSettingsView*>(QString(), Qt::FindDirectChildrenOnly);
            if (!sheet)
                sheet = new AppSettingsView(view);
            sheet->open();
        });
        m_faces->addWidget(m_loginView);
        m_faces->setCurrentWidget(m_loginView);
    }
}

// The workspace comes in turns: its frame at once, then the sidebar, the header bar and the
// selected section's screen, each in a pass of the event loop of its own shared with every other
// window, so that a sign-in never holds the windows up for the whole of their building. Each
// part reads the store and the language when it is built.
QWidget* ContentView::buildWorkspace() {
    auto* shell = new QSplitter(Qt::Horizontal, this);
    shell->setObjectName(QStringLiteral("adminShell"));
    shell->setHandleWidth(1);

    auto* detail = new QWidget;
    detail->setObjectName(QStringLiteral("detailColumn"));
    ShellStyle::setBackground(detail, DS::bg());
    m_detailLayout = new QVBoxLayout(detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailLayout->setSpacing(0);
    auto* divider = new QWidget(detail);
    divider->setFixedHeight(1);
    ShellStyle::setBackground(divider, DS::border());
    m_detailLayout->addWidget(divider);
    shell->addWidget(detail);
    connect(shell, &QSplitter::splitterMoved, this, [this] {
        if (m_sidebar && m_sidebar->width() == 0)
            m_columnVisibility = ColumnVisibility::detailOnly;
        else if (m_columnVisibility == ColumnVisibility::detailOnly)
            m_columnVisibility = ColumnVisibility::all;
    });

    m_sectionScreen = nullptr;
    m_sectionPending = true;
    const QPointer<QWidget> workspace = shell;
    for (void (ContentView::*build)() :
         {&ContentView::buildSidebar, &ContentView::buildHeaderBar, &ContentView::buildSection}) {
        TurnQueue::instance()->enqueue(this, [this, workspace, build] {
            // A sign-out, or a sign-out and in again, since it was queued: not this workspace.
            if (workspace && workspace == m_workspace)
                (this->*build)();
        });
    }
    return shell;
}

// The sidebar column: 215 wide at first (wider when a section title needs it), 205 to 250 when
// dragged, hidden by the toggle or by dragging it shut.
void ContentView::buildSidebar() {
    auto* shell = static_cast<QSplitter*>(m_workspace.data());
    m_sidebar = new WorkspaceSidebar(m_appState);
    m_sidebar->setMinimumWidth(WorkspaceSidebar::minimumColumnWidth);
    m_sidebar->setMaximumWidth(WorkspaceSidebar::maximumColumnWidth);
    m_sidebar->setSelectedSection(m_selectedSection);
    if (m_columnVisibility == ColumnVisibility::detailOnly)
        m_sidebar->hide();
    connect(m_sidebar, &WorkspaceSidebar::sectionChosen, this,
            [this](SidebarSection section) { setSelectedSection(section); });
    shell->insertWidget(0, m_sidebar);
    shell->setCollapsible(0, true);
    shell->setCollapsible(1, false);
    shell->setStretchFactor(1, 1);
    const int sidebarWidth = m_sidebar->idealWidth();
    shell->setSizes({sidebarWidth, std::max(1, width() - sidebarWidth - 1)});
    ShellStyle::setBackground(shell->handle(1), DS::border());
}

void ContentView::buildHeaderBar() {
    m_headerBar = new WorkspaceHeaderBar(m_appState, m_detailLayout->parentWidget());
    m_detailLayout->insertWidget(0, m_headerBar);
    connect(m_headerBar, &WorkspaceHeaderBar::toggleSidebarRequested, this,
            &ContentView::toggleSidebar);
    connect(m_headerBar, &WorkspaceHeaderBar::reloadRequested, this, &ContentView::reload);
    connect(m_headerBar, &WorkspaceHeaderBar::accountRequested, this,
            [this] { setSelectedSection(SidebarSection::account); });
}

void ContentView::buildSection() {
    m_sectionPending = false;
    showSelectedSection();
}

void ContentView::setSelectedSection(std::optional<SidebarSection> section) {
    m_selectedSection = section;
    if (m_sidebar)
        m_sidebar->setSelectedSection(section);
    // While the workspace is still coming, its screen is built for the section chosen by then.
    if (m_workspace && !m_sectionPending)
        showSelectedSection();
}

void ContentView::toggleSidebar() {
    m_columnVisibility = m_columnVisibility == ColumnVisibility::detailOnly
                             ? ColumnVisibility::all
                             : ColumnVisibility::detailOnly;
    if (!m_sidebar)
        return;
    const bool shown = m_columnVisibility != ColumnVisibility::detailOnly;
    const bool animating = isSidebarAnimating();
    if (m_sidebarAnimation)
        m_sidebarAnimation->stop();
    const int from = m_sidebar->isHidden() ? 0 : m_sidebar->width();
    // A width caught halfway through the slide is not one to come back to.
    if (!shown && !animating && from > 0)
        m_sidebarWidth = from;
    const int to = shown ? (m_sidebarWidth > 0 ? m_sidebarWidth : m_sidebar->idealWidth()) : 0;
    if (!shellSplitter() || !isVisible() || from == to) {
        finishSidebarToggle(shown, to);
        return;
    }
    // While it slides, the column may be narrower than its contents allow.
    m_sidebar->setMinimumWidth(0);
    m_sidebar->setSizePolicy(QSizePolicy::Ignored, m_sidebar->sizePolicy().verticalPolicy());
    m_sidebar->setVisible(true);
    setSidebarWidth(from);
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(220);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setSidebarWidth(value.toInt()); });
    connect(animation, &QVariantAnimation::finished, this,
            [this, shown, to] { finishSidebarToggle(shown, to); });
    m_sidebarAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ContentView::isSidebarAnimating() const {
    return m_sidebarAnimation && m_sidebarAnimation->state() == QAbstractAnimation::Running;
}

QSplitter* ContentView::shellSplitter() const {
    return m_sidebar ? qobject_cast<QSplitter*>(m_sidebar->parentWidget()) : nullptr;
}

void ContentView::setSidebarWidth(int width) {
    if (QSplitter* split = shellSplitter())
        split->setSizes({width, std::max(1, split->width() - width - split->handleWidth())});
}

void ContentView::finishSidebarToggle(bool shown, int width) {
    if (!m_sidebar)
        return;
    m_sidebar->setSizePolicy(QSizePolicy::Preferred, m_sidebar->sizePolicy().verticalPolicy());
    m_sidebar->setMinimumWidth(WorkspaceSidebar::minimumColumnWidth);
    m_sidebar->setVisible(shown);
    if (shown)
        setSidebarWidth(std::max(width, int(WorkspaceSidebar::minimumColumnWidth)));
}

void ContentView::showSelectedSection() {
    // Every selection builds a fresh screen with its own initial view state.
    if (m_sectionScreen) {
        m_detailLayout->removeWidget(m_sectionScreen);
        m_sectionScreen->hide();
        m_sectionScreen->deleteLater();
    }
    m_sectionScreen = sectionContent(m_selectedSection.value_or(SidebarSection::dashboard));
    m_detailLayout->addWidget(m_sectionScreen, 1);
}

QWidget* ContentView::sectionContent(SidebarSection section) {
    switch (section) {
    case SidebarSection::dashboard:
        return dashboardScreen();
    case SidebarSection::packages:
        return packagesScreen();
    case SidebarSection::keys:
        return keysScreen();
    case SidebarSection::devices:
        return devicesScreen();
    case SidebarSection::users:
        return usersScreen();
    case SidebarSection::account:
        return accountView(AccountDetailTab::account);
    case SidebarSection::security:
        return accountView(AccountDetailTab::security);
    case SidebarSection::settings:
        return settingsPage();
    }
    Q_UNREACHABLE();
    return nullptr;
}

// The account screen for both account sections; each selection builds it afresh on its tab, with
// drafts seeded from the account. It follows the store's data for as long as it is shown.
QWidget* ContentView::accountView(AccountDetailTab tab) {
    AppState* state = m_appState;
    auto* view = new AccountDetailView(tab, AccountStoreBinding::accountData(*state),
                                       AccountStoreBinding::accountActions(state), state);
    AccountStoreBinding::follow(view, state);
    return view;
}

QWidget* ContentView::dashboardScreen() {
    DashboardView* view = ResourceStoreBinding::dashboardScreen(m_appState);
    connect(view, &DashboardView::navigate, this,
            [this](SidebarSection target) { setSelectedSection(target); });
    return view;
}

QWidget* ContentView::devicesScreen() {
    return ResourceStoreBinding::devicesScreen(m_appState);
}

QWidget* ContentView::usersScreen() {
    AppState* state = m_appState;
    auto* view =
        new UsersView(state->adminUsers(), AccountStoreBinding::usersActions(state), state);
    AccountStoreBinding::follow(view, state);
    return view;
}

QWidget* ContentView::settingsPage() {
    auto* page = new WorkspacePage;
    page->setObjectName(QStringLiteral("settingsPage"));
    page->addWidget(new WorkspaceHeading(
        textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Settings")),
        textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Personalize your workspace."))));
    auto* content = new AppSettingsContent;
    content->setMaximumWidth(650);
    page->addWidget(content);
    // Which build this is, for a report to the service's people.
    auto* version = new QWidget;
    version->setObjectName(QStringLiteral("appVersion"));
    version->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* versionRow = new QHBoxLayout(version);
    versionRow->setContentsMargins(4, 0, 0, 0);
    versionRow->setSpacing(6);
    const QFont caption = DSFont::style(DSFont::TextStyle::caption);
    versionRow->addWidget(new DSText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Version")),
                                     DSText::Lookup::localized, caption, DS::textSub()));
    auto* number = new DSText(QStringLiteral(PELMAR_APP_VERSION), DSText::Lookup::verbatim, caption,
                              DS::textSub());
    number->setObjectName(QStringLiteral("appVersionNumber"));
    versionRow->addWidget(number);
    page->addWidget(version);
    return page;
}

QWidget* ContentView::packagesScreen() {
    return ResourceStoreBinding::packagesScreen(m_appState, &m_packageForm);
}

QWidget* ContentView::keysScreen() {
    return ResourceStoreBinding::keysScreen(m_appState, &m_keyForm);
}

void ContentView::reload() {
    if (!m_appState->isLoading())
        m_appState->loadAll();
}

void ContentView::runCommand(WindowShortcuts::Command command) {
    switch (command) {
    case WindowShortcuts::Command::find:
        focusSearch();
        return;
    case WindowShortcuts::Command::refresh:
        reload();
        return;
    case WindowShortcuts::Command::close:
        close();
        return;
    case WindowShortcuts::Command::quit:
        Q_EMIT quitRequested();
        return;
    case WindowShortcuts::Command::preferences:
        setSelectedSection(SidebarSection::settings);
        return;
    }
}

void ContentView::chooseSidebarRow(int row) {
    const QList<SidebarSection> order = SidebarSection::sidebarOrder(m_appState->session().role);
    if (row < order.size())
        setSelectedSection(order.at(row));
}

// The search of the shown screen, its text selected to be typed over; a screen without one
// ignores Find.
void ContentView::focusSearch() {
    auto* search = m_sectionScreen ? m_sectionScreen->findChild<WorkspaceSearch*>() : nullptr;
    if (!search)
        return;
    search->lineEdit()->setFocus(Qt::ShortcutFocusReason);
    search->lineEdit()->selectAll();
}
