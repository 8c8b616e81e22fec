/*
 * Draws the rounded placeholder blocks; textBlock works out a box for a missing text and passes it
 * to block.
 */
#include "SkeletonItem.h"

#include "DS.h"
#include "DSPaint.h"

#include <QFontMetricsF>
#include <QPainter>

void SkeletonItem::block(QPainter* painter, const QRectF& rect) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The radius is at most half the height, so a block 6 high gets 3 instead of 4.
    DSPaint::roundedBox(painter, rect, std::min<qreal>(4, rect.height() / 2),
                        DS::elevated().color(), Qt::transparent);
}

void SkeletonItem::textBlock(QPainter* painter, const QRectF& rect, const QFont& font,
                             const QString& text, Qt::Alignment alignment) {
    const QFontMetricsF metrics(font);
    // Even an empty text gets 12 in width, unless the rectangle itself is narrower.
    const qreal width =
        std::min(rect.width(), std::max<qreal>(12, metrics.horizontalAdvance(text)));
    const qreal height = std::min(rect.height(), metrics.ascent());
    QRectF box(0, 0, width, height);
    box.moveCenter(rect.center());
    if (alignment & Qt::AlignLeft)
        box.moveLeft(rect.left());
    else if (alignment & Qt::AlignRight)
        box.moveRight(rect.right());
    block(painter, box);
}
