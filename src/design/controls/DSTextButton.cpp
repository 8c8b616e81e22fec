/*
 * Paints a titled button by hand; the size hint measures the title in the same font the painting
 * uses, so the fixed-size widget has room for it.
 */
#include "DSTextButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"

#include <QPainter>

namespace {
constexpr qreal textButtonRadius = 6;

QFont textButtonTitleFont() {
    return DSFont::system(13, QFont::Medium);
}
} // namespace

DSTextButton::DSTextButton(const QString& title, QWidget* parent)
    : DSButton(title, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStateOpacity(0.5, 1.0);
}

QSize DSTextButton::sizeHint() const {
    const QFontMetrics fm(textButtonTitleFont());
    // Adds 12 on each side of the title and 5 above and below it: a title 30 wide and 16 high
    // gives 54 × 26.
    return {fm.horizontalAdvance(text()) + 2 * 12, fm.height() + 2 * 5};
}

void DSTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(stateOpacity());
    // Pressed, the fill darkens to the outline's colour.
    DSPaint::roundedBox(&painter, rect(), textButtonRadius,
                        isDown() ? DS::border().color() : DS::elevated().color(),
                        DS::border().color());
    painter.setFont(textButtonTitleFont());
    painter.setPen(DS::textPrimary().color());
    painter.drawText(rect(), Qt::AlignCenter, text());
    paintFocusRing(&painter, rect(), textButtonRadius);
}
