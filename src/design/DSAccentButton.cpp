#include "DSAccentButton.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>

namespace {
constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 9;
constexpr int spacing = 6;
constexpr qreal symbolSize = 13;

QFont titleFont() {
    return DSFont::system(13, QFont::DemiBold);
}
} // namespace

DSAccentButton::DSAccentButton(const QString& title, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_symbol(symbol) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    refresh();
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSAccentButton::setTitle(const QString& title) {
    m_title = title;
    refresh();
}

void DSAccentButton::refresh() {
    setText(AppLocalizer::localized(m_title));
    setAccessibleName(text());
    updateGeometry();
    update();
}

QSize DSAccentButton::sizeHint() const {
    const QFontMetrics fm(titleFont());
    return {2 * horizontalPadding + fm.height() + spacing + fm.horizontalAdvance(text()),
            2 * verticalPadding + fm.height()};
}

void DSAccentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    else if (isDown())
        painter.setOpacity(0.8);
    DSPaint::roundedBox(&painter, rect(), 9, DS::accent().color(), Qt::transparent);
    const QFontMetrics fm(titleFont());
    const int glyph = fm.height();
    QRectF symbolRect(horizontalPadding, (height() - glyph) / 2.0, glyph, glyph);
    DSIcon::paint(&painter, symbolRect, m_symbol, symbolSize, Qt::white);
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(symbolRect.right() + spacing, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    if (DSPaint::showsFocus(this))
        DSPaint::focusRingOnAccent(&painter, rect(), 9);
}
