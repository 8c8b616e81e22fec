#include "RoleBadgeButton.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSBadge.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QPainter>

namespace {
constexpr int padding = 4;
} // namespace

RoleBadgeButton::RoleBadgeButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_text(text) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void RoleBadgeButton::setBadgeText(const QString& text) {
    m_text = text;
    refresh();
}

void RoleBadgeButton::refresh() {
    setAccessibleName(AppLocalizer::localized(m_text));
    updateGeometry();
    update();
}

QSize RoleBadgeButton::sizeHint() const {
    return DSBadge::sizeFor(m_text) + QSize(2 * padding, 2 * padding);
}

void RoleBadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (hasFocus())
        DSPaint::roundedBox(&painter, rect(), 5, Qt::transparent, DS::accent().color(0.6), 1.5);
    painter.setOpacity(isDown() ? 0.6 : (isEnabled() ? 1.0 : 0.5));
    DSBadge::paint(&painter, rect().adjusted(padding, padding, -padding, -padding), m_text);
}
