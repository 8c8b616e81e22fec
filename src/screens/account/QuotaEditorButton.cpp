/*
 * Draws a compact button, one symbol and one title on a rounded box, with its colours and side
 * padding chosen by the look. Measuring and painting share the constants, titleFont and
 * horizontalPadding, so a change to the layout in paintEvent needs the same change in sizeHint, or
 * the title no longer fits.
 */
#include "QuotaEditorButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"

#include <QPainter>

namespace {
constexpr int quotaButtonVerticalPadding = 9;
constexpr int symbolWidth = 14;
constexpr int gap = 5;
constexpr qreal radius = 8;

QFont titleFont() {
    return DSFont::system(13, QFont::DemiBold);
}
} // namespace

QuotaEditorButton::QuotaEditorButton(const QString& title, const QString& symbol, Look look,
                                     QWidget* parent)
    : DSButton(title, parent)
    , m_symbol(symbol)
    , m_look(look) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStateOpacity(0.5, 0.7);
    setFocusCue(FocusCue::always);
    setFocusRing(FocusRing::neutral);
}

int QuotaEditorButton::horizontalPadding() const {
    return m_look == Look::primary ? 16 : 14;
}

QSize QuotaEditorButton::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    // The primary look needs 2 * 16 + 14 + 5 = 51 pixels plus the title's width; the destructive
    // one needs 47 plus the title's.
    return {2 * horizontalPadding() + symbolWidth + gap + metrics.horizontalAdvance(text()),
            2 * quotaButtonVerticalPadding + metrics.height()};
}

void QuotaEditorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Set before the first drawing call, so box, focus ring, symbol and title fade together.
    painter.setOpacity(stateOpacity());
    QColor foreground;
    if (m_look == Look::primary) {
        DSPaint::roundedBox(&painter, rect(), radius, DS::accent().color(), Qt::transparent);
        foreground = DS::accentText().color();
    } else {
        DSPaint::roundedBox(&painter, rect(), radius, DS::danger().color(0.08),
                            DS::danger().color(0.2));
        foreground = DS::danger().color();
    }
    paintFocusRing(&painter, rect(), radius);
    // Inset at the sides only: the full height stays, which lets the title centre vertically in
    // the button.
    const QRectF inner = QRectF(rect()).adjusted(horizontalPadding(), 0, -horizontalPadding(), 0);
    DSIcon::paint(&painter, QRectF(inner.left(), 0, symbolWidth, height()), m_symbol, 12,
                  foreground);
    painter.setFont(titleFont());
    painter.setPen(foreground);
    painter.drawText(inner.adjusted(symbolWidth + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}
