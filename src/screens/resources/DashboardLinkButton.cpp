#include "DashboardLinkButton.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>

namespace {
constexpr int symbolGap = 6;
constexpr int filledPadding = 10;
} // namespace

DashboardLinkButton::DashboardLinkButton(const QString& title, Look look, const QString& symbol,
                                         QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_look(look)
    , m_symbol(symbol) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(look == Look::filled ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    setAccessibleName(AppLocalizer::localized(m_title));
    PreferenceNotifier::watch(this, [this] {
        setAccessibleName(AppLocalizer::localized(m_title));
        updateGeometry();
        update();
    });
}

QFont DashboardLinkButton::titleFont() const {
    return m_look == Look::filled ? DSFont::system(12, QFont::DemiBold) : DSFont::system(13);
}

QSize DashboardLinkButton::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    int width = metrics.horizontalAdvance(AppLocalizer::localized(m_title)) + 2;
    if (!m_symbol.isEmpty())
        width += 14 + symbolGap;
    const int height = metrics.height() + (m_look == Look::filled ? 2 * filledPadding : 4);
    return {width, height};
}

QSize DashboardLinkButton::minimumSizeHint() const {
    return sizeHint();
}

void DashboardLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor color = DS::accent().color(isDown() ? 0.6 : 1.0);
    if (m_look == Look::filled)
        DSPaint::roundedBox(&painter, rect(), 8, DS::accent().color(0.08), Qt::transparent);
    if (hasFocus())
        DSPaint::roundedBox(&painter, rect(), 6, Qt::transparent, DS::accent().color(0.6), 1.5);
    const QFontMetrics metrics(titleFont());
    const QString title = AppLocalizer::localized(m_title);
    int contentWidth = metrics.horizontalAdvance(title);
    if (!m_symbol.isEmpty())
        contentWidth += 14 + symbolGap;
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
    if (m_look == Look::filled)
        block(painter, rect());
    else
        textBlock(painter, rect(), titleFont(), AppLocalizer::localized(m_title), Qt::AlignHCenter);
}
