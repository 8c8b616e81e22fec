/*
 * Draws one package row and answers its badge's tooltip. Painting and hit testing take their
 * geometry from the same two helpers, columnsOf and badgeTop, so the area that reacts to the
 * pointer stays on the badge that was drawn. The index must come straight from a PackageListModel:
 * with any other model, a proxy included, nothing is painted and tooltips fall back to the base
 * class.
 */
#include "PackageRowDelegate.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSBadge.h"
#include "ListRowPaint.h"
#include "PackageListModel.h"
#include "ResourceCounts.h"
#include "WorkspaceIcon.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// The same word must go to DSBadge for size, painting and tooltip, or the hover area would no
// longer fit the drawn badge.
QString badgeWord(const AdminPackage& package) {
    return package.maintenanceEnabled ? QStringLiteral("Maintenance") : QStringLiteral("Active");
}
QString countsLine(const AdminPackage& package) {
    return ResourceCounts::keysAndDevices(package);
}
// The right column takes the wider of the count line and the badge, measured for this package, so
// its width can differ from row to row.
ListRowPaint::Columns columnsOf(const QRectF& row, const AdminPackage& package) {
    const qreal rightWidth = std::max<qreal>(
        QFontMetricsF(ListRowPaint::captionFont()).horizontalAdvance(countsLine(package)),
        DSBadge::sizeFor(badgeWord(package)).width());
    return ListRowPaint::columns(row, rightWidth + 1);
}
// Centres the badge, a gap of 6 and the count line as one block. With a badge 16 high and a
// caption 14 high the block is 36, so the badge starts 18 above the centre. The height of "Active"
// stands for both words.
qreal badgeTop(const ListRowPaint::Columns& c) {
    const qreal captionHeight = QFontMetricsF(ListRowPaint::captionFont()).height();
    return c.right.center().y() -
           (DSBadge::sizeFor(QStringLiteral("Active")).height() + 6 + captionHeight) / 2;
}
} // namespace

void PackageRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* model = qobject_cast<const PackageListModel*>(index.model());
    if (!model)
        return;
    const AdminPackage& package = model->packageAt(index.row());
    // The painter is shared with the view's other rows, so its state is put back at the end. The
    // model check returns before this save, which keeps the pair balanced.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    ListRowPaint::paintBackground(painter, option);

    const QString badge = badgeWord(package);
    const QString counts = countsLine(package);
    const QFont caption = ListRowPaint::captionFont();
    const ListRowPaint::Columns c = columnsOf(QRectF(option.rect), package);

    WorkspaceIcon::paint(painter, c.icon, QStringLiteral("shippingbox"));

    const QFont title = ListRowPaint::titleFont();
    const qreal titleHeight = QFontMetricsF(title).height();
    const qreal captionHeight = QFontMetricsF(caption).height();
    // Name, gap of 5 and link line are centred as one block: heights 18 and 14 make 37, so the
    // name starts 18.5 above the centre.
    const qreal leftTop = c.left.center().y() - (titleHeight + 5 + captionHeight) / 2;
    ListRowPaint::paintText(painter, QRectF(c.left.left(), leftTop, c.left.width(), titleHeight),
                            package.name, title, DS::textPrimary().color());
    const QString link = package.contactLink.isEmpty() ? AppLocalizer::localized("No link")
                                                       : package.contactLink.toString();
    ListRowPaint::paintText(
        painter, QRectF(c.left.left(), leftTop + titleHeight + 5, c.left.width(), captionHeight),
        link, caption, DS::textSub().color());

    const QSize badgeSize = DSBadge::sizeFor(badge);
    const qreal rightTop = badgeTop(c);
    DSBadge::paint(painter, QRectF(c.right.left(), rightTop, c.right.width(), badgeSize.height()),
                   badge, Qt::AlignRight | Qt::AlignVCenter);
    ListRowPaint::paintText(
        painter,
        QRectF(c.right.left(), rightTop + badgeSize.height() + 6, c.right.width(), captionHeight),
        counts, caption, DS::textSub().color(), Qt::AlignRight);

    ListRowPaint::paintChevron(painter, c.chevron);
    // The last shown row is recognised by its package id, not by its row number, and gets no
    // divider.
    if (package.id != model->lastShownId())
        ListRowPaint::paintDivider(painter, QRectF(option.rect));
    painter->restore();
}

// Each row has the same height whatever its package, and a width of 0 makes no demand on the view.
QSize PackageRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, ListRowPaint::rowHeight(contentHeight)};
}

QRectF PackageRowDelegate::dotRect(const QRectF& row, const AdminPackage& package) {
    const ListRowPaint::Columns c = columnsOf(row, package);
    const QSize dot = DSBadge::sizeFor(badgeWord(package));
    // Measured from the right edge because paint aligns the badge right in a column that a long
    // count line can make wider than the badge.
    return {c.right.right() - dot.width(), badgeTop(c), qreal(dot.width()), qreal(dot.height())};
}

bool PackageRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto* model = qobject_cast<const PackageListModel*>(index.model());
    if (!event || !model || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const AdminPackage& package = model->packageAt(index.row());
    // The event position and option.rect are both in viewport coordinates, so they compare
    // directly. Elsewhere in the row a tooltip still showing is hidden.
    if (dotRect(QRectF(option.rect), package).contains(event->pos()))
        QToolTip::showText(event->globalPos(), DSBadge::toolTipFor(badgeWord(package)), view);
    else
        QToolTip::hideText();
    return true;
}
