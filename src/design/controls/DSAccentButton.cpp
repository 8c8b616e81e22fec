/*
 * Paints a white symbol and title on an accent-coloured box. sizeHint() and paintEvent() measure
 * with the same font and constants, so a change to the spacing in one has to be made in the other.
 * The title, state opacity and focus ring come from DSButton.
 */
#include "DSAccentButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"

#include <QPainter>

namespace {
constexpr int horizontalPadding = 14;
constexpr int accentVerticalPadding = 9;
constexpr int accentSpacing = 6;
constexpr qreal accentSymbolSize = 13;
constexpr qreal accentRadius = 9;

QFont accentTitleFont() {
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
    const QFontMetrics fm(accentTitleFont());
    return {2 * horizontalPadding + fm.height() + accentSpacing + fm.horizontalAdvance(text()),
            2 * accentVerticalPadding + fm.height()};
}

void DSAccentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(stateOpacity());
    DSPaint::roundedBox(&painter, rect(), accentRadius, DS::accent().color(), Qt::transparent);
    const QFontMetrics fm(accentTitleFont());
    const int glyph = fm.height();
    QRectF symbolRect(horizontalPadding, (height() - glyph) / 2.0, glyph, glyph);
    DSIcon::paint(&painter, symbolRect, m_symbol, accentSymbolSize, Qt::white);
    painter.setFont(accentTitleFont());
    painter.setPen(Qt::white);
    // This box reaches past the right edge, so it does not limit the title; the width from
    // sizeHint() does.
    painter.drawText(QRectF(symbolRect.right() + accentSpacing, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocusRing(&painter, rect(), accentRadius);
}
