#pragma once

#include "LicenseKey.h"

#include <QStyledItemDelegate>

// Paints a key row: the "key.horizontal" icon; a mask where the code would be, over the package
// name and the key type; the status badge over "<active>/<max> Devices" and the expiry date (or
// "No time"); the disclosure. The status is taken at the model's now of its last filter pass.
class KeyRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The status dot's tooltip is its looked-up word.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static constexpr int contentHeight = 54;
    // Where the status dot of `key` lies in a row drawn in `row`.
    static QRectF dotRect(const QRectF& row, const LicenseKey& key, qint64 nowMSecs);
};
