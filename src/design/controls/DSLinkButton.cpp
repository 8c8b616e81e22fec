/*
 * Sizes and paints a button as bare text with an underline. The size is measured in the same font
 * the text is painted in, plus room below for the line. Painting takes its fade from the base
 * class's state opacity and draws one underline at most, focus winning over hover.
 */
#include "DSLinkButton.h"

#include "DS.h"

#include <QPainter>
#include <cmath>

namespace {
// Room below the text for the focus underline.
constexpr int underlineRoom = 3;
} // namespace

DSLinkButton::DSLinkButton(const QString& title, const QFont& font, const AdaptiveColor& color,
                           QWidget* parent)
    : DSButton(title, parent)
    , m_font(font)
    , m_color(color) {
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStateOpacity(0.5, 0.7);
}

QSize DSLinkButton::sizeHint() const {
    const QFontMetricsF fm(m_font);
    // Rounded up, so a text 40.2 wide gets 41 and its last letter is not cut.
    return {int(std::ceil(fm.horizontalAdvance(text()))),
            int(std::ceil(fm.height())) + underlineRoom};
}

void DSLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(stateOpacity());
    const QFontMetricsF fm(m_font);
    const QColor ink = m_color.color();
    painter.setFont(m_font);
    painter.setPen(ink);
    const QRectF textBox(0, 0, width(), fm.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
    const qreal textWidth = std::min<qreal>(fm.horizontalAdvance(text()), width());
    const qreal baseline = fm.ascent() + (textBox.height() - fm.height()) / 2;
    // The focus is an underline, not a ring, so that the link keeps to the text around it.
    if (showsFocus()) {
        // The focus line stays at full strength even while the text is faded.
        painter.setOpacity(1.0);
        painter.setPen(QPen(DS::accent().color(), 2));
        // The line is 2 thick and centred on y, so height() - 1 keeps its lower half inside the
        // widget.
        const qreal y = std::min<qreal>(height() - 1, baseline + 2);
        painter.drawLine(QPointF(0, y), QPointF(textWidth, y));
    } else if (isHovered()) {
        painter.setPen(QPen(ink, 1));
        const qreal y = baseline + 1.5;
        painter.drawLine(QPointF(0, y), QPointF(textWidth, y));
    }
}
