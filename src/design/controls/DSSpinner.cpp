/*
 * Steps a phase with a timer and draws the spokes from it. The timer runs between the show and
 * hide events, and hiding keeps the phase, so the animation resumes where it stopped. The static
 * paint() uses no widget state, which lets others draw the same spinner with a phase of their own.
 */
#include "DSSpinner.h"

#include "DS.h"
#include "PreferenceNotifier.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int spokes = 12;
}

DSSpinner::DSSpinner(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(DS::textSub()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(stepMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % spokes;
        update();
    });
    PreferenceNotifier::watch(this, [this] { update(); });
}

void DSSpinner::setColor(const AdaptiveColor& color) {
    m_color = color;
    update();
}

void DSSpinner::setDiameter(int diameter) {
    m_diameter = diameter;
    updateGeometry();
    update();
}

void DSSpinner::paint(QPainter* painter, const QRectF& rect, const QColor& color, int phase) {
    const qreal d = std::min(rect.width(), rect.height());
    const QPointF c = rect.center();
    const qreal outer = d / 2;
    const qreal inner = outer * 0.45;
    QPen pen(color, std::max<qreal>(1.2, d * 0.09), Qt::SolidLine, Qt::RoundCap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current phase is the brightest; the others fade behind it.
        const int age = (phase - i + spokes) % spokes;
        QColor c2 = color;
        // Opacity falls evenly from the full alpha at age 0 to a quarter of it at age 11.
        c2.setAlphaF(float(color.alphaF() * (1.0 - 0.75 * age / (spokes - 1))));
        pen.setColor(c2);
        painter->setPen(pen);
        // The quarter turn back puts spoke 0 at the top; with y pointing down, the rest follow
        // clockwise.
        const qreal angle = 2 * M_PI * i / spokes - M_PI / 2;
        const QPointF dir(std::cos(angle), std::sin(angle));
        // The round cap adds half the pen's width, so the line stops that much short of the outer
        // circle.
        painter->drawLine(c + dir * inner, c + dir * (outer - pen.widthF() / 2));
    }
    painter->restore();
}

void DSSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRectF box(0, 0, m_diameter, m_diameter);
    box.moveCenter(QRectF(rect()).center());
    paint(&painter, box, m_color.color(), m_phase);
}

void DSSpinner::showEvent(QShowEvent* event) {
    m_timer.start();
    QWidget::showEvent(event);
}

void DSSpinner::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}
