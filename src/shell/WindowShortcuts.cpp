/*
 * Turns key presses in a window into the triggered() and sectionTriggered() signals. Each
 * command's keys are the platform's bindings merged with a fixed desktop list, and each becomes
 * one QAction on the window. The static key functions need no instance, so a view can show the
 * same keys that the actions answer to.
 */
#include "WindowShortcuts.h"

#include <QAction>
#include <QWidget>

namespace {

QKeySequence::StandardKey standardKey(WindowShortcuts::Command command) {
    switch (command) {
    case WindowShortcuts::Command::find:
        return QKeySequence::Find;
    case WindowShortcuts::Command::refresh:
        return QKeySequence::Refresh;
    case WindowShortcuts::Command::close:
        return QKeySequence::Close;
    case WindowShortcuts::Command::quit:
        return QKeySequence::Quit;
    case WindowShortcuts::Command::preferences:
        return QKeySequence::Preferences;
    }
    // The switch has no default, so a compiler can warn when a new Command lacks a case.
    Q_UNREACHABLE();
    return QKeySequence::UnknownKey;
}

// Qt's table leaves some out on some platforms: Preferences has no key on Linux (GNOME and KDE
// applications use Ctrl+,), Quit none on Windows, and Refresh answers to only one of F5 and Ctrl+R.
QList<QKeySequence> desktopKeys(WindowShortcuts::Command command) {
    switch (command) {
    case WindowShortcuts::Command::find:
        return {QKeySequence(Qt::CTRL | Qt::Key_F)};
    case WindowShortcuts::Command::refresh:
        return {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)};
    case WindowShortcuts::Command::close:
        return {QKeySequence(Qt::CTRL | Qt::Key_W)};
    case WindowShortcuts::Command::quit:
        return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case WindowShortcuts::Command::preferences:
        return {QKeySequence(Qt::CTRL | Qt::Key_Comma)};
    }
    Q_UNREACHABLE();
    return {};
}

// The constructor walks this list: a Command left out of it gets keys from keys() but no action in
// the window.
constexpr WindowShortcuts::Command allCommands[] = {
    WindowShortcuts::Command::find, WindowShortcuts::Command::refresh,
    WindowShortcuts::Command::close, WindowShortcuts::Command::quit,
    WindowShortcuts::Command::preferences};

} // namespace

QList<QKeySequence> WindowShortcuts::keys(Command command) {
    // Platform keys stay in front and duplicates are skipped: if the platform gives only F5 for
    // Refresh, the result is F5, Ctrl+R. An empty platform list leaves just the desktop keys.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standardKey(command));
    for (const QKeySequence& key : desktopKeys(command)) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

QList<QKeySequence> WindowShortcuts::sectionKeys(const QList<SidebarSection>& order,
                                                 SidebarSection section) {
    QList<QKeySequence> keys;
    const qsizetype row = order.indexOf(section);
    // indexOf() gives -1 for a section that is not shown, which then gets no number. Row 0 gives
    // Ctrl+1, row 8 Ctrl+9, and row 9 nothing. Settings in row 4 answers to Ctrl+5 as well as the
    // Preferences keys.
    if (row >= 0 && row < sectionKeyCount)
        keys.append(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + row)));
    if (section == SidebarSection::settings)
        keys += WindowShortcuts::keys(Command::preferences);
    return keys;
}

WindowShortcuts::WindowShortcuts(QWidget* window)
    : QObject(window)
    , m_window(window) {
    for (Command command : allCommands) {
        QAction* action = addAction(keys(command));
        connect(action, &QAction::triggered, this, [this, command] { Q_EMIT triggered(command); });
    }
    for (int row = 0; row < sectionKeyCount; ++row) {
        QAction* action = addAction({QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + row))});
        connect(action, &QAction::triggered, this, [this, row] { Q_EMIT sectionTriggered(row); });
    }
}

QAction* WindowShortcuts::addAction(const QList<QKeySequence>& keys) {
    auto* action = new QAction(m_window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // m_signedIn is still false when the constructor adds its actions, so they start disabled.
    action->setEnabled(m_signedIn);
    // Being the action's parent is not enough: its shortcut works only once the action is added to
    // a widget.
    m_window->addAction(action);
    m_actions.append(action);
    return action;
}

void WindowShortcuts::setSignedIn(bool signedIn) {
    m_signedIn = signedIn;
    // Off, an action leaves its keys to the sign-in screen.
    for (QAction* action : std::as_const(m_actions))
        action->setEnabled(signedIn);
}
