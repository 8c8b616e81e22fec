/*
 * Stacks a header and a list in a rounded card and keeps the card's height limits in step with the
 * rows. When the rows change, the maximum height is set anew, the parent layout is told and the
 * signal goes out last, so its receivers read the new limit. Focus events of the list, caught by
 * an event filter, repaint an overlay that draws the ring.
 */
#include "ListCard.h"

#include "DS.h"
#include "DSPaint.h"
#include "ListHeaderRow.h"
#include "PreferenceNotifier.h"
#include "ResourceListView.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

// Lies over the header and the rows and draws the ring above them; clicks pass through.
class ListCard::FocusRing : public QWidget {
public:
    explicit FocusRing(ListCard* card)
        : QWidget(card)
        , m_card(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The overlay stays in place all the time and asks the card at each paint, so a focus
        // change needs no more than an update().
        if (!m_card->showsFocusRing())
            return;
        QPainter painter(this);
        DSPaint::focusRing(&painter, QRectF(rect()), 10);
    }

private:
    ListCard* m_card;
};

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
        setMaximumHeight(fullHeight());
        updateGeometry();
        Q_EMIT fullHeightChanged();
    });
    m_ring = new FocusRing(this);
    m_view->installEventFilter(this);
    PreferenceNotifier::watch(this, [this] {
        update();
        m_ring->update();
    });
}

bool ListCard::showsFocusRing() const {
    return DSPaint::showsFocus(m_view);
}

bool ListCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_ring->update();
    return QWidget::eventFilter(watched, event);
}

int ListCard::fullHeight() const {
    // Summed in 64 bits, since a long list can pass the widget limit; the 2 is the outline's
    // margin, 1 above and 1 below. With rows 60 high, 300,000 of them need 18,000,000, which is
    // cut to QWIDGETSIZE_MAX (16,777,215).
    const qint64 height = qint64(m_header->sizeHint().height()) + m_view->fullContentHeight() + 2;
    return int(std::min<qint64>(height, QWIDGETSIZE_MAX));
}

QSize ListCard::sizeHint() const {
    return {QWidget::sizeHint().width(),
            m_header->sizeHint().height() + m_view->contentHeight(5) + 2};
}

QSize ListCard::minimumSizeHint() const {
    // Less than two rows tells little of a list: in a short window the page scrolls instead.
    const int list = m_view->contentHeight(minimumRows);
    // Zero width lets the layout narrow the card freely; only the height has a floor.
    return {0, m_header->sizeHint().height() + list + 2};
}

void ListCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rows are clipped to the rounded card.
    const QPainterPath path = DSPaint::continuousRoundedRect(QRectF(rect()), 10);
    // The mask is cut from the current size, so each resize must build it again; an old one would
    // clip a card that has grown.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    m_ring->setGeometry(rect());
    // The ring is in no layout: it is sized by hand and raised above the header and the list,
    // which would otherwise cover it.
    m_ring->raise();
}

void ListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DSPaint::card(&painter, QRectF(rect()));
}
