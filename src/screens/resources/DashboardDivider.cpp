/*
 * Draws a line one unit high across the width, with the padding above and below it. The normal
 * paint calls the skeleton's, so the two cannot differ.
 */
#include "DashboardDivider.h"

#include "DS.h"
#include "PreferenceNotifier.h"

#include <QPainter>

DashboardDivider::DashboardDivider(int verticalPadding, QWidget* parent)
    : QWidget(parent)
    , m_padding(verticalPadding) {
    // With a padding of 6 the widget is 13 high and the line lies at y = 6.
    setFixedHeight(1 + 2 * verticalPadding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PreferenceNotifier::watch(this, [this] { update(); });
}

void DashboardDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSkeleton(&painter);
}

void DashboardDivider::paintSkeleton(QPainter* painter) const {
    painter->fillRect(QRect(0, m_padding, width(), 1), DS::border().color());
}
