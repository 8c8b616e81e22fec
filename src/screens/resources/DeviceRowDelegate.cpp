/*
 * Draws one row of a device list and answers its tooltips, reading what it shows from the index's
 * roles on each call. Painting and tooltip lookup format the date and split the row with the same
 * calls, so the tooltip's hot spot lies where the dot was drawn. The row height is the sum of
 * three stacked lines and two gaps; paint() adds up the same terms to centre the stack, so the two
 * sums have to change together.
 */
#include "DeviceRowDelegate.h"

#include "DS.h"
#include "DSBadge.h"
#include "DateDisplay.h"
#include "DeviceListModel.h"
#include "DeviceStatusColumn.h"
#include "ListRowPaint.h"
#include "MaskedValue.h"
#include "WorkspaceIcon.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int deviceLineSpacing = 5;

int titleHeight() {
    return QFontMetrics(ListRowPaint::titleFont()).height();
}
int captionHeight() {
    return QFontMetrics(ListRowPaint::captionFont()).height();
}

QString dateOf(const QModelIndex& index) {
    return DateDisplay::abbreviated(index.data(DeviceListModel::ActivatedAtRole).toDateTime());
}
} // namespace

int DeviceRowDelegate::rowHeight() {
    return ListRowPaint::rowHeight(titleHeight() + deviceLineSpacing + captionHeight() +
                                   deviceLineSpacing + MaskedValue::naturalSize().height());
}

QSize DeviceRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The width of 0 asks for no horizontal room, so a long name can't widen the row; the height
    // is the same for every index.
    return {0, rowHeight()};
}

void DeviceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The view uses one painter for many rows, so hints, fonts and pens set here must not leak
    // into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    ListRowPaint::paintBackground(painter, option);
    const QString date = dateOf(index);
    // The trailing column is as wide as this row's date or badge needs, so the date text has to
    // exist before the row is split.
    const auto c =
        ListRowPaint::columns(QRectF(option.rect), DeviceStatusColumn::size(date).width());
    WorkspaceIcon::paint(painter, c.icon, QStringLiteral("desktopcomputer"));

    const qreal contentHeight = titleHeight() + deviceLineSpacing + captionHeight() +
                                deviceLineSpacing + MaskedValue::naturalSize().height();
    // Centres the three lines as one block: 50 high around a centre at 40, they start at 15.
    qreal y = c.left.center().y() - contentHeight / 2;
    ListRowPaint::paintText(painter, QRectF(c.left.left(), y, c.left.width(), titleHeight()),
                            index.data(Qt::DisplayRole).toString(), ListRowPaint::titleFont(),
                            DS::textPrimary().color());
    y += titleHeight() + deviceLineSpacing;
    ListRowPaint::paintText(painter, QRectF(c.left.left(), y, c.left.width(), captionHeight()),
                            index.data(DeviceListModel::PackageNameRole).toString(),
                            ListRowPaint::captionFont(), DS::textSub().color());
    y += captionHeight() + deviceLineSpacing;
    MaskedValue::paint(
        painter, QRectF(c.left.left(), y, c.left.width(), MaskedValue::naturalSize().height()));

    DeviceStatusColumn::paint(painter, c.right, index.data(DeviceListModel::IsLockedRole).toBool(),
                              date);
    ListRowPaint::paintChevron(painter, c.chevron);
    // The cast gives null for an index of any other model, and the row then gets no divider. The
    // last row is recognised by its id, not its row number.
    const auto* model = qobject_cast<const ResourceListModel*>(index.model());
    if (model && index.data(ResourceListModel::IdRole).toLongLong() != model->lastShownId())
        ListRowPaint::paintDivider(painter, QRectF(option.rect));
    painter->restore();
}

bool DeviceRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!event || !index.isValid() || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString date = dateOf(index);
    const auto c =
        ListRowPaint::columns(QRectF(option.rect), DeviceStatusColumn::size(date).width());
    // Both the event position and option.rect are in viewport coordinates, so they compare without
    // mapping.
    if (DeviceStatusColumn::badgeRect(c.right, date).contains(event->pos())) {
        const bool locked = index.data(DeviceListModel::IsLockedRole).toBool();
        QToolTip::showText(event->globalPos(),
                           DSBadge::toolTipFor(DeviceStatusColumn::statusWord(locked)), view);
    } else {
        QToolTip::hideText();
    }
    // Reported as handled even off the dot, which keeps the default tooltip handling from running.
    return true;
}
