/*
 * Sizes and paints a button whose look follows from the style given at construction. Font and
 * padding are each chosen from the style in one helper, and the size hints and the painting both
 * read them there, so the room asked for matches what is drawn. The room for the symbol is worked
 * out once in the hint and once in the painting, and the two sums must stay equal. Painting goes
 * from back to front: the fill, then symbol and title centred as one group, then the focus ring.
 */
#include "AccountButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"

#include <QPainter>

namespace {
// The symbol is drawn at 11 inside a square of 11 × 1.4 = 15.4. The layout counts int(15.4) + 6 =
// 21 pixels for it, the gap to the title included.
constexpr qreal symbolSize = 11;
constexpr int symbolSpacing = 6;
} // namespace

AccountButton::AccountButton(const QString& title, Style style, const QString& symbol,
                             QWidget* parent)
    : DSButton(title, parent)
    , m_style(style)
    , m_symbol(symbol) {
    // The sign-out button takes its column's width without asking its card to widen.
    setSizePolicy(style == Style::signOut ? QSizePolicy::Preferred : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    setStateOpacity(0.45, 0.75);
    setFocusRing(FocusRing::halfAccent);
}

QFont AccountButton::titleFont() const {
    switch (m_style) {
    case Style::primary:
    case Style::secondary:
        return DSFont::system(14, QFont::DemiBold);
    case Style::prominent:
        return DSFont::system(13, QFont::DemiBold);
    case Style::borderless:
        return DSFont::system(13);
    case Style::control:
        return DSFont::system(12, QFont::Bold);
    case Style::signOut:
        break;
    }
    // Reached by signOut, which leaves the switch by its break.
    return DSFont::system(15, QFont::DemiBold);
}

QMargins AccountButton::padding() const {
    switch (m_style) {
    case Style::primary:
    case Style::secondary:
        return {18, 10, 18, 10};
    case Style::prominent:
        return {14, 7, 14, 7};
    case Style::borderless:
        return {4, 7, 4, 7};
    case Style::control:
        return {10, 7, 10, 7};
    case Style::signOut:
        break;
    }
    return {16, 12, 16, 12};
}

QSize AccountButton::sizeHint() const {
    const QFontMetrics fm(titleFont());
    // A pixel of slack, so that rounding never cuts the title short.
    int width = fm.horizontalAdvance(text()) + 2;
    if (!m_symbol.isEmpty())
        width += int(symbolSize * 1.4) + symbolSpacing;
    const QMargins m = padding();
    return {width + m.left() + m.right(), fm.height() + m.top() + m.bottom()};
}

QSize AccountButton::minimumSizeHint() const {
    // Only the sign-out button may get narrower than its title: its minimum is 16 × 2 + 40 = 72
    // wide, and paintEvent() shortens the title to fit. The other styles keep their full hint as
    // the minimum.
    if (m_style == Style::signOut)
        return {padding().left() * 2 + 40, sizeHint().height()};
    return sizeHint();
}

void AccountButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(stateOpacity());

    QColor fill = Qt::transparent;
    QColor foreground;
    qreal radius = 12;
    switch (m_style) {
    case Style::primary:
        fill = DS::accent().color();
        foreground = DS::accentText().color();
        break;
    case Style::secondary:
        fill = DS::elevated().color();
        foreground = DS::textPrimary().color();
        break;
    case Style::prominent:
        fill = DS::accent().color();
        foreground = DS::accentText().color();
        radius = 8;
        break;
    case Style::borderless:
        foreground = DS::accent().color();
        break;
    case Style::control:
        fill = DS::accent().color(0.1);
        foreground = DS::accent().color();
        radius = 8;
        break;
    case Style::signOut:
        fill = DS::danger().color(0.12);
        foreground = DS::danger().color();
        break;
    }
    // The borderless style leaves the fill transparent, with alpha 0, and so gets no background;
    // its radius still shapes the focus ring.
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(DSPaint::continuousRoundedRect(rect(), radius));
    }

    const QFontMetrics fm(titleFont());
    const QMargins m = padding();
    const int symbolWidth = m_symbol.isEmpty() ? 0 : int(symbolSize * 1.4) + symbolSpacing;
    // The title gets what padding and symbol leave over. A sign-out button 72 wide has 72 - 32 =
    // 40 pixels for it, and a longer title ends in an ellipsis.
    const QString title =
        fm.elidedText(text(), Qt::ElideRight, width() - m.left() - m.right() - symbolWidth);
    const int contentWidth = symbolWidth + fm.horizontalAdvance(title);
    // Measured after shortening, so the group stays centred. At a width of 100 with a symbol and a
    // title of 40, the content is 61 wide: the symbol starts at 19.5 and the title at 40.5.
    qreal x = (width() - contentWidth) / 2.0;
    if (!m_symbol.isEmpty()) {
        const qreal side = symbolSize * 1.4;
        DSIcon::paint(&painter, QRectF(x, (height() - side) / 2.0, side, side), m_symbol,
                      symbolSize, foreground);
        x += symbolWidth;
    }
    painter.setFont(titleFont());
    painter.setPen(foreground);
    painter.drawText(QRectF(x, 0, contentWidth - symbolWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, title);

    paintFocusRing(&painter, rect(), radius);
}
