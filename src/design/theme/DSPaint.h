#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QWidget;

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

// Whether `widget` shows its keyboard focus now: it has the focus and its window was last
// focused from the keyboard (a click that focuses a control draws no ring).
bool showsFocus(const QWidget* widget);

// The keyboard-focus ring every focusable control draws: a 2-point DS.accent line just inside
// `rect`, following its rounded corners.
void focusRing(QPainter* painter, const QRectF& rect, qreal radius);
// The same ring on an accent fill: a 2-point white line 3 points inside the fill's edge.
void focusRingOnAccent(QPainter* painter, const QRectF& rect, qreal radius);

} // namespace DSPaint
