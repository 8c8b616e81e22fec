#pragma once

#include <QSize>

class QWidget;

// Where a window opens: as the last window closed was left (size, position, maximised), kept
// on a screen that still exists and never smaller than the window's minimum; at the default
// size when nothing was kept.
class WindowPlacement {
public:
    static constexpr char settingsKey[] = "Pelmar.windowGeometry";
    // Qt's record of a window is under a hundred bytes; anything far larger is not one.
    static constexpr qsizetype maxRecordSize = 1024;

    // Places `window`, before it is shown, as the last one was left, or at `defaultSize`.
    static void restore(QWidget* window, QSize defaultSize);
    // Keeps where `window` is now, for the next window to open there.
    static void remember(const QWidget* window);
};
