/*
 * Gives Qt's accessibility layer its view of choice buttons and of the groups around them. A
 * factory, registered once, picks the interface by the object's type. The button's interface then
 * reads kind, chosen and pressed state from the button at each query, and turns a press into a
 * click on it.
 */
#include "DSChoiceAccessible.h"

#include "DSChoiceButton.h"
#include "DSChoiceGroup.h"

namespace {

QAccessibleInterface* choiceInterface(const QString&, QObject* object) {
    if (auto* choice = qobject_cast<DSChoiceButton*>(object))
        return new DSChoiceAccessible(choice);
    if (auto* group = qobject_cast<DSChoiceGroup*>(object))
        return new QAccessibleWidget(group, group->kind() == DSChoiceButton::Kind::page
                                                ? QAccessible::PageTabList
                                                : QAccessible::Grouping);
    // Null passes the object on, so that Qt can ask its other factories.
    return nullptr;
}

} // namespace

DSChoiceAccessible::DSChoiceAccessible(DSChoiceButton* choice)
    : QAccessibleWidget(choice) {}

void DSChoiceAccessible::install() {
    // Each choice button and group calls this from its constructor; the static's initialiser runs
    // once, so the factory is registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&choiceInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

DSChoiceButton* DSChoiceAccessible::choice() const {
    return static_cast<DSChoiceButton*>(widget());
}

QAccessible::Role DSChoiceAccessible::role() const {
    return choice()->kind() == DSChoiceButton::Kind::page ? QAccessible::PageTab
                                                          : QAccessible::RadioButton;
}

QAccessible::State DSChoiceAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (choice()->kind() == DSChoiceButton::Kind::page) {
        state.selectable = true;
        state.selected = choice()->isChosen();
    } else {
        state.checkable = true;
        state.checked = choice()->isChosen();
    }
    if (choice()->isDown())
        state.pressed = true;
    return state;
}

QStringList DSChoiceAccessible::actionNames() const {
    QStringList names;
    // A disabled button offers no press.
    if (choice()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void DSChoiceAccessible::doAction(const QString& actionName) {
    // Toggle is answered like press though actionNames() does not add it; on a disabled button
    // both end here without effect.
    if (actionName == pressAction() || actionName == toggleAction()) {
        // What a click does: the owner makes the choice current.
        if (choice()->isEnabled())
            choice()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList DSChoiceAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction())
        return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
