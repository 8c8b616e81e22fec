#include "DSCard.h"

#include <QVBoxLayout>

DSCard::DSCard(QWidget* parent)
    : DSCardFrame(nullptr, parent) {
    m_layout = qobject_cast<QVBoxLayout*>(layout());
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(14);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void DSCard::addWidget(QWidget* widget, int stretch) {
    // Children that cannot grow keep their ideal width at the leading edge, as in a column.
    const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    m_layout->addWidget(widget, stretch, grows ? Qt::Alignment() : Qt::AlignLeft);
}
