#pragma once

#include "SidebarSection.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QWidget;

// The keyboard commands of a workspace window, as every desktop application has them: Find,
// Refresh (F5 and Ctrl+R), Close, Quit, Preferences (Ctrl+, where the platform names no key), and
// Ctrl+1 … Ctrl+9 for the sidebar's rows in their order. They act only while the window is
// signed in; a sheet or an alert open over the window holds them back as it blocks the window.
class WindowShortcuts : public QObject {
    Q_OBJECT

public:
    enum class Command { find, refresh, close, quit, preferences };
    static constexpr int sectionKeyCount = 9;

    // The platform's standard keys of `command`, then those the Linux desktops use that it
    // lacks, so the commands answer to the same keys everywhere.
    static QList<QKeySequence> keys(Command command);
    // The keys that choose `section` among the rows `order` shows: its number, and for Settings
    // the Preferences keys too.
    static QList<QKeySequence> sectionKeys(const QList<SidebarSection>& order,
                                           SidebarSection section);
    // Adds the commands to `window`, off until setSignedIn(true).
    explicit WindowShortcuts(QWidget* window);

    void setSignedIn(bool signedIn);

Q_SIGNALS:
    void triggered(WindowShortcuts::Command command);
    // Ctrl+1 is row 0.
    void sectionTriggered(int row);

private:
    QAction* addAction(const QList<QKeySequence>& keys);

    QWidget* m_window;
    bool m_signedIn = false;
    QList<QAction*> m_actions;
};
