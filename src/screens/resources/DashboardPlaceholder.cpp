#include "DashboardPlaceholder.h"

#include "DS.h"
#include "DSCardFrame.h"
#include "DSPaint.h"
#include "DSText.h"
#include "PreferenceNotifier.h"
#include "SkeletonItem.h"

#include <QEvent>
#include <QPainter>

DashboardPlaceholder::DashboardPlaceholder(QWidget* covered)
    : QWidget(covered) {
    setObjectName(QStringLiteral("dashboardPlaceholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(covered->rect());
    covered->installEventFilter(this);
    PreferenceNotifier::watch(this, [this] { update(); });
    raise();
}

bool DashboardPlaceholder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // A layout request can mean that children were added, and new ones stack above this
        // widget, so it is raised as well as resized.
        setGeometry(parentWidget()->rect());
        raise();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DS::bg().color());
    paintChildren(&painter, parentWidget());
}

void DashboardPlaceholder::paintChildren(QPainter* painter, const QWidget* parent) const {
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Skips itself, since it is a child of the covered widget too. isHidden is true just for
        // children hidden themselves, so those of a page not yet shown still count.
        if (!child || child == this || child->isHidden() || child->isWindow())
            continue;
        // Mapped to the covered widget, whose origin this widget shares, so the position holds at
        // any depth.
        const QRect area(child->mapTo(parentWidget(), QPoint(0, 0)), child->size());
        painter->save();
        painter->translate(area.topLeft());
        if (const auto* item = dynamic_cast<const SkeletonItem*>(child)) {
            item->paintSkeleton(painter);
        } else if (const auto* text = qobject_cast<const DSText*>(child)) {
            SkeletonItem::textBlock(painter, QRectF(QPointF(0, 0), area.size()), text->font(),
                                    text->shownText());
        } else {
            if (qobject_cast<const DSCardFrame*>(child))
                DSPaint::card(painter, QRectF(QPointF(0, 0), area.size()));
            // A childless widget becomes one block, a container draws nothing itself, and an empty
            // card frame keeps just its chrome.
            const bool leaf = child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
            if (leaf && !qobject_cast<const DSCardFrame*>(child))
                SkeletonItem::block(painter, QRectF(QPointF(0, 0), area.size()));
        }
        // Restored before going deeper, because the nested call maps from the covered widget again
        // and a leftover shift would count twice.
        painter->restore();
        if (!dynamic_cast<const SkeletonItem*>(child) && !qobject_cast<const DSText*>(child))
            paintChildren(painter, child);
    }
}
