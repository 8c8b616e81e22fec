#pragma once

#include "DSChoiceButton.h"

#include <QWidget>

// The container of a set of choice buttons; assistive tools see a tab list when the choices are
// pages, a group of radio buttons when they are options.
class DSChoiceGroup : public QWidget {
    Q_OBJECT

public:
    explicit DSChoiceGroup(DSChoiceButton::Kind kind, QWidget* parent = nullptr);

    DSChoiceButton::Kind kind() const { return m_kind; }
    // Also the kind of the choices already inside.
    void setKind(DSChoiceButton::Kind kind);

private:
    DSChoiceButton::Kind m_kind;
};
