/*
 * Applies token colours to plain widgets and keeps them current. Each function puts its work in a
 * refresh lambda, runs it once and connects it to colorSchemeChanged with the styled widget as
 * context, so the connection ends when that widget is destroyed. Calling a function again adds
 * another connection; they run in order, so the latest colour wins.
 */
#include "ShellStyle.h"

#include "DS.h"
#include "PreferenceNotifier.h"

#include <QAbstractScrollArea>
#include <QPalette>
#include <QScrollBar>
#include <QWidget>

namespace ShellStyle {

void setBackground(QWidget* widget, const AdaptiveColor& color) {
    const AdaptiveColor fill = color;
    const auto refresh = [widget, fill] {
        // Starting from the widget's own palette changes one role and keeps the rest, so
        // setBackground() and setForeground() can be combined.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, fill.color());
        widget->setPalette(palette);
    };
    // Without this, a plain child widget does not paint its Window colour.
    widget->setAutoFillBackground(true);
    refresh();
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::colorSchemeChanged,
                     widget, refresh);
}

void setForeground(QWidget* widget, const AdaptiveColor& color) {
    const AdaptiveColor ink = color;
    const auto refresh = [widget, ink] {
        QPalette palette = widget->palette();
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            // Only Active and Inactive are set, so disabled text keeps its own colour.
            palette.setColor(QPalette::Active, role, ink.color());
            palette.setColor(QPalette::Inactive, role, ink.color());
        }
        widget->setPalette(palette);
    };
    refresh();
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::colorSchemeChanged,
                     widget, refresh);
}

void setSlimScrollBar(QAbstractScrollArea* area) {
    QScrollBar* bar = area->verticalScrollBar();
    const auto refresh = [bar] {
        const QColor thumb = DS::textSub().color(0.45);
        // The sheet holds literal colours, so it is rebuilt for each scheme. arg() fills the
        // lowest-numbered marker first, hence the width goes last although %5 stands first in the
        // text. Width 8 less two 1px margins leaves a 6px thumb, which the 3px radius rounds
        // fully.
        bar->setStyleSheet(
            QStringLiteral(
                "QScrollBar:vertical { background: transparent; width: %5px; margin: 2px 1px; }"
                "QScrollBar::handle:vertical { background: rgba(%1, %2, %3, %4);"
                " border-radius: 3px; min-height: 28px; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                " { height: 0px; border: none; background: none; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; "
                "}")
                .arg(thumb.red())
                .arg(thumb.green())
                .arg(thumb.blue())
                .arg(thumb.alpha())
                .arg(slimScrollBarWidth));
    };
    refresh();
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::colorSchemeChanged, bar,
                     refresh);
}

} // namespace ShellStyle
