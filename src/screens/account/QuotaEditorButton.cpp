#include "QuotaEditorButton.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>

namespace {
constexpr int verticalPadding = 9;
constexpr int symbolWidth = 14;
constexpr int gap = 5;

QFont titleFont() {
    return DSFont::system(13, QFont::DemiBold);
}
} // namespace

QuotaEditorButton::QuotaEditorButton(const QString& title, const QString& symbol, Look look,
                                     QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_symbol(symbol)
    , m_look(look) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(AppLocalizer::localized(m_title));
    PreferenceNotifier::watch(this, [this] {
        setAccessibleName(AppLocalizer::localized(m_title));
        updateGeometry();
        update();
    });
}

int QuotaEditorButton::horizontalPadding() const {
    return m_look == Look::primary ? 16 : 14;
}

QSize QuotaEditorButton::sizeHint() const {
    const QFontMetrics metrics(titleFont());
    return {2 * horizontalPadding() + symbolWidth + gap +
                metrics.horizontalAdvance(AppLocalizer::localized(m_title)),
            2 * verticalPadding + metrics.height()};
}

void QuotaEditorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(!isEnabled() ? 0.5 : (isDown() ? 0.7 : 1.0));
    QColor foreground;
    if (m_look == Look::primary) {
        DSPaint::roundedBox(&painter, rect(), 8, DS::accent().color(), Qt::transparent);
        foreground = DS::accentText().color();
    } else {
        DSPaint::roundedBox(&painter, rect(), 8, DS::danger().color(0.08), DS::danger().color(0.2));
        foreground = DS::danger().color();
    }
    if (hasFocus())
        DSPaint::roundedBox(&painter, rect().adjusted(-0, -0, 0, 0), 8, Qt::transparent,
                            DS::textPrimary().color(0.5), 1.5);
    const QRectF inner = QRectF(rect()).adjusted(horizontalPadding(), 0, -horizontalPadding(), 0);
    DSIcon::paint(&painter, QRectF(inner.left(), 0, symbolWidth, height()), m_symbol, 12,
                  foreground);
    painter.setFont(titleFont());
    painter.setPen(foreground);
    painter.drawText(inner.adjusted(symbolWidth + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     AppLocalizer::localized(m_title));
}
