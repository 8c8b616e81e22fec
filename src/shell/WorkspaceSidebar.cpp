/*
 * Builds the sidebar column once and afterwards only updates it from AppState. The constructor
 * creates a row for each section up front; rebuildRows then moves rows in and out of the workspace
 * group when the role changes, refreshCounts puts the list sizes on them, and refreshFooter shows
 * the account. AppState's signals drive these three. Clicks on a row or on the footer leave as
 * sectionChosen, and the selection is set from outside through setSelectedSection. m_rows finds
 * the row of a section, while m_shown remembers which rows now sit in the workspace layout.
 */
#include "WorkspaceSidebar.h"
#include "TextKey.h"

#include "AccessibleName.h"
#include "AccountAvatar.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "DS.h"
#include "DSChoiceGroup.h"
#include "DSFont.h"
#include "DSLabel.h"
#include "DSPlainButton.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "PreferenceNotifier.h"
#include "ShellStyle.h"
#include "SidebarRow.h"
#include "WindowShortcuts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A divider one pixel high. It is made without a parent; the layout it is added to gives it one.
QWidget* line() {
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    ShellStyle::setBackground(divider, DS::border());
    return divider;
}

// A caption of the section list, indented like the rows' contents.
QWidget* padded(QWidget* caption, int top, int bottom) {
    // The 10 at each side comes on top of the list's own padding, so a caption starts 20 from the
    // edge of the list.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, top, 10, bottom);
    layout->addWidget(caption);
    return box;
}

// Shared by the list's margins and idealWidth, so that the computed width matches the real layout.
constexpr int listPadding = 10;

// No value means that the account is not known yet, which differs from a known account whose URL
// is empty.
std::optional<QString> avatarURLOf(const AppState* appState) {
    if (appState->users().isEmpty())
        return std::nullopt;
    return appState->users().first().avatar_url;
}

} // namespace

