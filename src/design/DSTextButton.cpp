/*
 * Keeps the title as a lookup key in m_title and its localized form in text(), which both
 * measuring and painting read. refresh() carries the one over to the other: at construction, on a
 * new title and when the preference watcher fires.
 */
#include "DSTextButton.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>

namespace {
QFont titleFont() {
    return DSFont::system(13, QFont::Medium);
}
} // namespace

DSTextButton::DSTextButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    refresh();
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSTextButton::setTitle(const QString& title) {
    m_title = title;
    refresh();
}

void DSTextButton::refresh() {
    setText(AppLocalizer::localized(m_title));
    setAccessibleName(text());
    // The new text may be wider or narrower, and under a fixed size policy the button gets its new
    // width only once the layout asks for sizeHint() again.
    updateGeometry();
    update();
}

QSize DSTextButton::sizeHint() const {
    // This has to be the font paintEvent() uses, or the title would not fit. Text 60 wide and 16
    // high gives 84 × 26.
    const QFontMetrics fm(titleFont());
    return {fm.horizontalAdvance(text()) + 2 * 12, fm.height() + 2 * 5};
}

void DSTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    DSPaint::roundedBox(&painter, rect(), 6,
                        isDown() ? DS::border().color() : DS::elevated().color(),
                        DS::border().color());
    painter.setFont(titleFont());
    painter.setPen(DS::textPrimary().color());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (DSPaint::showsFocus(this))
        DSPaint::focusRing(&painter, rect(), 6);
}
