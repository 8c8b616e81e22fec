/*
 * Paints an optional rounded fill and then a symbol over it. The setters store a value and ask for
 * a repaint, except the box size, which asks the layout to measure again. Colours are resolved
 * while painting, so a preference change needs only a repaint.
 */
#include "DSSymbolView.h"

#include "DSIcon.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>
#include <cmath>

DSSymbolView::DSSymbolView(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                           QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PreferenceNotifier::watch(this, [this] { update(); });
}

void DSSymbolView::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void DSSymbolView::setColor(const AdaptiveColor& color) {
    m_color = color;
    update();
}

void DSSymbolView::setBoxSize(const QSize& size) {
    m_box = size;
    updateGeometry();
}

void DSSymbolView::setFill(const AdaptiveColor& fill, qreal radius) {
    m_fill = fill;
    m_fillRadius = radius;
    update();
}

QSize DSSymbolView::sizeHint() const {
    // A default QSize is invalid, so the symbol's line height decides the size until a box is set.
    if (m_box.isValid())
        return m_box;
    const int side = int(std::ceil(DSIcon::lineHeight(m_symbolSize)));
    return {side, side};
}

void DSSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The fill stays empty until setFill() is called, and then nothing is drawn behind the symbol.
    if (m_fill) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(DSPaint::continuousRoundedRect(QRectF(rect()), m_fillRadius),
                         m_fill->color());
    }
    DSIcon::paint(&painter, rect(), m_symbol, m_symbolSize, m_color.color());
}
