#include "DSPlainButton.h"

#include "DS.h"
#include "DSPaint.h"

#include <QChildEvent>
#include <QPainter>
#include <algorithm>

// Covers the button and draws the focus ring above its label.
class DSPlainButton::Overlay : public QWidget {
public:
    explicit Overlay(DSPlainButton* button)
        : QWidget(button)
        , m_button(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_button->showsFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = m_button->m_focusInset;
        const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        const qreal radius = m_button->m_focusRadius;
        // A line of the surface colour inside the ring keeps it apart from a picture under it.
        painter.setPen(QPen(DS::surface().color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(DSPaint::continuousRoundedRect(ring.adjusted(2.75, 2.75, -2.75, -2.75),
                                                        std::max<qreal>(0, radius - 2.75)));
        m_button->paintFocusRing(&painter, ring, radius);
    }

private:
    DSPlainButton* m_button;
};

DSPlainButton::DSPlainButton(QWidget* parent)
    : DSButton(QString(), parent)
    , m_overlay(new Overlay(this)) {}

void DSPlainButton::setFocusRadius(qreal radius) {
    m_focusRadius = radius;
    m_overlay->update();
}

void DSPlainButton::setFocusInset(qreal inset) {
    m_focusInset = inset;
    m_overlay->update();
}

void DSPlainButton::refresh() {
    // Its label's widgets look their own texts up; only the ring's colours follow the scheme.
    m_overlay->update();
}

void DSPlainButton::paintEvent(QPaintEvent*) {}

bool DSPlainButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // The label's widgets pass clicks to the button; the ring stays on top of them.
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && child != m_overlay)
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        break;
    }
    case QEvent::ChildPolished:
    case QEvent::LayoutRequest:
        m_overlay->raise();
        break;
    case QEvent::Resize:
        m_overlay->setGeometry(rect());
        m_overlay->raise();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        m_overlay->update();
        break;
    default:
        break;
    }
    return DSButton::event(event);
}
