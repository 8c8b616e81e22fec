/*
 * Shows a label, a "used/max" count and a bar that fills with the share used. look() turns the two
 * values into text, colour and fraction, and the constructor, setValues, sizeHint and paintEvent
 * all go through it. The width drawn comes from m_shownFraction instead, which the animation moves
 * towards the new fraction, so text and colour change at once while the fill slides.
 */
#include "UserQuotaBar.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "NumberDisplay.h"
#include "PreferenceNotifier.h"

#include <QEasingCurve>
#include <QPainter>
#include <cmath>

namespace {
constexpr int rowSpacing = 3;
constexpr qreal barRadius = 3;
} // namespace

UserQuotaBar::Look UserQuotaBar::look(qint64 used, std::optional<qint64> max) {
    if (!max)
        return {NumberDisplay::format(used) + QStringLiteral("/∞"), DS::accentAlt(), 1.0, false};
    // Division by a zero limit is a floating-point one: 5 of 0 gives infinity and so the danger
    // colour, yet the fraction below stays 0.
    const double ratio = double(used) / double(*max);
    // A ratio that is no number (0 of 0) fails both tests and stays in the calm colour.
    const AdaptiveColor& color = ratio >= 1.0   ? DS::danger()
                                 : ratio >= 0.8 ? DS::warning()
                                                : DS::accentAlt();
    qreal fraction = 0;
    // Past the limit the bar stays full: 12 of 10 is a ratio of 1.2 and a fraction of 1, while 9
    // of 10 fills 0.9 in the warning colour.
    if (*max > 0 && !std::isnan(ratio))
        fraction = std::clamp(ratio, 0.0, 1.0);
    return {NumberDisplay::format(used) + u'/' + NumberDisplay::format(*max), color, fraction,
            true};
}

UserQuotaBar::UserQuotaBar(const QString& label, qint64 used, std::optional<qint64> max,
                           QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_used(used)
    , m_max(max) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Starts at the final fraction, so a new bar appears filled without sliding.
    m_shownFraction = look(used, max).fraction;
    m_animation.setDuration(animationMilliseconds);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shownFraction = value.toReal();
        update();
    });
    // The label is looked up again at each measuring and painting, so a preference change needs
    // only a new layout and a repaint.
    PreferenceNotifier::watch(this, [this] {
        updateGeometry();
        update();
    });
}

void UserQuotaBar::setValues(qint64 used, std::optional<qint64> max) {
    const Look before = look(m_used, m_max);
    const Look after = look(used, max);
    m_used = used;
    m_max = max;
    updateGeometry();
    update();
    // An equal fraction needs no slide: 12 of 10 and 15 of 10 both fill the bar. A slide already
    // running goes on to that same end, and the update above repaints the count.
    if (before.limited && after.limited && before.fraction == after.fraction)
        return;
    m_animation.stop();
    // Only a limited fill on screen slides; an unlimited one and a hidden bar change at once.
    if (before.limited && after.limited && isVisible()) {
        // Starts from what is on screen, so a change in the middle of a slide continues from there
        // without a jump.
        m_animation.setStartValue(m_shownFraction);
        m_animation.setEndValue(after.fraction);
        m_animation.start();
    } else {
        // The update requested above paints later from the event loop and so already sees this
        // value.
        m_shownFraction = after.fraction;
    }
}

QFont UserQuotaBar::labelFont() const {
    return DSFont::system(11, QFont::DemiBold);
}

QFont UserQuotaBar::countFont() const {
    return DSFont::system(11, QFont::Bold);
}

QSize UserQuotaBar::sizeHint() const {
    const QFontMetrics labelMetrics(labelFont());
    const QFontMetrics countMetrics(countFont());
    const int width = labelMetrics.horizontalAdvance(AppLocalizer::localized(m_label)) + 8 +
                      countMetrics.horizontalAdvance(look(m_used, m_max).countText);
    const int height = std::max(labelMetrics.height(), countMetrics.height());
    return {width, height + rowSpacing + barHeight};
}

QSize UserQuotaBar::minimumSizeHint() const {
    // Zero width lets a layout squeeze the bar; the label is then elided, but the height is kept.
    return {0, sizeHint().height()};
}

void UserQuotaBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Look current = look(m_used, m_max);
    const QFontMetrics labelMetrics(labelFont());
    const QFontMetrics countMetrics(countFont());
    const int textHeight = std::max(labelMetrics.height(), countMetrics.height());
    const QRect textRow(0, 0, width(), textHeight);

    const QString count = current.countText;
    const int countWidth = countMetrics.horizontalAdvance(count);
    painter.setFont(countFont());
    painter.setPen(current.color.color());
    painter.drawText(textRow, Qt::AlignRight | Qt::AlignVCenter, count);
    painter.setFont(labelFont());
    painter.setPen(DS::textSub().color());
    // The count keeps its full width, and the label gets what remains after a gap of 8.
    const QRect labelRect = textRow.adjusted(0, 0, -(countWidth + 8), 0);
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                     labelMetrics.elidedText(AppLocalizer::localized(m_label), Qt::ElideRight,
                                             labelRect.width()));

    const QRectF track(0, textHeight + rowSpacing, width(), barHeight);
    DSPaint::roundedBox(&painter, track, barRadius, DS::elevated().color(), Qt::transparent);
    // Without a limit the whole track is tinted and m_shownFraction is not consulted.
    if (!current.limited) {
        DSPaint::roundedBox(&painter, track, barRadius, DS::accentAlt().color(0.35),
                            Qt::transparent);
    } else if (m_shownFraction > 0) {
        QRectF fill = track;
        // A track 200 wide at a fraction of 0.25 gets a fill of 50.
        fill.setWidth(track.width() * std::clamp<qreal>(m_shownFraction, 0, 1));
        DSPaint::roundedBox(&painter, fill, barRadius, current.color.color(), Qt::transparent);
    }
}
