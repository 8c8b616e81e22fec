/*
 * Builds the bar above the workspace and keeps it in step with AppState. Clicks leave as request
 * signals, so the bar itself neither toggles, loads nor opens anything. State comes back through
 * AppState's change signals, each leading to a refresh method that reads the current values
 * afresh. A language change runs retranslate() in the same way.
 */
#include "WorkspaceHeaderBar.h"
#include "TextKey.h"

#include "AccountAvatar.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "DS.h"
#include "DSIconButton.h"
#include "DSPlainButton.h"
#include "DSSpinner.h"
#include "PreferenceNotifier.h"
#include "ShellPreferences.h"
#include "ShellStyle.h"
#include "WindowShortcuts.h"

#include <QHBoxLayout>

namespace {
// Shared by the picture, its button and the minimum boxes of the two symbols, so the controls line
// up; half of it, 13, is the radius of the avatar's focus ring.
constexpr int avatarSide = 26;
} // namespace

WorkspaceHeaderBar::WorkspaceHeaderBar(const AppState* appState, QWidget* parent)
    : QFrame(parent)
    , m_appState(appState)
    , m_toggle(new DSIconButton(QStringLiteral("sidebar.leading"), 16, DS::textSub()))
    , m_reload(new DSIconButton(QStringLiteral("arrow.clockwise"), 16, DS::textSub()))
    , m_spinner(new DSSpinner(14))
    , m_avatarButton(new DSPlainButton)
    , m_avatar(new AccountAvatar(QString(), QString(), std::nullopt, std::nullopt, avatarSide)) {
    setObjectName(QStringLiteral("workspaceHeaderBar"));
    ShellStyle::setBackground(this, DS::surface());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(14);

    m_toggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_toggle->setHelpText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Toggle sidebar")));
    m_toggle->setShowsToolTip(false);
    m_reload->setObjectName(QStringLiteral("reloadButton"));
    m_reload->setHelpText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Reload")));
    // Taken from the same function that sets up the window's shortcuts, so the hint cannot name
    // other keys than those that work.
    m_reload->setShortcutHint(WindowShortcuts::keys(WindowShortcuts::Command::refresh));
    m_spinner->setColor(DS::textSub());
    m_avatarButton->setObjectName(QStringLiteral("headerAvatarButton"));
    // The avatar is the whole button; its focus ring circles the picture's edge.
    m_avatarButton->setFixedSize(avatarSide, avatarSide);
    m_avatarButton->setFocusRadius(avatarSide / 2.0);
    auto* avatarLayout = new QHBoxLayout(m_avatarButton);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    avatarLayout->addWidget(m_avatar);
    // The bare symbols get the avatar's box, room for their focus rings.
    m_toggle->setMinimumBox(avatarSide);
    m_reload->setMinimumBox(avatarSide);

    // The controls were created without a parent; adding them to the layout makes them children of
    // the bar, which then owns them.
    layout->addWidget(m_toggle);
    layout->addStretch(1);
    // While a load runs the reload control shows a small spinner and cannot be pressed.
    layout->addWidget(m_reload);
    layout->addWidget(m_spinner);
    layout->addWidget(m_avatarButton);

    connect(m_toggle, &DSIconButton::clicked, this, &WorkspaceHeaderBar::toggleSidebarRequested);
    connect(m_reload, &DSIconButton::clicked, this, &WorkspaceHeaderBar::reloadRequested);
    connect(m_avatarButton, &DSPlainButton::clicked, this, &WorkspaceHeaderBar::accountRequested);
    connect(m_appState, &AppState::isLoadingChanged, this, &WorkspaceHeaderBar::refreshLoading);
    // One loop can connect all three because these signals share one type.
    for (auto signal :
         {&AppState::sessionChanged, &AppState::usersChanged, &AppState::currentAvatarDataChanged})
        connect(m_appState, signal, this, &WorkspaceHeaderBar::refreshAvatar);
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            &WorkspaceHeaderBar::retranslate);
    // The signals report only later changes, so the first state has to be read here.
    refreshLoading();
    refreshAvatar();
    retranslate();
}

// Asks whether the spinner was hidden by refreshLoading(), which gives the right answer even
// before the window is shown.
bool WorkspaceHeaderBar::isShowingSpinner() const {
    return !m_spinner->isHidden();
}

// Reload and spinner are switched from one flag, so exactly one of them is on. A hidden widget
// takes no room in the layout, so the spinner appears where the button was.
void WorkspaceHeaderBar::refreshLoading() {
    const bool loading = m_appState->isLoading();
    m_reload->setEnabled(!loading);
    m_reload->setVisible(!loading);
    m_spinner->setVisible(loading);
}

// Name and role come from the session, the picture's address from the first entry of users(). With
// an empty list the address is cleared, so one from an earlier session does not linger.
void WorkspaceHeaderBar::refreshAvatar() {
    const SessionState& session = m_appState->session();
    m_avatar->setUsername(session.username);
    m_avatar->setRole(session.role);
    m_avatar->setAvatarURL(m_appState->users().isEmpty()
                               ? std::nullopt
                               : std::optional<QString>(m_appState->users().first().avatar_url));
    m_avatar->setAvatarData(m_appState->currentAvatarData());
}

// The button is handed finished text, not a key, so both strings must be looked up again after a
// language change. The Vietnamese text is itself the lookup key; editing it here alone would break
// the match with its translation.
void WorkspaceHeaderBar::retranslate() {
    const AppLanguage language = ShellPreferences::viewLanguage();
    m_avatarButton->setToolTip(AppLocalizer::localized("Thông tin tài khoản", language));
    m_avatarButton->setAccessibleName(AppLocalizer::localized("Thông tin tài khoản", language));
}
