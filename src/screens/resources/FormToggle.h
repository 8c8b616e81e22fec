#pragma once

#include "DSButton.h"

// A labelled switch of a creation form: a capsule track (DS.accent when on, DS.elevated with a
// DS.border line when off) with a white knob, then the label, a fixed text looked up again when
// the language changes. The whole row takes the click.
class FormToggle : public DSButton {
    Q_OBJECT

public:
    explicit FormToggle(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
