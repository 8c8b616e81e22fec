/*
 * Paints one symbol in a widget of fixed size policy, so layouts keep it at its sizeHint(). A new
 * symbol or colour only needs a repaint, while a new box has to be announced to the layout.
 */
#include "DSSymbolView.h"

#include "DSIcon.h"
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

QSize DSSymbolView::sizeHint() const {
    // A default-constructed QSize is invalid, so an unset box falls through to the square of the
    // font's height. A box of 0 × 0 is valid and is returned as it is.
    if (m_box.isValid())
        return m_box;
    const int side = int(std::ceil(QFontMetricsF(DSIcon::font(m_symbolSize)).height()));
    return {side, side};
}

void DSSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DSIcon::paint(&painter, rect(), m_symbol, m_symbolSize, m_color.color());
}
