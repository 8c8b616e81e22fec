/*
 * Paints a role badge as a button with a 4-pixel margin on each side. sizeHint adds the margin and
 * paintEvent takes it off again, which leaves the badge the size DSBadge::sizeFor gave.
 */
#include "RoleBadgeButton.h"

#include "DSBadge.h"

#include <QPainter>

namespace {
constexpr int padding = 4;
} // namespace

RoleBadgeButton::RoleBadgeButton(const QString& text, QWidget* parent)
    : DSButton(text, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStateOpacity(0.5, 0.6);
    setFocusCue(FocusCue::always);
    setFocusRing(FocusRing::faint);
}

QSize RoleBadgeButton::sizeHint() const {
    return DSBadge::sizeFor(title()) + QSize(2 * padding, 2 * padding);
}

void RoleBadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn before the opacity is set, so the ring doesn't fade with the badge.
    paintFocusRing(&painter, rect(), 5);
    painter.setOpacity(stateOpacity());
    DSBadge::paint(&painter, rect().adjusted(padding, padding, -padding, -padding), title());
}
