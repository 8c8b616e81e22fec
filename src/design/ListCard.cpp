#include "ListCard.h"

#include "DS.h"
#include "DSPaint.h"
#include "ListHeaderRow.h"
#include "PreferenceNotifier.h"
#include "ResourceListView.h"

#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

ListCard::ListCard(const QString& leading, const QString& trailing, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("listCard"));
    auto* column = new QVBoxLayout(this);
    // The outline stays visible around the rows.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_header = new ListHeaderRow(leading, trailing);
    m_view = new ResourceListView;
    column->addWidget(m_header);
    column->addWidget(m_view, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    PreferenceNotifier::watch(this, [this] { update(); });
}

QSize ListCard::sizeHint() const {
    const QSize list = m_view->sizeHint();
    const qint64 height = qint64(m_header->sizeHint().height()) + list.height() + 2;
    return {QWidget::sizeHint().width(), int(std::min<qint64>(height, 1'000'000))};
}

QSize ListCard::minimumSizeHint() const {
    return {0, m_header->sizeHint().height() + m_view->minimumSizeHint().height() + 2};
}

void ListCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rows are clipped to the rounded card.
    const QPainterPath path = DSPaint::continuousRoundedRect(QRectF(rect()), 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void ListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DSPaint::card(&painter, QRectF(rect()));
}
