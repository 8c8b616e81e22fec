/*
 * Stacks a header over a list and ties the card's height to the rows. When the view reports
 * rowsChanged, the card lowers or raises its maximum height, asks for a new layout and tells its
 * own listeners. Every height here adds 2 for the 1-point margins above and below.
 */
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
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(m_view, &ResourceListView::rowsChanged, this, [this] {
        // The vertical policy is Expanding, so without this cap a short list would leave empty
        // card below its last row.
        setMaximumHeight(fullHeight());
        updateGeometry();
        Q_EMIT fullHeightChanged();
    });
    PreferenceNotifier::watch(this, [this] { update(); });
}

int ListCard::fullHeight() const {
    // A header of 30 and three rows of 40 give 30 + 120 + 2 = 152. The sum is 64-bit and clamped
    // to the largest height a widget accepts.
    const qint64 height = qint64(m_header->sizeHint().height()) + m_view->fullContentHeight() + 2;
    return int(std::min<qint64>(height, QWIDGETSIZE_MAX));
}

QSize ListCard::sizeHint() const {
    return {QWidget::sizeHint().width(),
            m_header->sizeHint().height() + m_view->contentHeight(5) + 2};
}

QSize ListCard::minimumSizeHint() const {
    return {0, m_header->sizeHint().height() + m_view->minimumSizeHint().height() + 2};
}

void ListCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rows are clipped to the rounded card.
    const QPainterPath path = DSPaint::continuousRoundedRect(QRectF(rect()), 10);
    // The radius must stay equal to the default of DSPaint::card(), or the mask would cut into the
    // painted outline.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void ListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DSPaint::card(&painter, QRectF(rect()));
}
