/*
 * Fills a strip of fixed height 1 with the border colour, read at each paint so that a repaint
 * asked for through PreferenceNotifier picks up a new one.
 */
#include "AccountDivider.h"

#include "DS.h"
#include "PreferenceNotifier.h"

#include <QPainter>

AccountDivider::AccountDivider(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PreferenceNotifier::watch(this, [this] { update(); });
}

void AccountDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DS::border().color());
}
