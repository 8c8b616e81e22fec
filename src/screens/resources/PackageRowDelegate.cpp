#include "PackageRowDelegate.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSBadge.h"
#include "ListRowPaint.h"
#include "PackageListModel.h"
#include "ResourceCounts.h"
#include "WorkspaceIcon.h"

#include <QFontMetricsF>
#include <QPainter>

void PackageRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* model = qobject_cast<const PackageListModel*>(index.model());
    if (!model)
        return;
    const AdminPackage& package = model->packageAt(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    ListRowPaint::paintBackground(painter, option);

    const QString badge =
        package.maintenanceEnabled ? QStringLiteral("Maintenance") : QStringLiteral("Active");
    const QString counts = ResourceCounts::keysAndDevices(package);
    const QFont caption = ListRowPaint::captionFont();
    const qreal rightWidth = std::max<qreal>(QFontMetricsF(caption).horizontalAdvance(counts),
                                             DSBadge::sizeFor(badge).width());
    const ListRowPaint::Columns c = ListRowPaint::columns(QRectF(option.rect), rightWidth + 1);

    WorkspaceIcon::paint(painter, c.icon, QStringLiteral("shippingbox"));

    const QFont title = ListRowPaint::titleFont();
    const qreal titleHeight = QFontMetricsF(title).height();
    const qreal captionHeight = QFontMetricsF(caption).height();
    const qreal leftTop = c.left.center().y() - (titleHeight + 5 + captionHeight) / 2;
    ListRowPaint::paintText(painter, QRectF(c.left.left(), leftTop, c.left.width(), titleHeight),
                            package.name, title, DS::textPrimary().color());
    const QString link =
        package.contactLink.isEmpty() ? AppLocalizer::localized("No link") : package.contactLink;
    ListRowPaint::paintText(
        painter, QRectF(c.left.left(), leftTop + titleHeight + 5, c.left.width(), captionHeight),
        link, caption, DS::textSub().color());

    const QSize badgeSize = DSBadge::sizeFor(badge);
    const qreal rightTop = c.right.center().y() - (badgeSize.height() + 6 + captionHeight) / 2;
    DSBadge::paint(painter, QRectF(c.right.left(), rightTop, c.right.width(), badgeSize.height()),
                   badge, Qt::AlignRight | Qt::AlignVCenter);
    ListRowPaint::paintText(
        painter,
        QRectF(c.right.left(), rightTop + badgeSize.height() + 6, c.right.width(), captionHeight),
        counts, caption, DS::textSub().color(), Qt::AlignRight);

    ListRowPaint::paintChevron(painter, c.chevron);
    if (package.id != model->lastShownId())
        ListRowPaint::paintDivider(painter, QRectF(option.rect));
    painter->restore();
}

QSize PackageRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, ListRowPaint::rowHeight(contentHeight)};
}
