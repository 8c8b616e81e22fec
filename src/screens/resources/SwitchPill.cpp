#include "SwitchPill.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
QFont pillFont() {
    return DSFont::system(12, QFont::DemiBold);
}
} // namespace

SwitchPill::SwitchPill(const QString& onText, const QString& offText, const AdaptiveColor& tint,
                       bool on, QWidget* parent)
    : QAbstractButton(parent)
    , m_onText(onText)
    , m_offText(offText)
    , m_tint(tint) {
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this] { refresh(); });
    PreferenceNotifier::watch(this, [this] { refresh(); });
    refresh();
}

QString SwitchPill::shownText() const {
    return AppLocalizer::localized(isChecked() ? m_onText : m_offText);
}

void SwitchPill::refresh() {
    setText(shownText());
    setAccessibleName(shownText());
    updateGeometry();
    update();
}

QSize SwitchPill::sizeHint() const {
    const QFontMetrics metrics(pillFont());
    const int width = std::max(metrics.horizontalAdvance(AppLocalizer::localized(m_onText)),
                               metrics.horizontalAdvance(AppLocalizer::localized(m_offText)));
    return {width + 20, metrics.height() + 14};
}

void SwitchPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    const QColor fill = on ? m_tint.color(0.12) : DS::elevated().color();
    const QColor line = on ? m_tint.color(0.3) : DS::border().color();
    DSPaint::roundedBox(&painter, box, radius, fill, line);
    painter.setFont(pillFont());
    painter.setPen(on ? m_tint.color() : DS::textSub().color());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shownText());
    if (hasFocus()) {
        QPen focus(DS::accent().color(0.6), 1.5);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(DSPaint::continuousRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1));
    }
}
