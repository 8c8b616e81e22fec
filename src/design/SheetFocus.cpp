#include "SheetFocus.h"

#include <QAbstractButton>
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
    if (QWidget* field = firstField(content))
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
    }
}

} // namespace SheetFocus
