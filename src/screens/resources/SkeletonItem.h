#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A widget that draws its own placeholder look (its chrome, with blocks where its texts and
// symbols would be) while the dashboard waits for its first data.
class SkeletonItem {
public:
    virtual ~SkeletonItem() = default;
    // `painter` is set to the widget's own coordinates.
    virtual void paintSkeleton(QPainter* painter) const = 0;

    // A rounded block in DS.elevated.
    static void block(QPainter* painter, const QRectF& rect);
    // The block that stands for `text` drawn in `font` within `rect` at `alignment`.
    static void textBlock(QPainter* painter, const QRectF& rect, const QFont& font,
                          const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
};
