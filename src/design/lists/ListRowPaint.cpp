/*
 * Holds the geometry and the drawing steps of a list row as free functions without state of their
 * own. A delegate splits the row with columns() and then paints into the rectangles it gets back.
 * The background has to come first, since its fill would cover what is already drawn.
 */
#include "ListRowPaint.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "WorkspaceIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace ListRowPaint {

Columns columns(const QRectF& row, qreal rightWidth) {
    const QRectF inner =
        row.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    Columns c;
    c.icon = QRectF(inner.left(), inner.center().y() - WorkspaceIcon::side / 2.0,
                    WorkspaceIcon::side, WorkspaceIcon::side);
    c.chevron = QRectF(inner.right() - chevronWidth, inner.top(), chevronWidth, inner.height());
    const qreal rightEdge = c.chevron.left() - spacing;
    const qreal leftStart = c.icon.right() + spacing;
    // The icon and the chevron keep their widths and the right column is served before the left.
    // In a row 400 wide from 0, the text may run from 58 to 362, which leaves 296 after the gap. A
    // right column of 100 takes 262 to 362 and the left one 58 to 254; one of 500 is cut to 296
    // and leaves the left with no width.
    const qreal available = std::max<qreal>(0, rightEdge - leftStart - minimumGap);
    const qreal right = std::min(rightWidth, available);
    c.right = QRectF(rightEdge - right, inner.top(), right, inner.height());
    c.left = QRectF(leftStart, inner.top(),
                    std::max<qreal>(0, c.right.left() - minimumGap - leftStart), inner.height());
    return c;
}

void paintBackground(QPainter* painter, const QStyleOptionViewItem& option) {
    const bool hovered = option.state & QStyle::State_MouseOver;
    // A selected row counts as current only while it has the focus too; its stronger fill then
    // wins over the hover one.
    const bool current =
        (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected);
    if (!hovered && !current)
        return;
    painter->fillRect(option.rect, DS::elevated().color(current ? 0.9 : 0.6));
}

void paintChevron(QPainter* painter, const QRectF& rect) {
    DSIcon::paint(painter, rect, QStringLiteral("chevron.right"), 11, DS::textSub().color());
}

void paintDivider(QPainter* painter, const QRectF& row) {
    // The line lies inside the row, on its last point, so it is not lost when painting is clipped
    // to the row.
    painter->fillRect(QRectF(row.left() + dividerInset, row.bottom() - 1,
                             std::max<qreal>(0, row.width() - dividerInset), 1),
                      DS::border().color());
}

void paintText(QPainter* painter, const QRectF& rect, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment) {
    painter->setFont(font);
    painter->setPen(color);
    const QFontMetricsF metrics(font);
    // Measured with the font that is drawn, or the cut could fall in the wrong place.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

QFont titleFont() {
    return DSFont::system(14, QFont::DemiBold);
}

QFont captionFont() {
    return DSFont::style(DSFont::TextStyle::caption);
}

QFont caption2Font() {
    return DSFont::style(DSFont::TextStyle::caption2);
}

} // namespace ListRowPaint
