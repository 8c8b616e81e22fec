/*
 * Draws a button of fixed size: a white symbol and title on a rounded box in the accent colour.
 * sizeHint() and paintEvent() lay it out from the same constants and titleFont(), so a change to
 * one needs the same change in the other, or the title no longer fits.
 */
#include "DSAccentButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"

#include <QPainter>

namespace {
constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 9;
constexpr int spacing = 6;
constexpr qreal symbolSize = 13;
constexpr qreal radius = 9;

QFont titleFont() {
    return DSFont::system(13, QFont::DemiBold);
}
} // namespace

DSAccentButton::DSAccentButton(const QString& title, const QString& symbol, QWidget* parent)
    : DSButton(title, parent)
    , m_symbol(symbol) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStateOpacity(0.5, 0.8);
    setFocusRing(FocusRing::onAccent);
}

QSize DSAccentButton::sizeHint() const {
    const QFontMetrics fm(titleFont());
    // The symbol's square is as high as the title's line: with a height of 16 and a title 40 wide,
    // the button is 28 + 16 + 6 + 40 = 90 by 18 + 16 = 34.
    return {2 * horizontalPadding + fm.height() + spacing + fm.horizontalAdvance(text()),
            2 * verticalPadding + fm.height()};
}

void DSAccentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so box, symbol and title fade together.
    painter.setOpacity(stateOpacity());
    DSPaint::roundedBox(&painter, rect(), radius, DS::accent().color(), Qt::transparent);
    const QFontMetrics fm(titleFont());
    const int glyph = fm.height();
    QRectF symbolRect(horizontalPadding, (height() - glyph) / 2.0, glyph, glyph);
    DSIcon::paint(&painter, symbolRect, m_symbol, symbolSize, Qt::white);
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(symbolRect.right() + spacing, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocusRing(&painter, rect(), radius);
}
