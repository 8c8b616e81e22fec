#include "WorkspacePage.h"

#include "DS.h"
#include "PreferenceNotifier.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Paints the page background behind the column.
class PageCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), DS::bg().color());
    }
};
} // namespace

WorkspacePage::WorkspacePage(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The page scrolls with the wheel and follows the focus; Tab skips the page itself.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_canvas = new PageCanvas;
    auto* canvasLayout = new QHBoxLayout(m_canvas);
    m_columnWidget = new QWidget;
    m_columnWidget->setMaximumWidth(maximumColumnWidth);
    m_columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The children sit at the top of the column; a trailing stretch takes the rest of the height.
    m_outer = new QVBoxLayout(m_columnWidget);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(18);
    m_outer->addLayout(m_column, 0);
    m_outer->addStretch(1);
    canvasLayout->addWidget(m_columnWidget);
    setWidget(m_canvas);
    m_canvas->installEventFilter(this);
    viewport()->setAutoFillBackground(false);
    PreferenceNotifier::watch(this, [this] { m_canvas->update(); });
    updateMargins();
}

void WorkspacePage::addWidget(QWidget* widget, int stretch) {
    const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    m_column->addWidget(widget, stretch, grows ? Qt::Alignment() : Qt::AlignLeft);
}

void WorkspacePage::setScrollable(bool scrollable) {
    m_scrollable = scrollable;
    // Without scrolling the children themselves share the page's height.
    m_outer->setStretch(0, scrollable ? 0 : 1);
    m_outer->setStretch(1, scrollable ? 1 : 0);
    fitToHeight();
}

bool WorkspacePage::eventFilter(QObject* watched, QEvent* event) {
    // The content's least height changes with its texts and with what it shows.
    if (watched == m_canvas && event->type() == QEvent::LayoutRequest)
        fitToHeight();
    return QScrollArea::eventFilter(watched, event);
}

void WorkspacePage::fitToHeight() {
    // Content whose height follows its width would be given its preferred height and scroll
    // under a page that does not scroll; it gets the page's height instead, or its minimum when
    // the window is shorter than that. The page then scrolls after all, and shows its scroll bar
    // so that what lies below is not hidden without a sign.
    int minimum = m_canvas->minimumSizeHint().height();
    // Texts and rows that wrap at this width need more than their least height at any width.
    if (const QLayout* layout = m_canvas->layout(); layout && layout->hasHeightForWidth())
        minimum = std::max(minimum, layout->totalMinimumHeightForWidth(viewport()->width()));
    const int room = maximumViewportSize().height();
    const int height = m_scrollable ? QWIDGETSIZE_MAX : std::max(minimum, room);
    const Qt::ScrollBarPolicy policy =
        m_scrollable || minimum > room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    if (m_canvas->maximumHeight() != height)
        m_canvas->setMaximumHeight(height);
}

int WorkspacePage::pageMargin() const {
    return width() < 600 ? 16 : 24;
}

void WorkspacePage::updateMargins() {
    // The column is at most 1180 wide and centred: what is left over widens the side margins.
    const int margin = pageMargin();
    const int available = viewport()->width() > 0 ? viewport()->width() : width();
    const int left = std::max(margin, (available - maximumColumnWidth) / 2);
    const int right = std::max(margin, available - maximumColumnWidth - left);
    m_canvas->layout()->setContentsMargins(left, margin, right, margin);
}

void WorkspacePage::resizeEvent(QResizeEvent* event) {
    updateMargins();
    fitToHeight();
    QScrollArea::resizeEvent(event);
}
