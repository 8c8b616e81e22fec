#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;
class QStyleOptionViewItem;

// Drawing of one list row, shared by the list screens' delegates so that every row is laid out
// alike without a widget per row: padding 14 × 12, a 30 × 30 leading icon, a left column, a gap
// of at least 8, a trailing right column, and a "chevron.right" disclosure; the whole rectangle
// takes the click. Between rows runs a divider inset 58 from the leading edge; the last row has
// none.
namespace ListRowPaint {
inline constexpr int horizontalPadding = 14;
inline constexpr int verticalPadding = 12;
inline constexpr int spacing = 14;
inline constexpr int minimumGap = 8;
inline constexpr int dividerInset = 58;
inline constexpr int chevronWidth = 10;

struct Columns {
    QRectF icon;
    QRectF left;
    QRectF right;
    QRectF chevron;
};

// Splits a row whose right column is `rightWidth` wide; the left column gets the rest.
Columns columns(const QRectF& row, qreal rightWidth);
// The row height for columns `contentHeight` tall.
inline int rowHeight(int contentHeight) {
    return contentHeight + 2 * verticalPadding;
}
// Hover and keyboard-current highlight (DS.elevated), behind everything else.
void paintBackground(QPainter* painter, const QStyleOptionViewItem& option);
void paintChevron(QPainter* painter, const QRectF& rect);
// The 1-point DS.border line along the row's bottom edge, from 58 in.
void paintDivider(QPainter* painter, const QRectF& row);
// One line of plain text, elided at the end when it does not fit, vertically centred in `rect`.
void paintText(QPainter* painter, const QRectF& rect, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment = Qt::AlignLeft);
// The fonts of the rows: the title (14 semibold), caption and caption2.
QFont titleFont();
QFont captionFont();
QFont caption2Font();
} // namespace ListRowPaint
