/*
 * Paints a symbol in a square at the left edge, with an optional circle behind it and an optional
 * label after it. The setters store what to draw and ask for a repaint; those that alter the size
 * also call updateGeometry(). sizeHint() and paintEvent() share the same side, so layout and
 * drawing agree.
 */
#include "SymbolButton.h"

#include "DSFont.h"
#include "DSIcon.h"
#include "PreferenceNotifier.h"

#include <QPainter>
#include <cmath>

SymbolButton::SymbolButton(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                           QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_color(color) {
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab but not by a click, so pressing with the mouse does not bring up the focus
    // ring.
    setFocusPolicy(Qt::TabFocus);
    DSIcon::loadFont();
    PreferenceNotifier::watch(this, [this] { update(); });
}

void SymbolButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void SymbolButton::setCircle(const AdaptiveColor& fill, const AdaptiveColor& outline, int padding) {
    m_fill = fill;
    m_outline = outline;
    m_padding = padding;
    updateGeometry();
    update();
}

void SymbolButton::setLabel(const QString& label) {
    m_label = label;
    setFont(DSFont::system(13, QFont::Medium));
    updateGeometry();
    update();
}

QSize SymbolButton::sizeHint() const {
    // A symbol of 16 with padding 4 gives ceil(20.8) + 8 = 29. A label 50 wide then makes the
    // width 29 + 4 + 50 + 4 = 87.
    const int side = int(std::ceil(m_symbolSize * 1.3)) + 2 * m_padding;
    if (m_label.isEmpty())
        return {side, side};
    return {side + 4 + fontMetrics().horizontalAdvance(m_label) + m_padding, side};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? (isDown() ? 0.6 : 1.0) : 0.4);
    const QSize hint = sizeHint();
    const int side = hint.height();
    const QRectF symbolRect(0, (height() - side) / 2.0, side, side);
    if (m_fill) {
        // Half a pixel in from the edge, the 1-wide outline stays inside the square instead of
        // being clipped.
        const QRectF circle = symbolRect.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(m_fill->color());
        painter.setPen(m_outline ? QPen(m_outline->color(), 1) : Qt::NoPen);
        painter.drawEllipse(circle);
    }
    DSIcon::paint(&painter, symbolRect, m_symbol, m_symbolSize, m_color.color());
    if (!m_label.isEmpty()) {
        painter.setPen(m_color.color());
        painter.drawText(QRectF(side + 4, 0, width() - side - 4, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }
    if (hasFocus()) {
        // The ring keeps full strength even while the button is pressed and drawn at 0.6.
        painter.setOpacity(1.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.drawEllipse(symbolRect.adjusted(1, 1, -1, -1));
    }
}
