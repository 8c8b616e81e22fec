/*
 * Paints a checkable button as a capsule whose title, colours and line follow its checked state. A
 * toggle changes the title through the connection made in the constructor, while painting reads
 * isChecked() directly.
 */
#include "SwitchPill.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
QFont pillFont() {
    return DSFont::system(12, QFont::DemiBold);
}
} // namespace

SwitchPill::SwitchPill(const QString& onText, const QString& offText, const AdaptiveColor& tint,
                       bool on, QWidget* parent)
    : DSButton(on ? onText : offText, parent)
    , m_onText(onText)
    , m_offText(offText)
    , m_tint(tint) {
    setCheckable(true);
    // Set before toggled is connected; the title needs no update because the base class was
    // already given the matching text.
    setChecked(on);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusCue(FocusCue::always);
    setFocusRing(FocusRing::faint);
    // The title says the state the pill shows.
    connect(this, &QAbstractButton::toggled, this,
            [this](bool checked) { setTitle(checked ? m_onText : m_offText); });
}

QSize SwitchPill::sizeHint() const {
    const QFontMetrics metrics(pillFont());
    // As wide as the wider of its two words, so that it keeps its size when flipped.
    const int width = std::max(metrics.horizontalAdvance(lookUp(m_onText)),
                               metrics.horizontalAdvance(lookUp(m_offText)));
    // Adds 10 on each side and 7 above and below: a word 40 wide in a font 15 high gives 60 × 29.
    return {width + 20, metrics.height() + 14};
}

void SwitchPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    // The half-pixel inset puts the one-pixel outline on pixel centres, inside the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    const QColor fill = on ? m_tint.color(0.12) : DS::elevated().color();
    const QColor line = on ? m_tint.color(0.3) : DS::border().color();
    DSPaint::roundedBox(&painter, box, radius, fill, line);
    painter.setFont(pillFont());
    painter.setPen(on ? m_tint.color() : DS::textSub().color());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    // The radius shrinks by the same 0.25 as the box, so the ring stays parallel to the capsule.
    paintFocusRing(&painter, box.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25);
}
