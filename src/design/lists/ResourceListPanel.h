#pragma once

#include "ListArrival.h"

#include <QWidget>

class ListCard;
class ListLoadingState;
class QStackedLayout;
class ResourceListView;
class WorkspaceEmpty;

// Where a list screen shows its items: the list card while there are rows to show, the loading
// state while the list is on its way, otherwise the empty-state card (WorkspaceEmpty) with the
// screen's texts. Add it to a WorkspacePage that does
// not scroll itself (setScrollable(false)) with a large stretch, and a stretch after it: the card
// then takes the height its rows need, at most what is left of the page, and the list scrolls
// inside it.
class ResourceListPanel : public QWidget {
    Q_OBJECT

public:
    ResourceListPanel(const QString& leading, const QString& trailing, const QString& emptySymbol,
                      QWidget* parent = nullptr);
    ListCard* card() const { return m_card; }
    ResourceListView* view() const;
    WorkspaceEmpty* emptyState() const { return m_empty; }

    // Shows the loading state, or the empty-state card saying the list has not been loaded, while
    // the view's model has no rows because the list is not here yet (or is still being indexed).
    // False, showing nothing, when the list is here: the screen then shows its rows or its empty
    // state.
    bool showPending(ListArrival arrival);
    bool showsLoading() const;
    ListLoadingState* loadingState() const { return m_loading; }

    // Shows the list card.
    void showList();
    // Shows the empty state with these (looked-up) texts.
    void showEmpty(const QString& title, const QString& message);
    bool showsEmpty() const;
    QString emptyTitle() const { return m_emptyTitle; }
    QString emptyMessage() const { return m_emptyMessage; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The card's height follows its rows, not its width (the layout would otherwise take the
    // stacked pages' largest height, that of every row, as the panel's height).
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The panel grows up to what the shown card needs.
    void updateMaximumHeight();

    ListCard* m_card;
    WorkspaceEmpty* m_empty;
    ListLoadingState* m_loading;
    QStackedLayout* m_stack;
    QString m_emptyTitle;
    QString m_emptyMessage;
};
