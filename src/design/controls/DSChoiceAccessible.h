#pragma once

#include <QAccessibleWidget>

class DSChoiceButton;

// What assistive tools see of a choice button: a page tab (selected while chosen) or a radio
// button (checked while chosen), whose press action clicks it as the pointer would.
class DSChoiceAccessible : public QAccessibleWidget {
public:
    explicit DSChoiceAccessible(DSChoiceButton* choice);

    // Registers these interfaces, and those of the choice groups, with Qt; later calls do nothing.
    static void install();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    DSChoiceButton* choice() const;
};
