#pragma once

#include <QStyledItemDelegate>

// Paints a device row: the computer symbol, the device's name (or "Device") over its package and
// a masked UDID, and the status dot over the activation date. The dot's tooltip is its looked-up
// status word.
class DeviceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static int rowHeight();
};
