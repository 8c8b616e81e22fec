/*
 * Wraps a widget in a painted input row with fixed insets and rings it while the keyboard focus is
 * inside. The content loses its own frame, so that only this one shows.
 */
#include "DSInputFrame.h"

#include "DS.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

DSInputFrame::DSInputFrame(QWidget* content, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(0);
    if (content) {
        makePlain(content);
        layout->addWidget(content);
    }
    PreferenceNotifier::watch(this, [this] { update(); });
    // Focus moving among the widgets inside sends the frame itself no focus event, so it listens
    // to the whole application. The old widget matters for removing the ring, the new one for
    // drawing it; either can be null.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)))
            update();
    });
}

bool DSInputFrame::hasFocusWithin() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && isAncestorOf(focused) && focused->hasFocus();
}

void DSInputFrame::makePlain(QWidget* widget) {
    auto plain = [](QWidget* w) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setFrame(false);
            edit->setAttribute(Qt::WA_MacShowFocusRect, false);
            QPalette palette = edit->palette();
            palette.setBrush(QPalette::Base, Qt::transparent);
            edit->setPalette(palette);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            spin->setFrame(false);
        }
    };
    plain(widget);
    // Reaches nested widgets such as the line edit inside a spin box, but only those that exist
    // when the frame is built.
    for (QWidget* child : widget->findChildren<QWidget*>())
        plain(child);
}

void DSInputFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DSPaint::inputRow(&painter, rect());
    if (hasFocusWithin())
        DSPaint::focusRing(&painter, rect(), 12);
}

DSInputFrame* dsInputStyle(QWidget* content, QWidget* parent) {
    return new DSInputFrame(content, parent);
}
