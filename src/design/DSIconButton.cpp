/*
 * Draws one symbol as a clickable square. The help text goes through refresh(), which looks it up
 * and passes it on to accessibility and the tooltip, while symbol and colour are read at paint
 * time. Each setter therefore ends in the cheapest step that shows its change: a repaint, a
 * refresh or a new layout pass.
 */
#include "DSIconButton.h"

#include "AppLocalizer.h"
#include "DSIcon.h"
#include "PreferenceNotifier.h"

#include <QPainter>
#include <cmath>

DSIconButton::DSIconButton(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                           QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSIconButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void DSIconButton::setHelpText(const QString& helpText) {
    m_helpText = helpText;
    refresh();
}

void DSIconButton::setShowsToolTip(bool shows) {
    m_showsToolTip = shows;
    refresh();
}

void DSIconButton::setMinimumBox(int side) {
    m_minimumBox = side;
    updateGeometry();
}

void DSIconButton::refresh() {
    const QString shown = m_helpText.isEmpty() ? QString() : AppLocalizer::localized(m_helpText);
    // The name is set even when the tooltip is off, so assistive tools still get it.
    setAccessibleName(shown);
    setToolTip(m_showsToolTip ? shown : QString());
    update();
}

QSize DSIconButton::sizeHint() const {
    // The side follows the font's height, not the symbol, so setSymbol() needs no new layout. A
    // height of 17.3 gives 18, and a minimum box of 28 raises that to 28.
    const int glyph = int(std::ceil(QFontMetricsF(DSIcon::font(m_symbolSize)).height()));
    const int side = std::max(glyph, m_minimumBox);
    return {side, side};
}

void DSIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor color = m_color.color();
    if (isDown())
        color.setAlphaF(0.6f);
    DSIcon::paint(&painter, rect(), m_symbol, m_symbolSize, color);
}
