/*
 * Paints one label-and-value row by hand and sizes it from the same measurements. isStacked()
 * picks side by side or value-under-label, valueWidth() turns that choice into a line width, and
 * layoutValue() breaks the value into lines. heightForWidth() and paintEvent() both go through
 * these three, so the height asked for matches what is drawn; a change to one path has to reach
 * the other.
 */
#include "AccountInfoRow.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

constexpr int horizontalPadding = 12;
constexpr int infoRowVerticalPadding = 10;
constexpr int spacing = 8;
constexpr int stackedSpacing = 4;

QFont labelFont() {
    return DSFont::system(13, QFont::DemiBold);
}

QFont valueFont() {
    return DSFont::system(13, QFont::Bold, DSFont::Design::rounded);
}

} // namespace

AccountInfoRow::AccountInfoRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(value) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    PreferenceNotifier::watch(this, [this] { refresh(); });
    refresh();
}

// The value's width decides stacking and its line count decides the height, so a change has to
// announce new geometry as well as repaint.
void AccountInfoRow::setValue(const QString& value) {
    if (value == m_value)
        return;
    m_value = value;
    updateGeometry();
    update();
}

void AccountInfoRow::refresh() {
    // m_label stays the lookup key and only m_shownLabel holds the result, so the lookup can be
    // repeated. The measurements use the shown text.
    m_shownLabel = AppLocalizer::localized(m_label);
    setAccessibleName(m_shownLabel);
    updateGeometry();
    update();
}

// With a label 80 wide and a value 150 wide, 80 + 8 + 150 = 238 has to fit in rowWidth - 24: a row
// of 262 stays side by side, one of 261 stacks.
bool AccountInfoRow::isStacked(int rowWidth) const {
    const int label = QFontMetrics(labelFont()).horizontalAdvance(m_shownLabel);
    const int value = QFontMetrics(valueFont()).horizontalAdvance(m_value);
    return label + spacing + value > rowWidth - 2 * horizontalPadding;
}

// The floor of 24 keeps the line width positive even when the row is narrower than its own padding
// and label.
int AccountInfoRow::valueWidth(int rowWidth) const {
    // A value that does not fit beside its label goes under it, across the row.
    if (isStacked(rowWidth))
        return std::max(24, rowWidth - 2 * horizontalPadding);
    const int label = QFontMetrics(labelFont()).horizontalAdvance(m_shownLabel);
    return std::max(24, rowWidth - 2 * horizontalPadding - label - spacing);
}

qreal AccountInfoRow::layoutValue(QTextLayout& layout, qreal width) const {
    QTextOption option(Qt::AlignRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(m_value);
    layout.setFont(valueFont());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QSize AccountInfoRow::sizeHint() const {
    const int label = QFontMetrics(labelFont()).horizontalAdvance(m_shownLabel);
    const int value = QFontMetrics(valueFont()).horizontalAdvance(m_value);
    // horizontalAdvance() gives whole pixels while the text layout measures in fractions; the
    // extra pixel keeps the value from wrapping at the preferred width.
    const int width = 2 * horizontalPadding + label + spacing + value + 1;
    return {width, heightForWidth(width)};
}

QSize AccountInfoRow::minimumSizeHint() const {
    // Narrower rows ask for their height through heightForWidth().
    return {2 * horizontalPadding + 48, heightForWidth(sizeHint().width())};
}

int AccountInfoRow::heightForWidth(int width) const {
    QTextLayout layout;
    const qreal value = layoutValue(layout, valueWidth(width));
    const qreal label = QFontMetricsF(labelFont()).height();
    // With a label 16 high and a value of two 16 high lines, stacked gives 16 + 4 + 32 = 52, plus
    // 20 of padding makes 72.
    const qreal text = isStacked(width) ? label + stackedSpacing + value : std::max(value, label);
    return int(std::ceil(text)) + 2 * infoRowVerticalPadding;
}

void AccountInfoRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DS::elevated().color());
    painter.drawPath(DSPaint::continuousRoundedRect(rect(), 12));

    const QRect inner = rect().adjusted(horizontalPadding, infoRowVerticalPadding,
                                        -horizontalPadding, -infoRowVerticalPadding);
    QTextLayout layout;
    const int width = valueWidth(this->width());
    const qreal valueHeight = layoutValue(layout, width);
    const qreal labelHeight = QFontMetricsF(labelFont()).height();
    const bool stacked = isStacked(this->width());
    qreal labelTop = inner.top();
    qreal valueTop = inner.top();
    if (stacked) {
        valueTop += labelHeight + stackedSpacing;
    } else {
        // Side by side, both are centred on the row.
        labelTop += (inner.height() - labelHeight) / 2;
        // When the row is shorter than the value needs, the text starts at the inner top instead
        // of above it.
        valueTop += std::max<qreal>(0, (inner.height() - valueHeight) / 2);
    }
    painter.setFont(labelFont());
    painter.setPen(DS::textSub().color());
    painter.drawText(QRectF(inner.left(), labelTop, inner.width(), labelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_shownLabel);
    painter.setPen(DS::textPrimary().color());
    // QRect::right() is the last pixel inside, so the + 1 gives the true edge from which the
    // value's box is measured back.
    layout.draw(&painter, QPointF(inner.right() + 1 - width, valueTop));
}
