/*
 * Keeps a choice button's chosen mark in its checked state and announces changes of it to
 * assistive tools.
 */
#include "DSChoiceButton.h"

#include "DSChoiceAccessible.h"

#include <QAccessible>

DSChoiceButton::DSChoiceButton(Kind kind, const QString& title, QWidget* parent)
    : DSButton(title, parent)
    , m_kind(kind) {
    DSChoiceAccessible::install();
    // Qt ignores setChecked() on a button that is not checkable, so setChosen() depends on this.
    setCheckable(true);
}

void DSChoiceButton::setChosen(bool chosen) {
    if (chosen == isChecked())
        return;
    // Checking reports itself; the selection is what a tab list's reader follows.
    setChecked(chosen);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this,
                               chosen ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&event);
    }
}
