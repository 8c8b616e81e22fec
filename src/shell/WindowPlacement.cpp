#include "WindowPlacement.h"

#include <QSettings>
#include <QWidget>

// Qt's restore does the rest: a window whose screen has gone comes back onto one still there, a
// size below the window's minimum is raised to it, and a record from a screen of another scale
// is refused.
void WindowPlacement::restore(QWidget* window, QSize defaultSize) {
    const QByteArray saved = QSettings().value(QLatin1String(settingsKey)).toByteArray();
    if (saved.isEmpty() || saved.size() > maxRecordSize || !window->restoreGeometry(saved))
        window->resize(defaultSize);
}

void WindowPlacement::remember(const QWidget* window) {
    QSettings().setValue(QLatin1String(settingsKey), window->saveGeometry());
}
