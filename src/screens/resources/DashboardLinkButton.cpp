/*
 * Paints an accent-coloured text button in a plain or a filled look, with an optional symbol
 * before the title. The look decides font, padding, fill and width policy. sizeHint and paintEvent
 * each add up the content width, so a change to the symbol's 14 or its gap must reach both.
 */
#include "DashboardLinkButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"

#include <QPainter>

namespace {
constexpr int symbolGap = 6;
constexpr int filledPadding = 10;
// Room around a plain link's text, so that its focus ring stands off the words as the rings of
// the other controls do.
constexpr int plainPaddingX = 6;
constexpr int plainPaddingY = 4;
} // namespace

DashboardLinkButton::DashboardLinkButton(const QString& title, Look look, const QString& symbol,
                                         QWidget* parent)
    : DSButton(title, parent)
    , m_look(look)
    , m_symbol(symbol) {
    setFocusPolicy(Qt::StrongFocus);
    // A filled button stretches over the width it is given; a plain link stays at its hint.
    setSizePolicy(look == Look::filled ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    setFocusCue(FocusCue::always);
    setFocusRing(FocusRing::faint);
}

QFont DashboardLinkButton::titleFont() const {
    return m_look == Look::filled ? DSFont::system(12, QFont::DemiBold) : DSFont::system(13);
}

QSize DashboardLinkButton::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    const bool filled = m_look == Look::filled;
    // For a title 100 wide, a plain link asks for 112 and a filled button for 102, as the filled
    // one expands anyway. A symbol adds 14 + 6 = 20.
    int width = metrics.horizontalAdvance(text()) + (filled ? 2 : 2 * plainPaddingX);
    if (!m_symbol.isEmpty())
        width += 14 + symbolGap;
    const int height = metrics.height() + 2 * (filled ? filledPadding : plainPaddingY);
    return {width, height};
}

void DashboardLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = DS::accent().color(isDown() ? 0.6 : 1.0);
    if (m_look == Look::filled)
        DSPaint::roundedBox(&painter, rect(), 8, DS::accent().color(0.08), Qt::transparent);
    paintFocusRing(&painter, rect(), 6);
    const QFontMetrics metrics(titleFont());
    const QString title = text();
    int contentWidth = metrics.horizontalAdvance(title);
    if (!m_symbol.isEmpty())
        contentWidth += 14 + symbolGap;
    // Centres symbol and title as one group: in a width of 280 with a content of 120, the symbol
    // starts at 80 and the title at 100.
    qreal x = (width() - contentWidth) / 2.0;
    if (!m_symbol.isEmpty()) {
        DSIcon::paint(&painter, QRectF(x, 0, 14, height()), m_symbol, 12, color);
        x += 14 + symbolGap;
    }
    painter.setFont(titleFont());
    painter.setPen(color);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
}

void DashboardLinkButton::paintSkeleton(QPainter* painter) const {
    // A filled button is one block over its whole area, while a plain link shows a block for its
    // title alone.
    if (m_look == Look::filled)
        block(painter, rect());
    else
        textBlock(painter, rect(), titleFont(), text(), Qt::AlignHCenter);
}
