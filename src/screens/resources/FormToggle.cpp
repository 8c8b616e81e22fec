/*
 * Sizes and paints a checkable button as a switch with its label to the right. The inherited
 * checked flag is the only on/off state: painting reads it afresh to pick the colours and the
 * knob's side.
 */
#include "FormToggle.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int trackWidth = 36;
constexpr int trackHeight = 20;
constexpr int gap = 10;
} // namespace

FormToggle::FormToggle(const QString& label, QWidget* parent)
    : DSButton(label, parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    // Both sizeHint() and paintEvent() read this font back through font(), so the measured width
    // fits the drawn label.
    setFont(DSFont::system(13));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusCue(FocusCue::always);
    setFocusRing(FocusRing::faint);
}

QSize FormToggle::sizeHint() const {
    const QFontMetrics metrics(font());
    return {trackWidth + gap + metrics.horizontalAdvance(text()) + 2,
            std::max(trackHeight + 4, metrics.height() + 4)};
}

void FormToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, 35 by 19, which leaves room for an outline centred on the rectangle's
    // edge.
    const QRectF track(0.5, (height() - trackHeight) / 2.0 + 0.5, trackWidth - 1, trackHeight - 1);
    const bool on = isChecked();
    DSPaint::roundedBox(&painter, track, track.height() / 2,
                        on ? DS::accent().color() : DS::elevated().color(),
                        on ? DS::accent().color() : DS::border().color());
    // The knob is 14 across with a margin of 3: its left edge is at 3.5 when off and at 18.5 (35.5
    // - 3 - 14) when on.
    const qreal knob = trackHeight - 6;
    const QRectF knobRect(on ? track.right() - 3 - knob : track.left() + 3,
                          track.center().y() - knob / 2, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? DS::accentText().color() : DS::textSub().color());
    painter.drawEllipse(knobRect);
    // The ring goes round the track, not the label.
    paintFocusRing(&painter, track.adjusted(-2.75, -2.75, 2.75, 2.75), track.height() / 2 + 2.75);
    painter.setPen(isEnabled() ? DS::textPrimary().color() : DS::textSub().color());
    painter.setFont(font());
    painter.drawText(QRectF(trackWidth + gap, 0, width() - trackWidth - gap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
