/*
 * Fills each widget with a flat colour token, read anew at every paint, so a repaint picks up a
 * changed appearance.
 */
#include "SheetChrome.h"

#include "DS.h"

#include <QPainter>

namespace SheetChrome {

void Toolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DS::surface().color());
    // At a height of 48 the line covers row 47, the last one inside the strip.
    painter.fillRect(QRect(0, height() - 1, width(), 1), DS::border().color());
}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DS::bg().color());
}

} // namespace SheetChrome
