#pragma once

#include "AdaptiveColor.h"
#include "DSButton.h"

// A capsule that flips a switch when clicked: the looked-up "on" or "off" text in 12-point
// semibold, padded 10 × 7; on: the tint on the tint at 12 % with a tint line at 30 %; off:
// DS.textSub on DS.elevated with a DS.border line.
class SwitchPill : public DSButton {
    Q_OBJECT

public:
    SwitchPill(const QString& onText, const QString& offText, const AdaptiveColor& tint, bool on,
               QWidget* parent = nullptr);
    QString shownText() const { return text(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_onText;
    QString m_offText;
    AdaptiveColor m_tint;
};
