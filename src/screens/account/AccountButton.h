#pragma once

#include "DSButton.h"

// The buttons of the account screen, drawn by the screen itself: a looked-up title (and, for the
// avatar's file control, a symbol before it) on a rounded fill. Disabled buttons are dimmed and
// take no presses.
class AccountButton : public DSButton {
    Q_OBJECT

public:
    enum class Style {
        primary,    // white on DS.accent, 14-point semibold, padded 18 × 10, radius 12
        secondary,  // DS.textPrimary on DS.elevated, otherwise as primary
        prominent,  // the two-step panel's filled action: white on DS.accent, 13-point semibold
        borderless, // the two-step panel's cancel: DS.accent text without a fill
        control,    // the avatar's file control: symbol and title in DS.accent on a 10 % tint
        signOut     // full width, DS.danger on a 12 % tint, 15-point semibold
    };

    AccountButton(const QString& title, Style style, const QString& symbol = {},
                  QWidget* parent = nullptr);

    Style style() const { return m_style; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QMargins padding() const;

    Style m_style;
    QString m_symbol;
};
