/*
 * Centres the typed code and, after the line edit's normal painting, draws the placeholder itself
 * in the case where the field is empty, focused and centred.
 */
#include "LoginCodeField.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

LoginCodeField::LoginCodeField(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
}

void LoginCodeField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // Without the focus the base class has already drawn the placeholder, and a second drawing
    // over it would thicken the text.
    if (!text().isEmpty() || !hasFocus() || placeholderText().isEmpty() ||
        !(alignment() & Qt::AlignHCenter))
        return;
    // Where the line edit would have drawn it without the focus.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    painter.drawText(contents, Qt::AlignCenter,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, contents.width()));
}
