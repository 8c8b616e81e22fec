#pragma once

#include "DSButton.h"

class QWidget;

// A plain button whose label is made of other widgets laid out inside it (an avatar, a name
// and a caption), like the account shortcuts. It draws nothing of its own but its keyboard-focus
// ring, which lies over the label so that a label filling the button cannot hide it. The label's
// widgets let clicks through to the button.
class DSPlainButton : public DSButton {
    Q_OBJECT

public:
    explicit DSPlainButton(QWidget* parent = nullptr);

    // Corner radius of the focus ring; half the shorter side or more rings a circle.
    void setFocusRadius(qreal radius);
    qreal focusRadius() const { return m_focusRadius; }
    // Space between the button's edge and its focus ring.
    void setFocusInset(qreal inset);

    // Its size is its label's.
    QSize sizeHint() const override { return QAbstractButton::sizeHint(); }
    QSize minimumSizeHint() const override { return QAbstractButton::minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void refresh() override;

private:
    class Overlay;

    Overlay* m_overlay;
    qreal m_focusRadius = 8;
    qreal m_focusInset = 0;
};
