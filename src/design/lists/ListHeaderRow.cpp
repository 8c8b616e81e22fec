/*
 * Sets two captions at opposite ends of a tinted row, with a stretch between them that takes the
 * spare width.
 */
#include "ListHeaderRow.h"

#include "DS.h"
#include "DSLabel.h"
#include "PreferenceNotifier.h"

#include <QHBoxLayout>
#include <QPainter>

ListHeaderRow::ListHeaderRow(const QString& leading, const QString& trailing, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    m_leading = new DSLabel(leading);
    m_trailing = new DSLabel(trailing);
    // The trailing caption keeps to one line: the stretch beside it must not squeeze it.
    m_trailing->setWraps(false);
    row->addWidget(m_leading);
    row->addStretch(1);
    row->addWidget(m_trailing);
    // Fixed in height, so spare height in a column goes to its other widgets.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The colour is read while painting, so a repaint is enough to pick up a changed preference.
    PreferenceNotifier::watch(this, [this] { update(); });
}

void ListHeaderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DS::elevated().color(0.5));
}
