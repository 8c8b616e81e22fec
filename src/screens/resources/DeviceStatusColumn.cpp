/*
 * Measures and paints a badge over a date line as one right-aligned block. The badge and date
 * rectangles both derive from columnRect(), which relies on size(), so painting and hit-testing
 * agree as long as callers pass the same rect and date text.
 */
#include "DeviceStatusColumn.h"

#include "DS.h"
#include "DSBadge.h"
#include "DSFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr qreal statusSpacing = 6;

QFont dateFont() {
    return DSFont::system(10);
}

QRectF columnRect(const QRectF& rect, const QString& dateText) {
    const QSizeF size = DeviceStatusColumn::size(dateText);
    // Anchored to the right edge: a column 58 wide in a rect ending at 300 starts at 242.
    return QRectF(rect.right() - size.width(), rect.center().y() - size.height() / 2, size.width(),
                  size.height());
}
} // namespace

namespace DeviceStatusColumn {

QString statusWord(bool isLocked) {
    return isLocked ? QStringLiteral("Locked") : QStringLiteral("Active");
}

QSizeF size(const QString& dateText) {
    const QFontMetricsF metrics(dateFont());
    // Measured with "Active" for both states, so locking a device doesn't move the layout.
    const QSize badge = DSBadge::sizeFor(QStringLiteral("Active"));
    // A badge 20 wide and a date 58 wide give 58; an empty date leaves the badge's width but keeps
    // the line's height.
    return {std::max<qreal>(badge.width(), metrics.horizontalAdvance(dateText)),
            badge.height() + statusSpacing + metrics.height()};
}

QRectF badgeRect(const QRectF& rect, const QString& dateText) {
    const QRectF column = columnRect(rect, dateText);
    const QSize badge = DSBadge::sizeFor(QStringLiteral("Active"));
    return QRectF(column.right() - badge.width(), column.top(), badge.width(), badge.height());
}

void paint(QPainter* painter, const QRectF& rect, bool isLocked, const QString& dateText) {
    const QRectF column = columnRect(rect, dateText);
    // The dot sits trailing-aligned in its 20-point box, like the badge widget.
    DSBadge::paint(painter, badgeRect(rect, dateText), statusWord(isLocked));
    painter->save();
    painter->setFont(dateFont());
    painter->setPen(DS::textSub().color());
    // Measured up from the bottom, which leaves exactly statusSpacing under the badge.
    const QRectF date(column.left(), column.bottom() - QFontMetricsF(dateFont()).height(),
                      column.width(), QFontMetricsF(dateFont()).height());
    painter->drawText(date, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, dateText);
    painter->restore();
}

} // namespace DeviceStatusColumn
