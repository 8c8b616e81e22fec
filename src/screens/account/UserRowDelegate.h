#pragma once

#include <QStyledItemDelegate>

class AvatarPictureSource;

// Paints a user row: the account's avatar (its picture fetched only once a row showing it is
// painted), the user name over a masked e-mail address, and the role badge over the key usage.
class UserRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Repaints `view`'s rows when a picture arrives.
    explicit UserRowDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static int rowHeight();
    static constexpr int avatarSize = 40;

private:
    AvatarPictureSource* m_pictures;
};
