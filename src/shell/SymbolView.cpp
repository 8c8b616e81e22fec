/*
 * Draws a fixed-size symbol over an optional rounded fill. The setters store their values and
 * request a repaint, as does a preference change, and paintEvent() asks the tokens for their
 * colours each time.
 */
#include "SymbolView.h"

#include "DSIcon.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>

SymbolView::SymbolView(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                       QSize frame, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_color(color)
    , m_frame(frame) {
    setFixedSize(frame);
    // The view takes no clicks itself; they go to the widget beneath, such as a button holding it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    DSIcon::loadFont();
    PreferenceNotifier::watch(this, [this] { update(); });
}

void SymbolView::setFill(const AdaptiveColor& fill, qreal radius) {
    m_fill = fill;
    m_radius = radius;
    update();
}

void SymbolView::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill is painted first, or it would cover the symbol.
    if (m_fill) {
        painter.fillPath(DSPaint::continuousRoundedRect(QRectF(rect()), m_radius), m_fill->color());
    }
    if (!m_symbol.isEmpty())
        DSIcon::paint(&painter, QRectF(rect()), m_symbol, m_symbolSize, m_color.color());
}
