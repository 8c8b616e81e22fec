#pragma once

#include "DSButton.h"

// A small bordered button with a looked-up title in 13-point medium on DS.elevated, for the
// toolbar items of sheets ("Hủy", "Xong").
class DSTextButton : public DSButton {
    Q_OBJECT

public:
    explicit DSTextButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
