/*
 * One event filter on the application sees key and mouse presses before the widgets they are meant
 * for. A key press on a focused button may become a click and end there; a mouse press only clears
 * a window attribute and goes on to its widget. A button's exemption from Enter is stored as a
 * dynamic property on the button itself, so the filter keeps no list of buttons.
 */
#include "KeyboardNavigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {
constexpr char enterActivatesProperty[] = "pelmarEnterActivates";

bool pressesButton(const QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter on the numeric pad arrives with KeypadModifier set; unless it is masked out, that key
    // would count as a modified one and press nothing.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier;
}
} // namespace

void KeyboardNavigation::install(QApplication& app) {
    // The filter is a direct child of the application, so a second call finds it and adds no
    // other.
    if (app.findChild<KeyboardNavigation*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new KeyboardNavigation(&app));
}

void KeyboardNavigation::setEnterActivates(QAbstractButton* button, bool activates) {
    button->setProperty(enterActivatesProperty, activates);
}

void KeyboardNavigation::hideFocusRing(QWidget* window) {
    if (!window || !window->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    // Some rings are drawn by a container around the focused control: repaint the whole window.
    window->update();
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || qobject_cast<QPushButton*>(button))
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!pressesButton(key))
            break;
        // An unmarked button returns an invalid QVariant, which differs from QVariant(false), so
        // Enter presses buttons by default.
        if (button->property(enterActivatesProperty) == QVariant(false))
            break;
        // A held key clicks once: its repeats are swallowed without a click, as is Enter on a
        // disabled button.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The application's filter also sees presses sent to QWindow objects, which must not be
        // cast to QWidget.
        if (watched->isWidgetType())
            hideFocusRing(static_cast<QWidget*>(watched)->window());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
