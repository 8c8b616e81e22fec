/*
 * Paints a key's row straight from the model's LicenseKey and answers tooltip requests over its
 * status dot. Both go through RowLayout, which measures the right column's texts for a given now,
 * so the area that reacts to the pointer follows what was drawn. No child widgets exist per row,
 * so any change of a measure belongs in RowLayout or has to be repeated in paint.
 */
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

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// Texts and places of a key row, shared by the drawing and the dot's tooltip.
struct RowLayout {
    QString status;
    QString devices;
    QString expiry;
    ListRowPaint::Columns columns;
    qreal rightTop = 0;
    qreal badgeHeight = 0;

    // The texts come first because the right column is as wide as the widest of them, plus 1 to
    // spare.
    RowLayout(const QRectF& row, const LicenseKey& key, qint64 nowMSecs)
        : status(KeyStatus::word(key, nowMSecs))
        , devices(ResourceCounts::deviceUsage(key))
        , expiry(key.expiresAt ? DateDisplay::abbreviated(*key.expiresAt)
                               : AppLocalizer::localized("No time")) {
        const QFontMetricsF captionMetrics(ListRowPaint::captionFont());
        const QFontMetricsF caption2Metrics(ListRowPaint::caption2Font());
        const qreal rightWidth = std::max({captionMetrics.horizontalAdvance(devices),
                                           caption2Metrics.horizontalAdvance(expiry),
                                           qreal(DSBadge::sizeFor(status).width())});
        columns = ListRowPaint::columns(row, rightWidth + 1);
        badgeHeight = DSBadge::sizeFor(status).height();
        // Centres the stack of badge, devices and expiry, with gaps of 6. With heights 20, 14 and
        // 12 the stack is 58 high; around a centre at 36 it starts at 7, the devices at 33 and the
        // expiry at 53, ending at 65.
        rightTop = columns.right.center().y() -
                   (badgeHeight + 6 + captionMetrics.height() + 6 + caption2Metrics.height()) / 2;
    }

    QRectF badgeRect() const {
        return {columns.right.left(), rightTop, columns.right.width(), badgeHeight};
    }
    // Where the status dot lies (trailing in the badge's place).
    QRectF dotBox() const {
        const QSize size = DSBadge::sizeFor(status);
        return {columns.right.right() - size.width(), rightTop, qreal(size.width()), badgeHeight};
    }
};
} // namespace

void KeyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    // Needs the KeyListModel itself, as the key is no role of it; with another model, such as a
    // proxy, the row stays unpainted.
    const auto* model = qobject_cast<const KeyListModel*>(index.model());
    if (!model)
        return;
    const LicenseKey& key = model->keyAt(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    ListRowPaint::paintBackground(painter, option);

    const RowLayout layout(QRectF(option.rect), key, model->nowMSecs());
    const ListRowPaint::Columns& c = layout.columns;
    const QFont caption = ListRowPaint::captionFont();
    const QFont caption2 = ListRowPaint::caption2Font();
    const QFontMetricsF captionMetrics(caption);

    WorkspaceIcon::paint(painter, c.icon, QStringLiteral("key.horizontal"));

    const qreal maskHeight = MaskedValue::naturalSize().height();
    const qreal captionHeight = captionMetrics.height();
    // Centres mask and caption as one block with a gap of 5: heights 18 and 14 make 37, so around
    // a centre at 36 the mask starts at 17.5.
    const qreal leftTop = c.left.center().y() - (maskHeight + 5 + captionHeight) / 2;
    MaskedValue::paint(painter, QRectF(c.left.left(), leftTop, c.left.width(), maskHeight));
    const QString type =
        AppLocalizer::localized(key.type == LicenseKey::KeyType::Dynamic ? "Dynamic" : "Static");
    // Passing both texts to one arg call fills the places in a single pass, so a package name that
    // contains %2 is kept as written.
    ListRowPaint::paintText(
        painter, QRectF(c.left.left(), leftTop + maskHeight + 5, c.left.width(), captionHeight),
        QStringLiteral("%1 \u00B7 %2").arg(key.packageName.text(), type), caption,
        DS::textSub().color());

    const qreal caption2Height = QFontMetricsF(caption2).height();
    DSBadge::paint(painter, layout.badgeRect(), layout.status, Qt::AlignRight | Qt::AlignVCenter);
    // Repeats the gaps of 6 that rightTop was computed with; changing them here alone would push
    // the stack off centre.
    const qreal devicesTop = layout.rightTop + layout.badgeHeight + 6;
    ListRowPaint::paintText(painter,
                            QRectF(c.right.left(), devicesTop, c.right.width(), captionHeight),
                            layout.devices, caption, DS::textSub().color(), Qt::AlignRight);
    ListRowPaint::paintText(
        painter,
        QRectF(c.right.left(), devicesTop + captionHeight + 6, c.right.width(), caption2Height),
        layout.expiry, caption2, DS::textSub().color(), Qt::AlignRight);

    ListRowPaint::paintChevron(painter, c.chevron);
    // Compares ids rather than rows to leave out the divider under the last shown key.
    if (key.id != model->lastShownId())
        ListRowPaint::paintDivider(painter, QRectF(option.rect));
    painter->restore();
}

// Takes over tooltips only and leaves other help events to the base class.
bool KeyRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto* model = qobject_cast<const KeyListModel*>(index.model());
    if (!event || !model || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const LicenseKey& key = model->keyAt(index.row());
    if (dotRect(QRectF(option.rect), key, model->nowMSecs()).contains(event->pos()))
        QToolTip::showText(event->globalPos(),
                           DSBadge::toolTipFor(KeyStatus::word(key, model->nowMSecs())), view);
    else
        QToolTip::hideText();
    // Reports the event as handled in both cases, so the view looks for no other tooltip.
    return true;
}

// Depends on the time as well as the key: a status that changes with time changes the word, and
// the badge size is measured from it. Pass the now used for painting to get the same place.
QRectF KeyRowDelegate::dotRect(const QRectF& row, const LicenseKey& key, qint64 nowMSecs) {
    return RowLayout(row, key, nowMSecs).dotBox();
}

// Ignores the key, so rows are equally high whatever their texts, and asks for no width.
QSize KeyRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, ListRowPaint::rowHeight(contentHeight)};
}
