/*
 * Keeps a button's untranslated title and turns it into the shown text, accessible name or tool
 * tip. Setters store their value and call refresh(), which looks the title up through the virtual
 * lookUp() and hands the words to applyTitle(), the one place that decides where they go. For
 * painting, subclasses ask stateOpacity() for the fade and call paintFocusRing() last, so the ring
 * lies over their own drawing.
 */
#include "DSButton.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>
#include <algorithm>

namespace {

// A ring `width` points wide lying just inside `shape`, following its rounded corners.
void strokeInside(QPainter* painter, const QRectF& shape, qreal radius, const QColor& color,
                  qreal width) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Callers may have faded the painter for a disabled or pressed button; the ring is drawn at
    // full strength regardless.
    painter->setOpacity(1.0);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(color, width));
    // A pen straddles its path, so the path moves in by half the width: with width 2 and radius 12
    // it runs 1 inside with radius 11, and the stroke covers 0 to 2 from the edge.
    const qreal inset = width / 2;
    painter->drawPath(DSPaint::continuousRoundedRect(shape.adjusted(inset, inset, -inset, -inset),
                                                     std::max<qreal>(0, radius - inset)));
    painter->restore();
}

} // namespace

DSButton::DSButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // A subclass's lookUp() cannot be reached from this constructor, so the default look-up is
    // used; an override takes effect from the next refresh().
    if (!m_title.isEmpty())
        applyTitle(AppLocalizer::localized(m_title));
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSButton::setTitle(const QString& title) {
    m_title = title;
    // A button without a title keeps whatever names it otherwise (a package row, a picture).
    if (title.isEmpty())
        applyTitle(QString());
    refresh();
}

void DSButton::setTitleUse(TitleUse use) {
    m_titleUse = use;
    refresh();
}

void DSButton::setShortcutHint(const QList<QKeySequence>& keys) {
    m_shortcutHint = keys;
    refresh();
}

QString DSButton::withShortcutHint(const QString& text) const {
    if (m_shortcutHint.isEmpty())
        return text;
    QStringList keys;
    for (const QKeySequence& key : m_shortcutHint)
        keys.append(key.toString(QKeySequence::NativeText));
    // Passing both values to one arg() call keeps a "%2" inside the title from being replaced by
    // the keys.
    return QStringLiteral("%1 (%2)").arg(text, keys.join(QStringLiteral(", ")));
}

QString DSButton::lookUp(const QString& title) const {
    return AppLocalizer::localized(title);
}

void DSButton::applyTitle(const QString& shown) {
    if (m_titleUse == TitleUse::text)
        setText(shown);
    // In text mode the tool tip is left alone, so a caller may set its own; the two name modes
    // overwrite or clear it.
    setAccessibleName(shown);
    if (m_titleUse == TitleUse::nameAndToolTip)
        setToolTip(withShortcutHint(shown));
    else if (m_titleUse == TitleUse::name)
        setToolTip(QString());
}

void DSButton::refresh() {
    if (!m_title.isEmpty())
        applyTitle(lookUp(m_title));
    updateGeometry();
    update();
}

bool DSButton::showsFocus() const {
    return m_focusCue == FocusCue::always ? hasFocus() : DSPaint::showsFocus(this);
}

void DSButton::setStateOpacity(qreal disabled, qreal pressed) {
    m_disabledOpacity = disabled;
    m_pressedOpacity = pressed;
    update();
}

qreal DSButton::stateOpacity() const {
    // Disabled wins over pressed, so the two fades do not multiply.
    if (!isEnabled())
        return m_disabledOpacity;
    return isDown() ? m_pressedOpacity : 1.0;
}

void DSButton::paintFocusRing(QPainter* painter, const QRectF& shape, qreal radius) const {
    if (!showsFocus())
        return;
    switch (m_focusRing) {
    case FocusRing::accent:
        DSPaint::focusRing(painter, shape, radius);
        return;
    case FocusRing::onAccent:
        DSPaint::focusRingOnAccent(painter, shape, radius);
        return;
    case FocusRing::halfAccent:
        strokeInside(painter, shape, radius, DS::accent().color(0.5), 2);
        return;
    case FocusRing::faint:
        strokeInside(painter, shape, radius, DS::accent().color(0.6), 1.5);
        return;
    case FocusRing::neutral:
        strokeInside(painter, shape, radius, DS::textPrimary().color(0.5), 1.5);
        return;
    }
}
