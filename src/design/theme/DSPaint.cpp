/*
 * Draws the shared shapes of the design: filled and outlined boxes, and the rings that mark
 * keyboard focus. All of them take their outline from one path builder, so a ring follows the
 * corners of the box it surrounds when both get the same rectangle and radius. Strokes are moved
 * inwards so that they stay within the given rectangle. The drawing functions save and restore the
 * painter, so callers keep their pen, brush and opacity.
 */
#include "DSPaint.h"

#include "DS.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace DSPaint {

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    const qreal shortest = std::min(rect.width(), rect.height());
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    // The radius is capped at half the shorter side, which gives a capsule, or a circle for a
    // square.
    if (radius >= shortest / 2) {
        const qreal r = shortest / 2;
        path.addRoundedRect(rect, r, r);
        return path;
    }
    // The smoothed corner reaches 1.52866 × radius along each side; below that, fall back to a
    // plain circular corner.
    constexpr qreal reach = 1.52866;
    // Two smoothed corners must fit on the shorter side. Radius 12 reaches about 18.3, so a box 34
    // high (half is 17) gets circular corners, while radius 9 reaches about 13.8 and is smoothed.
    if (radius * reach > shortest / 2) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    const qreal r = radius;
    const qreal l = rect.left(), t = rect.top(), ri = rect.right(), b = rect.bottom();
    // One corner, drawn from the end of the top edge towards the right edge; the others mirror it.
    auto corner = [&](QPointF origin, QPointF alongX, QPointF alongY) {
        // Maps unit-corner coordinates to the painter's: x runs back along the side the path
        // arrives on, y along the side it leaves by. Each corner therefore ends where the next
        // line starts, and the path runs clockwise.
        auto at = [&](qreal x, qreal y) { return origin + alongX * (x * r) + alongY * (y * r); };
        path.cubicTo(at(1.08849, 0), at(0.86840, 0), at(0.66993, 0.06320));
        path.cubicTo(at(0.37477, 0.17039), at(0.17039, 0.37477), at(0.06320, 0.66993));
        path.cubicTo(at(0, 0.86840), at(0, 1.08849), at(0, reach));
    };
    path.moveTo(l + reach * r, t);
    path.lineTo(ri - reach * r, t);
    corner({ri, t}, {-1, 0}, {0, 1});
    path.lineTo(ri, b - reach * r);
    corner({ri, b}, {0, -1}, {-1, 0});
    path.lineTo(l + reach * r, b);
    corner({l, b}, {1, 0}, {0, -1});
    path.lineTo(l, t + reach * r);
    corner({l, t}, {0, 1}, {1, 0});
    path.closeSubpath();
    return path;
}

void roundedBox(QPainter* painter, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& outline, qreal lineWidth) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawPath(continuousRoundedRect(rect, radius));
    if (outline.alpha() > 0 && lineWidth > 0) {
        // A stroke is centred on its path, so moving it in by half its width puts its outer edge
        // on the rectangle. The radius shrinks equally to keep the curves parallel.
        const qreal inset = lineWidth / 2;
        QPen pen(outline, lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                                                std::max<qreal>(0, radius - inset)));
    }
    painter->restore();
}

void card(QPainter* painter, const QRectF& rect, qreal radius) {
    roundedBox(painter, rect, radius, DS::surface().color(), DS::border().color());
}

void inputRow(QPainter* painter, const QRectF& rect) {
    roundedBox(painter, rect, 12, DS::elevated().color(), DS::border().color());
}

bool showsFocus(const QWidget* widget) {
    // Qt keeps this attribute on the window, not on the focused widget. The widget must not be
    // null.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void focusRing(QPainter* painter, const QRectF& rect, qreal radius) {
    constexpr qreal width = 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Full opacity even if the caller has dimmed the painter for the control.
    painter->setOpacity(1.0);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(DS::accent().color(), width));
    const qreal inset = width / 2;
    painter->drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                                            std::max<qreal>(0, radius - inset)));
    painter->restore();
}

// The 2-point stroke runs 3 points inside the edge, covering 2 to 4 points in, so a 2-point band
// of the fill stays visible around it.
void focusRingOnAccent(QPainter* painter, const QRectF& rect, qreal radius) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(1.0);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(DS::accentText().color(), 2));
    painter->drawPath(
        continuousRoundedRect(rect.adjusted(3, 3, -3, -3), std::max<qreal>(0, radius - 3)));
    painter->restore();
}

} // namespace DSPaint
