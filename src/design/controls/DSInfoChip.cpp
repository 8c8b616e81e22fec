/*
 * Paints one labelled fact as a card: a header row with symbol and label, and the value below it.
 * showsBadge() decides between plain text and a dot with a looked-up word, and measuring, painting
 * and tooltips each branch on it. They share the fonts, constants and size helpers here, so a
 * change to one of these moves them together. A new value goes through refresh(), which renews the
 * accessible name and the size as well as the picture.
 */
#include "DSInfoChip.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSBadge.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace {
constexpr int padding = 12;
constexpr int headerSpacing = 5;
constexpr int stackSpacing = 6;
constexpr qreal iconSize = 11;

QFont labelFont() {
    QFont font = DSFont::system(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}
QFont valueFont() {
    return DSFont::system(14, QFont::DemiBold);
}
// A status value is its dot followed by the looked-up word: the dot's 20-point box starts this
// far left of the value column, so the dot itself lines up with the label's symbol.
constexpr int dotBoxOverhang = 6;
constexpr int dotWordGap = 6;
QString statusWord(const QString& value) {
    return AppLocalizer::localized(value);
}
// The dot's box runs from -6 to 14 around the column's start. Taking the overhang off its right
// side too ends the dot at 8, and the gap of 6 puts the word at 14.
int statusWordLeft() {
    return 20 - 2 * dotBoxOverhang + dotWordGap;
}
QSize statusSize(const QString& value) {
    const QFontMetrics metrics(valueFont());
    // The spare point covers rounding of the text's width, so that a word given just the width it
    // asked for is not cut.
    return {statusWordLeft() + metrics.horizontalAdvance(statusWord(value)) + 1,
            std::max(20, metrics.height())};
}
// The taller of label text and symbol; sizeHint(), valueRect() and paintEvent() all build on it,
// which keeps the value at the same height in each.
int headerHeight() {
    return std::max(QFontMetrics(labelFont()).height(),
                    int(std::ceil(DSIcon::lineHeight(iconSize))));
}
} // namespace

DSInfoChip::DSInfoChip(const QString& icon, const QString& label, const QString& value,
                       const AdaptiveColor& tint, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_label(label)
    , m_value(value)
    , m_tint(tint) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
    // A full refresh rather than a repaint, because the looked-up texts also feed the accessible
    // name and the size.
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSInfoChip::setValue(const QString& value) {
    m_value = value;
    refresh();
}

void DSInfoChip::setTint(const AdaptiveColor& tint) {
    m_tint = tint;
    // The tint affects neither size nor accessible name, so a repaint is enough.
    update();
}

void DSInfoChip::refresh() {
    const QString label = AppLocalizer::localized(m_label);
    const QString value = showsBadge() ? AppLocalizer::localized(m_value) : m_value;
    setAccessibleName(label + QStringLiteral(": ") + value);
    updateGeometry();
    update();
}

QSize DSInfoChip::sizeHint() const {
    const QFontMetrics labelMetrics(labelFont());
    const int iconWidth = int(std::ceil(DSIcon::lineHeight(iconSize)));
    // Measured in upper case, as it is painted; the original letters could have another width.
    const int header = iconWidth + headerSpacing +
                       labelMetrics.horizontalAdvance(AppLocalizer::localized(m_label).toUpper());
    const QSize value = showsBadge()
                            ? statusSize(m_value)
                            : QSize(QFontMetrics(valueFont()).horizontalAdvance(m_value) + 1,
                                    QFontMetrics(valueFont()).height());
    // Header and value share the width, so the wider one counts: a header of 90 over a value of 60
    // gives 90 + 24 = 114.
    return {std::max(header, value.width()) + 2 * padding,
            headerHeight() + stackSpacing + value.height() + 2 * padding};
}

QSize DSInfoChip::minimumSizeHint() const {
    // The width may shrink to 40 points of content because label and value are elided when
    // painted. The height cannot shrink, as both remain single lines.
    return {2 * padding + 40, sizeHint().height()};
}

QRect DSInfoChip::valueRect() const {
    const int top = padding + headerHeight() + stackSpacing;
    return QRect(padding, top, width() - 2 * padding, height() - top - padding);
}

void DSInfoChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DSPaint::roundedBox(&painter, rect(), 12, DS::surface().color(), DS::border().color());

    const int header = headerHeight();
    const int iconWidth = int(std::ceil(DSIcon::lineHeight(iconSize)));
    DSIcon::paint(&painter, QRectF(padding, padding, iconWidth, header), m_icon, iconSize,
                  m_tint.color());
    painter.setFont(labelFont());
    painter.setPen(DS::textSub().color());
    const int labelLeft = padding + iconWidth + headerSpacing;
    // The right padding is taken off as well, so a long label is elided before the card's edge.
    const QRect labelRect(labelLeft, padding, width() - labelLeft - padding, header);
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetrics(labelFont())
                         .elidedText(AppLocalizer::localized(m_label).toUpper(), Qt::ElideRight,
                                     labelRect.width()));

    const QRect value = valueRect();
    if (showsBadge()) {
        // Dot and word are both centred on this height: in a row 24 high the 20-point box starts 2
        // down.
        const int rowHeight = statusSize(m_value).height();
        DSBadge::paint(
            &painter,
            QRectF(value.left() - dotBoxOverhang, value.top() + (rowHeight - 20) / 2.0, 20, 20),
            m_value, Qt::AlignLeft | Qt::AlignVCenter);
        painter.setFont(valueFont());
        painter.setPen(DS::textPrimary().color());
        const QRect word(value.left() + statusWordLeft(), value.top(),
                         value.width() - statusWordLeft(), rowHeight);
        painter.drawText(word, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(valueFont())
                             .elidedText(statusWord(m_value), Qt::ElideRight, word.width()));
    } else {
        painter.setFont(valueFont());
        painter.setPen(DS::textPrimary().color());
        painter.drawText(
            value, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetrics(valueFont()).elidedText(m_value, Qt::ElideRight, value.width()));
    }
}

bool DSInfoChip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect value = valueRect();
        QString tip;
        // The badge's tip answers over the measured width of dot and word, not across the rest of
        // the value area.
        if (showsBadge() && QRect(value.topLeft(), statusSize(m_value)).contains(help->pos()))
            tip = DSBadge::toolTipFor(m_value);
        else if (!showsBadge() && value.contains(help->pos()) &&
                 QFontMetrics(valueFont()).horizontalAdvance(m_value) > value.width())
            tip = m_value; // the whole value when it had to be cut
        // With nothing to tell at this spot, a tip still open from another part of the chip is
        // closed.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Handled in both cases, so QWidget's own tooltip handling does not run for the chip.
        return true;
    }
    return QWidget::event(event);
}

QString DSInfoChip::shownValue() const {
    return showsBadge() ? statusWord(m_value) : m_value;
}
