/*
 * Draws one symbol as a button, either bare or on a circle once setCircle() has been called.
 * Whether m_circleFill is set chooses the look in both sizeHint() and paintEvent(), so the two
 * must go on testing the same field.
 */
#include "DSIconButton.h"

#include "DS.h"
#include "DSIcon.h"
#include "DSPaint.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

DSIconButton::DSIconButton(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                           QWidget* parent)
    : DSButton(QString(), parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTitleUse(TitleUse::nameAndToolTip);
}

void DSIconButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    // A repaint is enough: the size follows from m_symbolSize, not from which symbol is shown.
    update();
}

void DSIconButton::setShowsToolTip(bool shows) {
    setTitleUse(shows ? TitleUse::nameAndToolTip : TitleUse::name);
}

void DSIconButton::setMinimumBox(int side) {
    m_minimumBox = side;
    updateGeometry();
}

void DSIconButton::setCircle(const AdaptiveColor& fill, const AdaptiveColor& outline, int padding) {
    m_circleFill = fill;
    m_circleOutline = outline;
    m_circlePadding = padding;
    // A circled button dims as a whole while pressed or disabled.
    setStateOpacity(0.4, 0.6);
    updateGeometry();
    update();
}

QSize DSIconButton::sizeHint() const {
    if (m_circleFill) {
        // A symbol of size 14 with a padding of 6 gives 19 + 12 = 31. The minimum box plays no
        // part here.
        const int side = int(std::ceil(m_symbolSize * 1.3)) + 2 * m_circlePadding;
        return {side, side};
    }
    const int glyph = int(std::ceil(DSIcon::lineHeight(m_symbolSize)));
    const int side = std::max(glyph, m_minimumBox);
    return {side, side};
}

void DSIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_circleFill) {
        paintCircled(painter);
        return;
    }
    QColor color = m_color.color();
    if (isDown())
        color.setAlphaF(0.6f);
    // The focus tints the box; a box with room around the symbol is ringed as well. A box as
    // tight as the symbol (eye and copy buttons in a field) keeps the tint alone, stronger, so
    // that no ring crosses the symbol.
    const bool focused = showsFocus();
    const qreal glyph = DSIcon::lineHeight(m_symbolSize);
    // Roomy means about 3 points free on each side: a line height of 16 needs a box of at least
    // 22.
    const bool roomy = std::min(width(), height()) >= glyph + 6;
    if (focused) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(DSPaint::continuousRoundedRect(rect(), 6),
                         DS::accent().color(roomy ? 0.12 : 0.25));
    }
    DSIcon::paint(&painter, rect(), m_symbol, m_symbolSize, color);
    if (roomy)
        paintFocusRing(&painter, rect(), 6);
}

void DSIconButton::paintCircled(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(stateOpacity());
    const int side = sizeHint().height();
    // Centred vertically but held at the left edge: a circle of 31 in a button 41 high starts 5
    // down.
    const QRectF box(0, (height() - side) / 2.0, side, side);
    painter.setBrush(m_circleFill->color());
    // The outline is read without a test because setCircle() sets it together with the fill.
    painter.setPen(QPen(m_circleOutline->color(), 1));
    // The pen straddles the ellipse's edge, so half a point of inset keeps the outline inside the
    // box.
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    DSIcon::paint(&painter, box, m_symbol, m_symbolSize, m_color.color());
    paintFocusRing(&painter, box, side / 2.0);
}
