/*
 * Builds a QPalette from the DS tokens and installs it application-wide together with the style
 * and the keyboard conventions. palette() resolves each token for the scheme it is given, and
 * install() calls it once at start and again whenever PreferenceNotifier reports a new scheme. The
 * notifier must exist before the first setPalette(), since its constructor judges the platform's
 * scheme from the palette found there.
 */
#include "DSStyle.h"

#include "DS.h"
#include "DSControlStyle.h"
#include "KeyboardNavigation.h"
#include "PreferenceNotifier.h"

#include <QApplication>
#include <QWidget>

namespace DSStyle {

QPalette palette(ColorScheme scheme) {
    auto c = [scheme](const AdaptiveColor& color) { return color.resolve(scheme); };
    QPalette p;
    p.setColor(QPalette::Window, c(DS::bg()));
    p.setColor(QPalette::WindowText, c(DS::textPrimary()));
    p.setColor(QPalette::Base, c(DS::surface()));
    p.setColor(QPalette::AlternateBase, c(DS::elevated()));
    p.setColor(QPalette::ToolTipBase, c(DS::elevated()));
    p.setColor(QPalette::ToolTipText, c(DS::textPrimary()));
    p.setColor(QPalette::PlaceholderText, c(DS::textSub()));
    p.setColor(QPalette::Text, c(DS::textPrimary()));
    p.setColor(QPalette::Button, c(DS::elevated()));
    p.setColor(QPalette::ButtonText, c(DS::textPrimary()));
    p.setColor(QPalette::BrightText, c(DS::accentText()));
    p.setColor(QPalette::Light, c(DS::surface()));
    p.setColor(QPalette::Midlight, c(DS::elevated()));
    p.setColor(QPalette::Mid, c(DS::border()));
    p.setColor(QPalette::Dark, c(DS::border()));
    p.setColor(QPalette::Shadow,
               scheme == ColorScheme::dark ? QColor(0, 0, 0) : QColor(0, 0, 0, 60));
    p.setColor(QPalette::Highlight, c(DS::accent()));
    p.setColor(QPalette::HighlightedText, c(DS::accentText()));
    p.setColor(QPalette::Link, c(DS::accent()));
    p.setColor(QPalette::LinkVisited, c(DS::accent()));
    // setColor() without a group writes all groups, so the disabled text colours have to come
    // after the general ones above, or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        QColor disabled = c(DS::textSub());
        disabled.setAlphaF(0.7f);
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

void install(QApplication& app) {
    // Creating the notifier first lets it read the platform's own palette.
    PreferenceNotifier* notifier = PreferenceNotifier::instance();
    // QApplication takes ownership of the style object.
    app.setStyle(new DSControlStyle);
    app.setPalette(palette(notifier->colorScheme()));
    KeyboardNavigation::install(app);
    QObject::connect(notifier, &PreferenceNotifier::colorSchemeChanged, &app, [&app, notifier] {
        app.setPalette(palette(notifier->colorScheme()));
        // Widgets that paint with token colours need a new paint too; update() only schedules it,
        // so the loop itself paints nothing.
        for (QWidget* widget : QApplication::allWidgets())
            widget->update();
    });
}

} // namespace DSStyle
