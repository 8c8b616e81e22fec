#pragma once

#include "AdaptiveColor.h"
#include "DSButton.h"

#include <optional>

class QPainter;

// A borderless button that shows one symbol, for the small eye, copy and clear buttons. Its
// accessible name (and tooltip, unless turned off) is a looked-up fixed text. Set on a circle,
// it stands alone as a round button.
class DSIconButton : public DSButton {
    Q_OBJECT

public:
    DSIconButton(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                 QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    // The fixed text naming what the button does; looked up for the accessible name and tooltip.
    void setHelpText(const QString& helpText) { setTitle(helpText); }
    QString helpText() const { return title(); }
    void setShowsToolTip(bool shows);
    void setMinimumBox(int side);
    // A circle in `fill` with a 1-point `outline` behind the symbol, `padding` around it. A
    // circled button dims as a whole while pressed or disabled. Either form shows its keyboard
    // focus: a ring, and on a bare symbol an accent tint (the tint alone when the box leaves no
    // room for a ring; give it room with setMinimumBox()).
    void setCircle(const AdaptiveColor& fill, const AdaptiveColor& outline, int padding);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCircled(QPainter& painter);

    QString m_symbol;
    qreal m_symbolSize;
    AdaptiveColor m_color;
    int m_minimumBox = 0;
    std::optional<AdaptiveColor> m_circleFill;
    std::optional<AdaptiveColor> m_circleOutline;
    int m_circlePadding = 0;
};
