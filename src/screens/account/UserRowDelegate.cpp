/*
 * Draws one row of the users list straight onto the view's painter, with no widgets per row.
 * Heights and positions come from the font metrics of ListRowPaint and the natural size of
 * MaskedValue, so rowHeight() and paint() have to use the same sums. Pictures go round a loop:
 * paint() asks the picture source for one, and when it arrives the source's signal repaints the
 * viewport, which leads back to paint().
 */
#include "UserRowDelegate.h"

#include "AccountAvatar.h"
#include "AvatarPictureSource.h"
#include "DS.h"
#include "DSBadge.h"
#include "ListRowPaint.h"
#include "MaskedValue.h"
#include "UserListModel.h"
#include "UserRules.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int lineSpacing = 5;
constexpr int rightSpacing = 6;
constexpr qreal rightColumnWidth = 130;

int titleHeight() {
    return QFontMetrics(ListRowPaint::titleFont()).height();
}
int captionHeight() {
    return QFontMetrics(ListRowPaint::captionFont()).height();
}
} // namespace

UserRowDelegate::UserRowDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_pictures(new AvatarPictureSource(this)) {
    // An item view draws its rows on its viewport, so that is the widget to update. qOverload<>
    // picks the update() without arguments, which repaints the whole visible area rather than one
    // row.
    connect(m_pictures, &AvatarPictureSource::pictureReady, view->viewport(),
            qOverload<>(&QWidget::update));
}

int UserRowDelegate::rowHeight() {
    // The taller of text and avatar wins: a title of 17 and a masked value of 15 give 17 + 5 + 15
    // = 37, so the avatar's 40 decides.
    const int text = titleHeight() + lineSpacing + MaskedValue::naturalSize().height();
    return ListRowPaint::rowHeight(std::max(text, avatarSize));
}

QSize UserRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, rowHeight()};
}

void UserRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    ListRowPaint::paintBackground(painter, option);
    // The avatar is wider than the usual 30-point icon: the columns start after it.
    const QRectF row(option.rect);
    auto c = ListRowPaint::columns(row, rightColumnWidth);
    // With an icon column 30 wide, extra is 10: the left column starts 10 further right and, as
    // setLeft keeps the right edge, gets 10 narrower instead of running into the right column.
    const qreal extra = avatarSize - c.icon.width();
    c.left.setLeft(c.left.left() + extra);

    const QString username = index.data(Qt::DisplayRole).toString();
    const QString role = index.data(UserListModel::RoleRole).toString();
    const QImage picture = m_pictures->picture(
        AccountAvatar::resolveAvatarURL(index.data(UserListModel::AvatarURLRole).toString()));
    const QPointF avatarAt(c.icon.left(), row.center().y() - avatarSize / 2.0);
    AccountAvatar::paint(painter, avatarAt, avatarSize, username, role, picture, false, false);

    // The same sum as in rowHeight(); change both together, or the two lines may no longer fit the
    // row.
    const qreal leftHeight = titleHeight() + lineSpacing + MaskedValue::naturalSize().height();
    qreal y = c.left.center().y() - leftHeight / 2;
    ListRowPaint::paintText(painter, QRectF(c.left.left(), y, c.left.width(), titleHeight()),
                            username, ListRowPaint::titleFont(), DS::textPrimary().color());
    y += titleHeight() + lineSpacing;
    MaskedValue::paint(
        painter, QRectF(c.left.left(), y, c.left.width(), MaskedValue::naturalSize().height()));

    const QString badge = UserRules::roleBadgeWord(role);
    const QSize badgeSize = DSBadge::sizeFor(badge);
    const qreal rightHeight = badgeSize.height() + rightSpacing + captionHeight();
    const qreal top = c.right.center().y() - rightHeight / 2;
    DSBadge::paint(painter, QRectF(c.right.left(), top, c.right.width(), badgeSize.height()), badge,
                   Qt::AlignRight | Qt::AlignVCenter);
    ListRowPaint::paintText(painter,
                            QRectF(c.right.left(), top + badgeSize.height() + rightSpacing,
                                   c.right.width(), captionHeight()),
                            index.data(UserListModel::KeyUsageRole).toString(),
                            ListRowPaint::captionFont(), DS::textSub().color(), Qt::AlignRight);

    ListRowPaint::paintChevron(painter, c.chevron);
    // If the cast fails, as it would for a proxy model, the row gets no divider; otherwise the row
    // with the last shown id goes without one.
    const auto* model = qobject_cast<const ResourceListModel*>(index.model());
    if (model && index.data(ResourceListModel::IdRole).toLongLong() != model->lastShownId())
        ListRowPaint::paintDivider(painter, row);
    painter->restore();
}
