/*
 * Holds one kind for a set of choice buttons and passes a new kind to those directly inside it.
 */
#include "DSChoiceGroup.h"

#include "DSChoiceAccessible.h"

DSChoiceGroup::DSChoiceGroup(DSChoiceButton::Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {
    DSChoiceAccessible::install();
}

void DSChoiceGroup::setKind(DSChoiceButton::Kind kind) {
    m_kind = kind;
    for (DSChoiceButton* choice : findChildren<DSChoiceButton*>(Qt::FindDirectChildrenOnly))
        choice->setKind(kind);
}
