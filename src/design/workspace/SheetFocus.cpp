#include "SheetFocus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QWidget>

namespace SheetFocus {

QWidget* firstField(QWidget* content) {
    if (!content)
        return nullptr;
    // The focus chain runs through the whole window in Tab order; only content's part counts.
    for (QWidget* widget = content->nextInFocusChain(); widget && widget != content;
         widget = widget->nextInFocusChain()) {
        if (!content->isAncestorOf(widget) || widget->focusProxy())
            continue;
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() ||
            !widget->isVisibleTo(content->window()))
            continue;
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QScrollArea*>(widget))
            continue;
        return widget;
    }
    return nullptr;
}

void focusFirstField(QWidget* content) {
    QWidget* field = firstField(content);
    if (!field)
        return;
    // Opened from the keyboard, the sheet shows where the focus is at once, as its opener did;
    // controls that draw their ring only then (pickers among them) would show none.
    QWidget* sheet = content->window();
    const QWidget* opener = sheet->parentWidget();
    if (opener && opener->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        sheet->setAttribute(Qt::WA_KeyboardFocusChange);
    field->setFocus(Qt::OtherFocusReason);
}

void keepFieldText(QWidget* sheet) {
    QWidget* focused = sheet->focusWidget();
    // An editable picker types into a text field of its own, selected as any other.
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        focused = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
        edit->deselect();
        edit->end(false);
        return;
    }
    // A number or date field is selected too (a date field its first part): typing would replace
    // it at once. Its caret stays where the selection began.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
        if (auto* edit = spin->findChild<QLineEdit*>())
            edit->deselect();
    }
}

} // namespace SheetFocus
