#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Shared drawing of the design system's shapes, used by the widgets and by list delegates that
// draw many rows without a widget per row.
namespace DSPaint {

// A rounded rectangle with continuous (smoothly curved) corners. A radius of half the shorter
// side or more gives a capsule or circle.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// Fills a rounded shape and strokes its outline with a 1-point line kept inside `rect`.
void roundedBox(QPainter* painter, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& outline, qreal lineWidth = 1.0);

// The card look: DS.surface, radius 10, 1-point DS.border outline.
void card(QPainter* painter, const QRectF& rect, qreal radius = 10);

// The input-row look: DS.elevated, radius 12, 1-point DS.border outline.
void inputRow(QPainter* painter, const QRectF& rect);

} // namespace DSPaint
