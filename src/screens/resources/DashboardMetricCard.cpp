/*
 * Paints one count as a clickable card, with the title over the value and the symbol on the right.
 * The three rectangle helpers derive from the current size, and both the normal paint and the
 * skeleton use them, so the blocks lie where the content will be. The value changes through
 * setValue without rebuilding the card.
 */
#include "DashboardMetricCard.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "NumberDisplay.h"

#include <QPainter>

namespace {
constexpr int padding = 16;
constexpr int columnSpacing = 7;
constexpr int symbolBox = 24;

QFont titleFont() {
    return DSFont::system(12);
}
QFont valueFont() {
    return DSFont::system(25, QFont::DemiBold);
}
} // namespace

DashboardMetricCard::DashboardMetricCard(const QString& title, qint64 value, const QString& symbol,
                                         QWidget* parent)
    : DSButton(title, parent)
    , m_value(value)
    , m_symbol(symbol) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setFocusCue(FocusCue::always);
}

// A repaint is enough after a change: the size hint depends on the fonts and not on the value, so
// the layout need not run again.
void DashboardMetricCard::setValue(qint64 value) {
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QSize DashboardMetricCard::sizeHint() const {
    const QFontMetrics title(titleFont());
    const QFontMetrics value(valueFont());
    // All four cards ask for the same width, so a row of them shares its width evenly.
    const int height = padding * 2 + title.height() + columnSpacing + value.height();
    return {150, height};
}

QSize DashboardMetricCard::minimumSizeHint() const {
    // Both paddings, the symbol and 40 more make 32 + 24 + 40 = 96.
    return {padding * 2 + symbolBox + 40, sizeHint().height()};
}

QRectF DashboardMetricCard::titleRect() const {
    const QFontMetrics title(titleFont());
    // Leaves out the symbol box and a gap of 12 before it: at a width of 150 the title gets 150 -
    // 32 - 24 - 12 = 82.
    return QRectF(padding, padding, width() - 2 * padding - symbolBox - 12, title.height());
}

QRectF DashboardMetricCard::valueRect() const {
    const QRectF t = titleRect();
    return QRectF(t.left(), t.bottom() + columnSpacing, t.width(),
                  QFontMetrics(valueFont()).height());
}

QRectF DashboardMetricCard::symbolRect() const {
    return QRectF(width() - padding - symbolBox, (height() - symbolBox) / 2.0, symbolBox,
                  symbolBox);
}

void DashboardMetricCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The order matters: the card goes first, the pressed tint over it, then the focus ring, and
    // the content last so that none of them covers it.
    DSPaint::card(&painter, rect());
    if (isDown())
        DSPaint::roundedBox(&painter, rect(), 10, DS::elevated().color(0.6), Qt::transparent);
    paintFocusRing(&painter, rect(), 10);
    const QFontMetrics title(titleFont());
    painter.setFont(titleFont());
    painter.setPen(DS::textSub().color());
    const QRectF t = titleRect();
    painter.drawText(t, Qt::AlignLeft | Qt::AlignVCenter,
                     title.elidedText(text(), Qt::ElideRight, int(t.width())));
    painter.setFont(valueFont());
    painter.setPen(DS::textPrimary().color());
    painter.drawText(valueRect(), Qt::AlignLeft | Qt::AlignVCenter, NumberDisplay::format(m_value));
    DSIcon::paint(&painter, symbolRect(), m_symbol, 17, DS::textSub().color());
}

void DashboardMetricCard::paintSkeleton(QPainter* painter) const {
    DSPaint::card(painter, rect());
    textBlock(painter, titleRect(), titleFont(), text());
    textBlock(painter, valueRect(), valueFont(), NumberDisplay::format(m_value));
    // A block of 18, smaller than the symbol's box of 24, centred where the symbol is painted.
    QRectF symbol(0, 0, 18, 18);
    symbol.moveCenter(symbolRect().center());
    block(painter, symbol);
}
