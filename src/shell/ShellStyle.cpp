/*
 * Colours a widget through its palette, once during the call and again at each colorSchemeChanged.
 * The widget is the context of the connection, so Qt drops the connection with the widget and the
 * captured pointer is not used afterwards.
 */
#include "ShellStyle.h"

#include "PreferenceNotifier.h"

#include <QPalette>
#include <QWidget>

namespace ShellStyle {

void setBackground(QWidget* widget, const AdaptiveColor& color) {
    const AdaptiveColor fill = color;
    const auto refresh = [widget, fill] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, fill.color());
        widget->setPalette(palette);
    };
    // Without this a plain child widget leaves its Window colour unpainted and its parent shows
    // through.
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
            // The Disabled group is left alone, so a disabled widget keeps the text colour its
            // palette had.
            palette.setColor(QPalette::Active, role, ink.color());
            palette.setColor(QPalette::Inactive, role, ink.color());
        }
        widget->setPalette(palette);
    };
    refresh();
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::colorSchemeChanged,
                     widget, refresh);
}

} // namespace ShellStyle
