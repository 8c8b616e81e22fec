/*
 * Switches a stacked layout between the list card, the empty state and the loading state, and caps
 * the panel's height at what the current one needs. A screen calls showPending() first; when that
 * returns false it goes on to showList() or showEmpty(). Each switch ends in
 * updateMaximumHeight(), which reads the current widget and so has to run after it is set.
 */
#include "ResourceListPanel.h"

#include "ListCard.h"
#include "ListLoadingState.h"
#include "ResourceListModel.h"
#include "ResourceListView.h"
#include "TextKey.h"
#include "WorkspaceEmpty.h"

#include <QStackedLayout>

ResourceListPanel::ResourceListPanel(const QString& leading, const QString& trailing,
                                     const QString& emptySymbol, QWidget* parent)
    : QWidget(parent) {
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_card = new ListCard(leading, trailing);
    m_empty = new WorkspaceEmpty(QString(), QString(), emptySymbol);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_loading = new ListLoadingState;
    // The first widget added becomes the current one, so the panel starts on the card and
    // currentWidget() is not null when the height is first worked out.
    m_stack->addWidget(m_card);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_loading);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(m_card, &ListCard::fullHeightChanged, this, &ResourceListPanel::updateMaximumHeight);
    updateMaximumHeight();
}

void ResourceListPanel::updateMaximumHeight() {
    const int height =
        m_stack->currentWidget() == m_card ? m_card->fullHeight() : sizeHint().height();
    if (height != maximumHeight())
        setMaximumHeight(height);
    // Runs even when the maximum stays the same, since the size hints may have changed with the
    // shown widget.
    updateGeometry();
}

void ResourceListPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The empty state's height depends on the width its texts wrap in.
    if (showsEmpty())
        updateMaximumHeight();
}

ResourceListView* ResourceListPanel::view() const {
    return m_card->view();
}

void ResourceListPanel::showList() {
    if (m_stack->currentWidget() != m_card) {
        m_stack->setCurrentWidget(m_card);
        updateMaximumHeight();
    }
}

bool ResourceListPanel::showPending(ListArrival arrival) {
    const auto* model = qobject_cast<const ResourceListModel*>(view()->model());
    // Rows already there win over any arrival state, so a list being loaded again stays on screen.
    if (view()->model() && view()->model()->rowCount() > 0)
        return false;
    // A list that has arrived but is still being indexed counts as loading, because its rows are
    // not in the model yet.
    if (arrival == ListArrival::loading || (model && model->isIndexing())) {
        if (m_stack->currentWidget() != m_loading) {
            m_stack->setCurrentWidget(m_loading);
            updateMaximumHeight();
        }
        return true;
    }
    if (arrival == ListArrival::missing) {
        showEmpty(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Chưa tải được danh sách.")),
                  textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Bấm Tải lại để thử lại.")));
        return true;
    }
    return false;
}

bool ResourceListPanel::showsLoading() const {
    return m_stack->currentWidget() == m_loading;
}

void ResourceListPanel::showEmpty(const QString& title, const QString& message) {
    m_emptyTitle = title;
    m_emptyMessage = message;
    m_empty->setTitle(title);
    m_empty->setMessage(message);
    // Needed when the empty state is already shown and only its texts change; after a switch the
    // height is worked out again below.
    updateMaximumHeight();
    if (m_stack->currentWidget() != m_empty) {
        m_stack->setCurrentWidget(m_empty);
        updateMaximumHeight();
    }
}

bool ResourceListPanel::showsEmpty() const {
    return m_stack->currentWidget() == m_empty;
}

QSize ResourceListPanel::sizeHint() const {
    QWidget* shown = m_stack->currentWidget();
    // Wrapped texts need more height in a narrower panel, so the hint follows the present width,
    // taken as at least 1 before the first layout.
    if (shown == m_empty && m_empty->hasHeightForWidth())
        return {m_empty->sizeHint().width(), m_empty->heightForWidth(std::max(1, width()))};
    return shown->sizeHint();
}

QSize ResourceListPanel::minimumSizeHint() const {
    QWidget* shown = m_stack->currentWidget();
    if (shown == m_empty) {
        const int width = std::max(1, this->width());
        // The minimum width of 0 lets the panel shrink sideways, while the height still holds the
        // whole wrapped text.
        return {0, m_empty->hasHeightForWidth() ? m_empty->heightForWidth(width)
                                                : m_empty->minimumSizeHint().height()};
    }
    return shown->minimumSizeHint();
}
