/*
 * Paints and measures the rows of a popup list. Both methods use one font and the same insets, so
 * a row given its hinted width shows its text uncut. The painter's state is saved and restored
 * because the view goes on using it for other rows.
 */
#include "DSPopupItemDelegate.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"

#include <QPainter>

namespace {
constexpr int textPadding = 10;
constexpr int rowInset = 3;

QFont rowFont() {
    return DSFont::system(13);
}
} // namespace

void DSPopupItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The whole row is filled first, so the corners outside the rounded plate show the surface
    // colour.
    painter->fillRect(option.rect, DS::surface().color());
    const bool current = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    const QRectF row = QRectF(option.rect).adjusted(rowInset, 1, -rowInset, -1);
    if (current)
        painter->fillPath(DSPaint::continuousRoundedRect(row, 6), DS::elevated().color());
    painter->setFont(rowFont());
    painter->setPen((option.state & QStyle::State_Enabled) ? DS::textPrimary().color()
                                                           : DS::textSub().color());
    const QRectF text = row.adjusted(textPadding, 0, -textPadding, 0);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      QFontMetrics(rowFont()).elidedText(index.data(Qt::DisplayRole).toString(),
                                                         Qt::ElideRight, int(text.width())));
    painter->restore();
}

// A text 100 wide asks for 100 + 2 * (10 + 3) = 126. The height is at least 30 and grows once the
// font is taller than 20.
QSize DSPopupItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const QFontMetrics metrics(rowFont());
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
                2 * (textPadding + rowInset),
            std::max(rowHeight, metrics.height() + 10)};
}
