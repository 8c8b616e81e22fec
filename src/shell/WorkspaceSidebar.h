#pragma once

#include "SidebarSection.h"

#include <QFrame>
#include <QHash>
#include <optional>

class AccountAvatar;
class AppState;
class DSText;
class QScrollArea;
class DSPlainButton;
class QVBoxLayout;
class SidebarRow;

// The sidebar column of the workspace: brand, the sections the role may see with their counts,
// the account group, and the account footer that opens the account screen.
class WorkspaceSidebar : public QFrame {
    Q_OBJECT

public:
    explicit WorkspaceSidebar(const AppState* appState, QWidget* parent = nullptr);

    void setSelectedSection(std::optional<SidebarSection> section);
    // Rows shown, in order.
    QList<SidebarSection> shownSections() const;
    SidebarRow* row(SidebarSection section) const;
    DSPlainButton* footerButton() const { return m_footer; }
    QScrollArea* sectionList() const { return m_sectionList; }
    AccountAvatar* footerAvatar() const { return m_footerAvatar; }
    QString footerName() const;
    QString footerRole() const;

    // The column's width: the usual 215, or more (up to 250) when a section title needs it to read
    // whole. Every language the console speaks counts, so switching the language never moves the
    // detail column.
    int idealWidth() const;
    static constexpr int minimumColumnWidth = 205;
    static constexpr int usualColumnWidth = 215;
    static constexpr int maximumColumnWidth = 250;

    // The count of a list section once its list has arrived; none before, and none for the others.
    std::optional<int> sectionCount(SidebarSection section) const;

Q_SIGNALS:
    void sectionChosen(SidebarSection section);

private:
    void rebuildRows();
    void refreshCounts();
    void refreshFooter();

    const AppState* m_appState;
    std::optional<SidebarSection> m_selected;
    QHash<SidebarSection, SidebarRow*> m_rows;
    QList<SidebarSection> m_shown;
    QVBoxLayout* m_workspaceRows = nullptr;
    QScrollArea* m_sectionList = nullptr;
    DSPlainButton* m_footer = nullptr;
    AccountAvatar* m_footerAvatar = nullptr;
    DSText* m_footerName = nullptr;
    DSText* m_footerRole = nullptr;
};
