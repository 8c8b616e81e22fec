#pragma once

#include <QStyledItemDelegate>

// The rows of a picker's list (a combo box's own list, a search field's completions): the item's
// text with room around it, the current or hovered row on a rounded DS.elevated fill, the
// chosen one in semibold.
class DSPopupItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 30;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
