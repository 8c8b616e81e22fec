/*
 * Draws one symbol in a fixed square and repaints when the symbol or a watched preference changes.
 * The drawing sits in a static function, so code without a widget can use it too.
 */
#include "WorkspaceIcon.h"

#include "DS.h"
#include "DSIcon.h"
#include "PreferenceNotifier.h"

#include <QPainter>

WorkspaceIcon::WorkspaceIcon(const QString& symbol, const AdaptiveColor& color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color) {
    setFixedSize(side, side);
    PreferenceNotifier::watch(this, [this] { update(); });
}

void WorkspaceIcon::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void WorkspaceIcon::paint(QPainter* painter, const QRectF& rect, const QString& symbol) {
    QRectF box(0, 0, side, side);
    // The box keeps its size and is centred: in a 50 × 40 rect at the origin it starts at (10, 5).
    box.moveCenter(rect.center());
    DSIcon::paint(painter, box, symbol, 18, DS::textSub().color());
}

void WorkspaceIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(&painter, rect(), m_symbol);
}
