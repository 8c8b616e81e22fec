/*
 * Lays out and paints one device row by hand, without child widgets. The status column is measured
 * from the date text and pinned to the right edge, and the text column takes what lies between it
 * and the icon. Painting, the skeleton and the tooltip all go through these same rectangles, so a
 * change to one of them moves the three together.
 */
#include "DashboardActivationRow.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSBadge.h"
#include "DSFont.h"
#include "DateDisplay.h"
#include "DeviceStatusColumn.h"
#include "PreferenceNotifier.h"
#include "WorkspaceIcon.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int activationVerticalPadding = 5;
constexpr int activationSpacing = 12;
constexpr int activationLineSpacing = 4;

QFont activationNameFont() {
    return DSFont::system(13, QFont::DemiBold);
}
QFont packageFont() {
    return DSFont::system(10);
}
} // namespace

DashboardActivationRow::DashboardActivationRow(const DeviceRecord& device, QWidget* parent)
    : QWidget(parent)
    , m_device(device)
    , m_dateText(DateDisplay::abbreviated(device.activatedAt)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours are read from DS while painting, so a repaint is enough to pick up a change.
    PreferenceNotifier::watch(this, [this] { update(); });
}

QString DashboardActivationRow::shownName() const {
    return m_device.deviceName.isEmpty() ? AppLocalizer::localized("Device")
                                         : m_device.deviceName.toString();
}

QSize DashboardActivationRow::sizeHint() const {
    const int text = QFontMetrics(activationNameFont()).height() + activationLineSpacing +
                     QFontMetrics(packageFont()).height();
    const int status = int(DeviceStatusColumn::size(m_dateText).height());
    // The tallest of text, status and icon sets the height. With a text block of 34, a status
    // column of 30 and an icon of 32, the row is 34 + 2 * 5 = 44 high. The width does not depend
    // on the name, which is elided when it is too long.
    return {300, std::max({text, status, WorkspaceIcon::side}) + 2 * activationVerticalPadding};
}

QSize DashboardActivationRow::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

QRectF DashboardActivationRow::statusRect() const {
    const qreal width = DeviceStatusColumn::size(m_dateText).width();
    // Flush with the right edge over the full height: in a row 300 wide, a column 80 wide starts
    // at x = 220.
    return QRectF(this->width() - width, 0, width, height());
}

QRectF DashboardActivationRow::textColumn() const {
    const qreal left = WorkspaceIcon::side + activationSpacing;
    // Runs from 12 after the icon to 12 before the status column. With an icon side of 32 and the
    // status at x = 220, left is 44 and the width is 220 - 12 - 44 = 164.
    return QRectF(left, activationVerticalPadding, statusRect().left() - activationSpacing - left,
                  height() - 2 * activationVerticalPadding);
}

void DashboardActivationRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    WorkspaceIcon::paint(&painter, QRectF(0, 0, WorkspaceIcon::side, height()),
                         QStringLiteral("desktopcomputer"));
    const QRectF column = textColumn();
    const QFontMetrics name(activationNameFont());
    const QFontMetrics package(packageFont());
    // Centres the two lines and their gap as one block. paintSkeleton repeats this sum, so change
    // both together or the blocks shift against the text they stand for.
    const qreal top =
        column.center().y() - (name.height() + activationLineSpacing + package.height()) / 2.0;
    painter.setFont(activationNameFont());
    painter.setPen(DS::textPrimary().color());
    painter.drawText(QRectF(column.left(), top, column.width(), name.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     name.elidedText(shownName(), Qt::ElideRight, int(column.width())));
    painter.setFont(packageFont());
    painter.setPen(DS::textSub().color());
    painter.drawText(
        QRectF(column.left(), top + name.height() + activationLineSpacing, column.width(),
               package.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        package.elidedText(m_device.packageName.text(), Qt::ElideRight, int(column.width())));
    DeviceStatusColumn::paint(&painter, statusRect(), m_device.isLocked, m_dateText);
}

void DashboardActivationRow::paintSkeleton(QPainter* painter) const {
    QRectF icon(0, 0, 20, 20);
    icon.moveCenter(QPointF(WorkspaceIcon::side / 2.0, height() / 2.0));
    block(painter, icon);
    const QRectF column = textColumn();
    const QFontMetrics name(activationNameFont());
    const QFontMetrics package(packageFont());
    const qreal top =
        column.center().y() - (name.height() + activationLineSpacing + package.height()) / 2.0;
    textBlock(painter, QRectF(column.left(), top, column.width(), name.height()),
              activationNameFont(), shownName());
    textBlock(painter,
              QRectF(column.left(), top + name.height() + activationLineSpacing, column.width(),
                     package.height()),
              packageFont(), m_device.packageName.text());
    // The status rectangle spans the whole row, so it is inset to end level with the text column.
    block(painter,
          statusRect().adjusted(0, activationVerticalPadding, 0, -activationVerticalPadding));
}

// The badge is painted and not a widget of its own, so its tooltip needs a hit test here. The
// position within the widget is tested against the badge, while showText takes the global one.
bool DashboardActivationRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString word = DeviceStatusColumn::statusWord(m_device.isLocked);
        if (DeviceStatusColumn::badgeRect(statusRect(), m_dateText).contains(help->pos()))
            QToolTip::showText(help->globalPos(), DSBadge::toolTipFor(word), this);
        else
            QToolTip::hideText();
        // Handled in both cases, so the default tooltip handling of QWidget does not run.
        return true;
    }
    return QWidget::event(event);
}
