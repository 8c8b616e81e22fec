/*
 * A plain container that paints the card look behind a single column without margins, and repaints
 * when preferences change.
 */
#include "DSCardFrame.h"

#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>
#include <QVBoxLayout>

DSCardFrame::DSCardFrame(QWidget* content, QWidget* parent)
    : QWidget(parent) {
    // DSCard casts this layout to QVBoxLayout and fills it itself, passing no content, so the
    // layout type must stay and null content must be accepted.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
    PreferenceNotifier::watch(this, [this] { update(); });
}

void DSCardFrame::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void DSCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DSPaint::card(&painter, rect(), m_radius);
}

DSCardFrame* dsCard(QWidget* content, QWidget* parent) {
    return new DSCardFrame(content, parent);
}
