#pragma once

#include "DSButton.h"

// A compact filled button: a symbol and the looked-up title in 13-point semibold, white on
// DS.accent, padded 14 × 9, rounded with radius 9. The heading's primary action.
class DSAccentButton : public DSButton {
    Q_OBJECT

public:
    DSAccentButton(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};
