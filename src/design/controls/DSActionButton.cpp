/*
 * Draws a symbol or a turning spinner before an elided title, the pair centred, in colours picked
 * by style. setLoading() drives the change: it sets the flag that paintEvent() reads for the look
 * and event() reads to drop input, then has updateSpinner() start or stop the timer that advances
 * the spinner. Show and hide events run updateSpinner() as well, so the timer follows both the
 * loading state and visibility.
 */
#include "DSActionButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "DSSpinner.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr qreal actionRadius = 12;
constexpr int actionVerticalPadding = 12;
constexpr int actionSpacing = 7;
constexpr qreal actionSymbolSize = 14;
constexpr int spinnerSize = 16;
constexpr qreal dimmedOpacity = 0.6;

QFont actionTitleFont() {
    return DSFont::system(14, QFont::DemiBold);
}

// colorsFor() fills this by position, so the order of the fields matters.
struct StyleColors {
    QColor background;
    QColor foreground;
    QColor outline;
};

StyleColors colorsFor(DSActionButton::Style style) {
    switch (style) {
    case DSActionButton::Style::primary:
        return {DS::accent().color(), QColor(Qt::white), QColor(Qt::transparent)};
    case DSActionButton::Style::destructive:
        return {DS::danger().color(0.1), DS::danger().color(), DS::danger().color(0.25)};
    case DSActionButton::Style::secondary:
        break;
    }
    // Secondary arrives here by leaving the switch, as would a value outside the enum.
    return {DS::elevated().color(), DS::textSub().color(), DS::border().color()};
}
} // namespace

DSActionButton::DSActionButton(const QString& title, const QString& icon, Style style,
                               QWidget* parent)
    : DSButton(title, parent)
    , m_icon(icon) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStateOpacity(dimmedOpacity, 0.8);
    // m_style has no initial value in the class: this call gives it one, together with the
    // matching focus ring.
    setStyle(style);
    m_spinnerTimer.setInterval(DSSpinner::stepMilliseconds);
    connect(&m_spinnerTimer, &QTimer::timeout, this, [this] {
        // Twelve steps make one turn, so phase 11 is followed by 0.
        m_spinnerPhase = (m_spinnerPhase + 1) % 12;
        update();
    });
}

void DSActionButton::setIcon(const QString& icon) {
    m_icon = icon;
    update();
}

void DSActionButton::setStyle(Style style) {
    m_style = style;
    // On the accent fill an accent ring would vanish: a white one sits inside it instead.
    setFocusRing(style == Style::primary ? FocusRing::onAccent : FocusRing::accent);
    update();
}

void DSActionButton::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    // A press under way is let go here, since event() swallows the release that would otherwise
    // end it.
    if (loading)
        setDown(false);
    updateSpinner();
    update();
}

void DSActionButton::updateSpinner() {
    if (m_loading && isVisible())
        m_spinnerTimer.start();
    else
        m_spinnerTimer.stop();
}

QSize DSActionButton::sizeHint() const {
    const QFontMetrics fm(actionTitleFont());
    // The lead is counted at the spinner's size in both states, so loading does not change the
    // hint. A title 80 wide gives 16 + 7 + 80 = 103, and 135 with the padding.
    const int content = spinnerSize + actionSpacing + fm.horizontalAdvance(text());
    return {content + 2 * 16, std::max(fm.height(), spinnerSize) + 2 * actionVerticalPadding};
}

void DSActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StyleColors colors = colorsFor(m_style);
    // Loading, the button dims as if disabled.
    painter.setOpacity(m_loading ? dimmedOpacity : stateOpacity());
    DSPaint::roundedBox(&painter, rect(), actionRadius, colors.background, colors.outline);

    const QFontMetrics fm(actionTitleFont());
    // At the hinted 135 this leaves 135 - 24 - 16 - 7 = 88 for a title of 80, so it is not cut.
    // Subtracting the spinner's size in both states also keeps the cut at the same place when
    // loading starts.
    const QString title =
        fm.elidedText(text(), Qt::ElideRight, width() - 2 * 12 - spinnerSize - actionSpacing);
    const int titleWidth = fm.horizontalAdvance(title);
    const qreal leadWidth = m_loading ? spinnerSize : fm.height();
    const qreal total = leadWidth + actionSpacing + titleWidth;
    // Lead, gap and title are centred as one group: while loading, (135 - 103) / 2 = 16 remains on
    // each side.
    qreal x = (width() - total) / 2;
    const QRectF lead(x, (height() - leadWidth) / 2, leadWidth, leadWidth);
    if (m_loading)
        DSSpinner::paint(&painter, lead.adjusted(1, 1, -1, -1), colors.foreground, m_spinnerPhase);
    else
        DSIcon::paint(&painter, lead.adjusted(-4, -4, 4, 4), m_icon, actionSymbolSize,
                      colors.foreground);
    x += leadWidth + actionSpacing;
    painter.setFont(actionTitleFont());
    painter.setPen(colors.foreground);
    painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     title);

    paintFocusRing(&painter, rect(), actionRadius);
}

bool DSActionButton::event(QEvent* event) {
    // While loading the button takes no presses, by mouse or keyboard.
    if (m_loading) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Accepting the event also keeps it from going on to the parent widget.
            event->accept();
            return true;
        default:
            break;
        }
    }
    return DSButton::event(event);
}

void DSActionButton::showEvent(QShowEvent* event) {
    DSButton::showEvent(event);
    updateSpinner();
}

void DSActionButton::hideEvent(QHideEvent* event) {
    DSButton::hideEvent(event);
    // A widget that was hidden already reports isVisible() as false here, so the timer stops even
    // if loading goes on; showEvent() starts it again.
    updateSpinner();
}