WorkspaceSidebar::WorkspaceSidebar(const AppState* appState, QWidget* parent)
    : QFrame(parent)
    , m_appState(appState) {
    setObjectName(QStringLiteral("workspaceSidebar"));
    ShellStyle::setBackground(this, DS::surface());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Brand header.
    auto* brand = new QHBoxLayout;
    brand->setContentsMargins(16, 12, 16, 18);
    brand->setSpacing(11);
    auto* brandIcon = new DSSymbolView(QStringLiteral("curlybraces"), 19, DS::textPrimary());
    brandIcon->setBoxSize({28, 28});
    auto* brandText = new QVBoxLayout;
    brandText->setSpacing(2);
    // The brand is shown verbatim, so it stays the same in every language; the line below it is
    // looked up.
    brandText->addWidget(new DSText(QStringLiteral("trelvix"), DSText::Lookup::verbatim,
                                    DSFont::system(19, QFont::DemiBold), DS::textPrimary()));
    brandText->addWidget(new DSText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Workspace")),
                                    DSText::Lookup::localized,
                                    DSFont::style(DSFont::TextStyle::caption), DS::textSub()));
    brand->addWidget(brandIcon);
    brand->addLayout(brandText);
    brand->addStretch(1);
    layout->addLayout(brand);

    // Section list.
    auto* scroll = new QScrollArea;
    m_sectionList = scroll;
    scroll->setObjectName(QStringLiteral("sidebarSectionList"));
    // The list follows the width of the viewport, which goes with the horizontal bar being off:
    // rows have to fit the column, and idealWidth asks for the room.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from row to row; the list itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    ShellStyle::setSlimScrollBar(scroll);
    // The sections are the window's pages: a tab list to assistive tools.
    auto* list = new DSChoiceGroup(DSChoiceButton::Kind::page);
    AccessibleName::follow(list, textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Sections")));
    ShellStyle::setBackground(list, DS::surface());
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(listPadding, 0, listPadding, 10);
    listLayout->setSpacing(4);
    listLayout->addWidget(
        padded(new DSLabel(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Workspace"))), 0, 6));
    // The workspace rows have a layout of their own, so that rebuildRows can append to it and the
    // rows still land above the account caption.
    m_workspaceRows = new QVBoxLayout;
    m_workspaceRows->setSpacing(4);
    listLayout->addLayout(m_workspaceRows);
    listLayout->addWidget(
        padded(new DSLabel(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Tài khoản"))), 20, 6));
    // Each row is made here with the list as its parent and lives as long as the list. A change of
    // role only moves and hides rows, so their connections stay in place.
    for (SidebarSection section : SidebarSection::allCases()) {
        auto* row = new SidebarRow(section, list);
        // The row is a child of the list but in no layout yet; left visible, it would be drawn at
        // a spot no layout chose.
        row->setVisible(false);
        m_rows.insert(section, row);
        connect(row, &SidebarRow::clicked, this,
                [this, section] { Q_EMIT sectionChosen(section); });
    }
    // The account rows are placed once, below their caption. This has to follow the loop above,
    // because value() gives a null pointer for a section without a row.
    for (SidebarSection section : SidebarSection::accountSections()) {
        listLayout->addWidget(m_rows.value(section));
        m_rows.value(section)->setVisible(true);
    }
    // Takes the spare height, so the rows stay together at the top of a tall window.
    listLayout->addStretch(1);
    scroll->setWidget(list);
    // The stretch gives the list all the height that the brand header and the footer leave.
    layout->addWidget(scroll, 1);
    layout->addWidget(line());

    // Account footer: opens the account screen.
    m_footer = new DSPlainButton;
    m_footer->setObjectName(QStringLiteral("sidebarFooter"));
    m_footer->setFocusInset(6);
    auto* footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setContentsMargins(18, 18, 18, 18);
    footerLayout->setSpacing(10);
    m_footerAvatar = new AccountAvatar(QString(), QString(), std::nullopt, std::nullopt, 34);
    auto* footerText = new QVBoxLayout;
    footerText->setSpacing(3);
    m_footerName = new DSText(QString(), DSText::Lookup::verbatim,
                              DSFont::system(13, QFont::DemiBold), DS::textPrimary());
    // A long username is cut to the column; refreshFooter puts the whole name in the tooltip.
    m_footerName->setElides(true);
    m_footerRole = new DSText(QString(), DSText::Lookup::localized,
                              DSFont::style(DSFont::TextStyle::caption), DS::textSub());
    footerText->addWidget(m_footerName);
    footerText->addWidget(m_footerRole);
    auto* chevron = new DSSymbolView(QStringLiteral("chevron.up.chevron.down"), 10, DS::textSub());
    footerLayout->addWidget(m_footerAvatar);
    footerLayout->addLayout(footerText, 1);
    footerLayout->addWidget(chevron);
    // The avatar's 34 plus the layout's margins of 18 above and 18 below make 70.
    m_footer->setMinimumHeight(34 + 36);
    layout->addWidget(m_footer);
    connect(m_footer, &DSPlainButton::clicked, this,
            [this] { Q_EMIT sectionChosen(SidebarSection::account); });

    // A new session can bring another role, hence other rows, as well as another name in the
    // footer.
    connect(m_appState, &AppState::sessionChanged, this, [this] {
        rebuildRows();
        refreshFooter();
    });
    // listArrivalChanged is needed besides the list signals: a list that was empty and arrives
    // empty may not change at all, yet its count has to go from none to 0.
    for (auto signal :
         {&AppState::packagesChanged, &AppState::keysChanged, &AppState::devicesChanged,
          &AppState::adminUsersChanged, &AppState::listArrivalChanged})
        connect(m_appState, signal, this, &WorkspaceSidebar::refreshCounts);
    connect(m_appState, &AppState::usersChanged, this, &WorkspaceSidebar::refreshFooter);
    connect(m_appState, &AppState::currentAvatarDataChanged, this,
            &WorkspaceSidebar::refreshFooter);
    // The footer's accessible name is a plain string holding the role as translated at that
    // moment, so it has to be put together again when a preference such as the language changes.
    PreferenceNotifier::watch(this, [this] { refreshFooter(); });

    // AppState may already hold a session and lists, and signals sent before the connections above
    // do not come again, so the first fill is done by hand.
    rebuildRows();
    refreshCounts();
    refreshFooter();
}

// Without a value no row stays selected, since an empty optional equals no section.
void WorkspaceSidebar::setSelectedSection(std::optional<SidebarSection> section) {
    m_selected = section;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setSelected(section == it.key());
}

// Worked out from the current role at each call, not read from m_shown, which holds only the rows
// of the workspace group.
QList<SidebarSection> WorkspaceSidebar::shownSections() const {
    return SidebarSection::sidebarOrder(m_appState->session().role);
}

// Null when the section has no row.
SidebarRow* WorkspaceSidebar::row(SidebarSection section) const {
    return m_rows.value(section);
}

// Padding, scroll bar and the widest row, held between the usual and the maximum width: a need of
// 198 gives 215, 238 stays 238, and 260 gives 250.
int WorkspaceSidebar::idealWidth() const {
    // The list's side padding and the room its scroll bar takes in a short window.
    int needed = 2 * listPadding + ShellStyle::slimScrollBarWidth;
    int widestRow = 0;
    // Goes over hidden rows too, so the width does not depend on the role either.
    for (const SidebarRow* row : m_rows) {
        for (AppLanguage language : {AppLanguage::vi, AppLanguage::en}) {
            const QString title = AppLocalizer::localized(row->section().titleKey(), language);
            widestRow = std::max(widestRow, row->wholeWidth(title));
        }
    }
    needed += widestRow;
    return std::clamp(needed, int(usualColumnWidth), int(maximumColumnWidth));
}

QString WorkspaceSidebar::footerName() const {
    return m_footerName->shownText();
}

QString WorkspaceSidebar::footerRole() const {
    return m_footerRole->shownText();
}

std::optional<int> WorkspaceSidebar::sectionCount(SidebarSection section) const {
    // A list not here yet has no count: 0 would say the account holds nothing.
    const auto count = [this](AppState::List list, qsizetype size) -> std::optional<int> {
        if (m_appState->listArrival(list) != ListArrival::arrived)
            return std::nullopt;
        return int(size);
    };
    // Only these four sections stand for a list; the rest have no count whatever has arrived.
    switch (section) {
    case SidebarSection::packages:
        return count(AppState::List::packages, m_appState->packages().size());
    case SidebarSection::keys:
        return count(AppState::List::keys, m_appState->keys().size());
    case SidebarSection::devices:
        return count(AppState::List::devices, m_appState->devices().size());
    case SidebarSection::users:
        return count(AppState::List::adminUsers, m_appState->adminUsers().size());
    default:
        return std::nullopt;
    }
}

void WorkspaceSidebar::rebuildRows() {
    const QList<SidebarSection> available =
        SidebarSection::availableSections(m_appState->session().role);
    // sessionChanged also fires when only the username, password or token changes; the rows and
    // their hints are then left alone.
    if (available == m_shown)
        return;
    for (SidebarSection section : std::as_const(m_shown)) {
        SidebarRow* row = m_rows.value(section);
        // removeWidget only takes the row out of the layout. It is still a child of the list, so
        // it has to be hidden as well.
        m_workspaceRows->removeWidget(row);
        row->setVisible(false);
    }
    m_shown = available;
    for (SidebarSection section : std::as_const(m_shown)) {
        SidebarRow* row = m_rows.value(section);
        // Appending in the order of the available sections, after the old rows have been taken
        // out, is what puts the rows in order.
        m_workspaceRows->addWidget(row);
        row->setVisible(true);
    }
    // The rows' numbers follow the rows shown.
    const QList<SidebarSection> order = shownSections();
    for (SidebarSection section : order)
        m_rows.value(section)->setShortcutHint(WindowShortcuts::sectionKeys(order, section));
}

void WorkspaceSidebar::refreshCounts() {
    // Hidden rows get their counts too, so a row that appears with a change of role already shows
    // the right one.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setCount(sectionCount(it.key()));
}

void WorkspaceSidebar::refreshFooter() {
    const SessionState& session = m_appState->session();
    m_footerAvatar->setUsername(session.username);
    m_footerAvatar->setRole(session.role);
    m_footerAvatar->setAvatarURL(avatarURLOf(m_appState));
    m_footerAvatar->setAvatarData(m_appState->currentAvatarData());
    m_footerName->setText(session.username);
    m_footerName->setToolTip(session.username);
    // Any role other than admin reads as User, an empty one included.
    m_footerRole->setText(session.role == u"admin"
                              ? textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Administrator"))
                              : textKey(QT_TRANSLATE_NOOP("AppLocalizer", "User")));
    // Comes after the role's setText, because it reads the translated text back from the label:
    // the username demo with the role admin gives "demo, Administrator" in English.
    m_footer->setAccessibleName(session.username + QStringLiteral(", ") +
                                m_footerRole->shownText());
}
