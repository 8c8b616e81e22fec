#pragma once

#include "DSButton.h"

// A button that stands for one choice of a set of which one is current: a page of the window or
// of a card (a sidebar section, a tab), or one option of a picker (a segment). Its owner marks
// the current one chosen; a click only reports the choice, so the owner decides. Assistive tools
// see a page tab or a radio button, the chosen one selected, and its press action clicks it.
class DSChoiceButton : public DSButton {
    Q_OBJECT

public:
    enum class Kind { page, option };

    DSChoiceButton(Kind kind, const QString& title = QString(), QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    bool isChosen() const { return isChecked(); }
    // Marks the choice current or not, and tells assistive tools when that changes.
    void setChosen(bool chosen);

protected:
    void nextCheckState() override {}

private:
    Kind m_kind;
};
