#include "KeyRowDelegate.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSBadge.h"
#include "DateDisplay.h"
#include "KeyListModel.h"
#include "KeyStatus.h"
#include "ListRowPaint.h"
#include "MaskedValue.h"
#include "ResourceCounts.h"
#include "WorkspaceIcon.h"

#include <QFontMetricsF>
#include <QPainter>

void KeyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const auto* model = qobject_cast<const KeyListModel*>(index.model());
    if (!model)
        return;
    const LicenseKey& key = model->keyAt(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    ListRowPaint::paintBackground(painter, option);

    const QString status = KeyStatus::word(key, model->nowMSecs());
    const QString devices = ResourceCounts::deviceUsage(key);
    const QString expiry = key.expiresAt ? DateDisplay::abbreviated(*key.expiresAt)
                                         : AppLocalizer::localized("No time");
    const QFont caption = ListRowPaint::captionFont();
    const QFont caption2 = ListRowPaint::caption2Font();
    const QFontMetricsF captionMetrics(caption);
    const qreal rightWidth = std::max({captionMetrics.horizontalAdvance(devices),
                                       QFontMetricsF(caption2).horizontalAdvance(expiry),
                                       qreal(DSBadge::sizeFor(status).width())});
    const ListRowPaint::Columns c = ListRowPaint::columns(QRectF(option.rect), rightWidth + 1);

    WorkspaceIcon::paint(painter, c.icon, QStringLiteral("key.horizontal"));

    const qreal maskHeight = MaskedValue::naturalSize().height();
    const qreal captionHeight = captionMetrics.height();
    const qreal leftTop = c.left.center().y() - (maskHeight + 5 + captionHeight) / 2;
    MaskedValue::paint(painter, QRectF(c.left.left(), leftTop, c.left.width(), maskHeight));
    const QString type =
        AppLocalizer::localized(key.type == LicenseKey::KeyType::Dynamic ? "Dynamic" : "Static");
    ListRowPaint::paintText(
        painter, QRectF(c.left.left(), leftTop + maskHeight + 5, c.left.width(), captionHeight),
        QStringLiteral("%1 \u00B7 %2").arg(key.packageName, type), caption, DS::textSub().color());

    const qreal badgeHeight = DSBadge::sizeFor(status).height();
    const qreal caption2Height = QFontMetricsF(caption2).height();
    const qreal rightTop =
        c.right.center().y() - (badgeHeight + 6 + captionHeight + 6 + caption2Height) / 2;
    DSBadge::paint(painter, QRectF(c.right.left(), rightTop, c.right.width(), badgeHeight), status,
                   Qt::AlignRight | Qt::AlignVCenter);
    const qreal devicesTop = rightTop + badgeHeight + 6;
    ListRowPaint::paintText(painter,
                            QRectF(c.right.left(), devicesTop, c.right.width(), captionHeight),
                            devices, caption, DS::textSub().color(), Qt::AlignRight);
    ListRowPaint::paintText(
        painter,
        QRectF(c.right.left(), devicesTop + captionHeight + 6, c.right.width(), caption2Height),
        expiry, caption2, DS::textSub().color(), Qt::AlignRight);

    ListRowPaint::paintChevron(painter, c.chevron);
    if (key.id != model->lastShownId())
        ListRowPaint::paintDivider(painter, QRectF(option.rect));
    painter->restore();
}

QSize KeyRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, ListRowPaint::rowHeight(contentHeight)};
}
