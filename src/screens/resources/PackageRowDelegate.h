#pragma once

#include "AdminPackage.h"

#include <QStyledItemDelegate>

// Paints a package row: the "shippingbox" icon; the name over the contact link (or "No link");
// the "Maintenance" or "Active" badge over "<keys> Keys · <devices> Devices"; the disclosure.
class PackageRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The status dot's tooltip is its looked-up word.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static constexpr int contentHeight = 40;
    // Where the status dot of `package` lies in a row drawn in `row`.
    static QRectF dotRect(const QRectF& row, const AdminPackage& package);
};
