/*
 * Lays out a row of equal buttons inside a rounded frame and keeps one value as the selection. The
 * control paints only the frame; each segment paints its own plate, caption and focus ring. A
 * click runs through setSelection(), which updates the buttons, and then emits the signal, while a
 * call to setSelection() from code emits nothing. Segments are placed by hand rather than by a
 * layout, so they are positioned again after each addition and resize.
 */
#include "DSSegmentedControl.h"

#include "DS.h"
#include "DSChoiceButton.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QButtonGroup>
#include <QPainter>

namespace {

constexpr int inset = 2;
constexpr int segmentPadding = 12;
constexpr qreal segmentRadius = 7;
constexpr qreal disabledOpacity = 0.45;

QFont segmentFont(bool selected) {
    return DSFont::system(12, selected ? QFont::DemiBold : QFont::Normal);
}

// One segment: its caption on the selected segment's raised plate, or plain.
class SegmentButton : public DSChoiceButton {
public:
    SegmentButton(Kind kind, const QString& caption, QWidget* parent)
        : DSChoiceButton(kind, caption, parent) {
        // The widget's font is the wider semibold one whatever the state, and paintEvent() elides
        // with it, so a caption is cut at the same place whether selected or not.
        setFont(segmentFont(true));
        // Disabled, the whole picker fades, like the buttons beside it.
        setStateOpacity(disabledOpacity, 1.0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(stateOpacity());
        const bool selected = isChecked();
        if (selected)
            DSPaint::roundedBox(&painter, rect(), segmentRadius - inset, DS::surface().color(),
                                DS::border().color());
        painter.setFont(segmentFont(selected));
        QColor color = selected ? DS::textPrimary().color() : DS::textSub().color();
        if (isDown())
            color.setAlphaF(0.7f);
        painter.setPen(color);
        // The 4 points left free on each side are the 8 taken from the elision width; change them
        // together.
        painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter,
                         QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 8));
        paintFocusRing(&painter, rect(), segmentRadius - inset);
    }
};

} // namespace

DSSegmentedControl::DSSegmentedControl(QWidget* parent)
    : DSChoiceGroup(DSChoiceButton::Kind::option, parent)
    , m_group(new QButtonGroup(this)) {
    m_group->setExclusive(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSSegmentedControl::addSegment(const QString& value, const QString& caption) {
    auto* button = new SegmentButton(kind(), caption, this);
    m_group->addButton(button);
    m_segments.append({value, button});
    connect(button, &QAbstractButton::clicked, this, [this, value] {
        // Clicking the segment that is already selected reports no change.
        if (value == m_selection)
            return;
        setSelection(value);
        // Emitted after the update, so a listener that reads selection() gets the new value.
        Q_EMIT selectionChanged(value);
    });
    // A selection may be set before its segment exists; the segment is then marked as it is added.
    button->setChosen(value == m_selection);
    refresh();
    layoutSegments();
}

void DSSegmentedControl::setSelection(const QString& value) {
    m_selection = value;
    // An exclusive group cannot uncheck its last button, so drop exclusivity for the update.
    m_group->setExclusive(false);
    for (const Segment& segment : m_segments)
        segment.button->setChosen(segment.value == value);
    m_group->setExclusive(true);
    update();
}

QStringList DSSegmentedControl::values() const {
    QStringList list;
    for (const Segment& segment : m_segments)
        list.append(segment.value);
    return list;
}

// Gives null for an index out of range, so callers must check the result.
QAbstractButton* DSSegmentedControl::segment(int index) const {
    return index >= 0 && index < m_segments.size() ? m_segments.at(index).button : nullptr;
}

void DSSegmentedControl::refresh() {
    // The segments look their captions up themselves; the picker's size follows them.
    updateGeometry();
    update();
}

QSize DSSegmentedControl::sizeHint() const {
    // Measured in semibold, the wider weight, so that moving the selection does not change the
    // picker's size.
    const QFontMetrics fm(segmentFont(true));
    int widest = 0;
    for (const Segment& segment : m_segments)
        widest = std::max(widest, fm.horizontalAdvance(segment.button->text()));
    // Counting at least one segment gives an empty picker a width of 1 * (0 + 24) + 4 = 28 instead
    // of a bare 4.
    const int count = std::max<int>(1, int(m_segments.size()));
    return {count * (widest + 2 * segmentPadding) + 2 * inset, fm.height() + 10 + 2 * inset};
}

QSize DSSegmentedControl::minimumSizeHint() const {
    return {int(m_segments.size()) * 40 + 2 * inset, sizeHint().height()};
}

void DSSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // This fades the frame only; the segments are separate widgets and apply the same opacity
    // themselves.
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    DSPaint::roundedBox(&painter, rect(), segmentRadius, DS::elevated().color(),
                        DS::border().color());
}

void DSSegmentedControl::resizeEvent(QResizeEvent* event) {
    DSChoiceGroup::resizeEvent(event);
    layoutSegments();
}

void DSSegmentedControl::layoutSegments() {
    const int count = int(m_segments.size());
    if (count == 0)
        return;
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    for (int i = 0; i < count; ++i) {
        // Each edge is computed from the full width, so rounding leaves no gap or overlap and the
        // last segment ends at the inner edge. An inner width of 100 with three segments puts the
        // edges at 0, 33, 66 and 100, giving widths of 33, 33 and 34.
        const int left = inner.left() + inner.width() * i / count;
        const int right = inner.left() + inner.width() * (i + 1) / count;
        m_segments.at(i).button->setGeometry(left, inner.top(), right - left, inner.height());
    }
}
