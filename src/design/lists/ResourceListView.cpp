/*
 * Shows uniform rows by arithmetic: a row's place is its number times rowHeight(), less the scroll
 * bar's value. Painting, hit-testing, selection and scrolling all rest on that, through rowAtY()
 * and visualRect(). The row height is measured on first use and cleared by reset() and
 * doItemsLayout(). Around a model reset, rememberTop() notes the top and current items by id,
 * reset() sets the new scroll range, and restoreTop() puts both items back, in that order.
 * Whatever changes or renumbers rows also drops the accessible rows made so far.
 */
#include "ResourceListView.h"

#include "ResourceListAccessible.h"
#include "ResourceListModel.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

ResourceListView::ResourceListView(QWidget* parent)
    : QListView(parent) {
    ResourceListAccessible::install();
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    verticalScrollBar()->setSingleStep(20);
    // Clicks reach rowActivated() here and the keyboard reaches it through openRow(), so screens
    // have one signal to connect.
    connect(this, &QAbstractItemView::clicked, this, &ResourceListView::rowActivated);
}

void ResourceListView::openRow(const QModelIndex& index) {
    // An index from another model, such as one kept from before setModel(), is ignored.
    if (!index.isValid() || index.model() != model())
        return;
    makeCurrent(index);
    Q_EMIT rowActivated(index);
}

void ResourceListView::makeCurrent(const QModelIndex& index) {
    if (index.isValid() && index.model() == model() && selectionModel())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ResourceListView::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    ResourceListAccessible::forgetRows(this);
    // The base class connects modelReset to reset() here. Slots run in the order they were
    // connected, so restoreTop(), connected below, finds the new scroll range already set.
    QListView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                &ResourceListView::rememberTop);
        connect(model, &QAbstractItemModel::modelReset, this, &ResourceListView::restoreTop);
        connect(model, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
        connect(model, &QAbstractItemModel::modelReset, this, &ResourceListView::rowsChanged);
    }
    updateGeometry();
    Q_EMIT rowsChanged();
}

void ResourceListView::rememberTop() {
    // Both ids are cleared first, so that an empty list or a missing current row leaves nothing
    // over from an earlier reset.
    m_topId.reset();
    m_currentId.reset();
    const QModelIndex top = indexAt(QPoint(1, 1));
    if (top.isValid()) {
        m_topId = top.data(ResourceListModel::IdRole).toLongLong();
        // How far the top row is scrolled past the edge. With rows of 40 and a scroll value of
        // 410, the top row is 10 and its offset is 400 - 410 = -10. If the item comes back as row
        // 7, restoreTop() scrolls to 7 * 40 + 10 = 290, and the row is again cut by 10 pixels.
        m_topOffset = visualRect(top).top();
    }
    const QModelIndex current = currentIndex();
    if (current.isValid())
        m_currentId = current.data(ResourceListModel::IdRole).toLongLong();
}

void ResourceListView::restoreTop() {
    auto* list = qobject_cast<ResourceListModel*>(model());
    if (!list)
        return;
    // The current row comes first because making a row current can scroll to it; the scroll
    // position set afterwards has the last word. An item that is no longer shown is not made
    // current again.
    if (m_currentId) {
        const int row = list->rowOfId(*m_currentId);
        if (row >= 0)
            selectionModel()->setCurrentIndex(list->index(row),
                                              QItemSelectionModel::ClearAndSelect);
    }
    if (!m_topId) {
        scrollToTop();
        return;
    }
    const int row = list->rowOfId(*m_topId);
    if (row < 0) {
        scrollToTop();
        return;
    }
    // Row heights are uniform: the old top row goes back to the same place.
    verticalScrollBar()->setValue(row * rowHeight() - m_topOffset);
}

int ResourceListView::contentHeight(int maximumRows) const {
    const int rows = rowCount();
    if (rows == 0)
        return 0;
    // Three rows of 40 with a maximum of 5 give 120; eight rows give 200.
    return std::min(rows, maximumRows) * rowHeight();
}

int ResourceListView::fullContentHeight() const {
    const int rows = rowCount();
    const int height = rows > 0 ? rowHeight() : 0;
    // Multiplied in 64 bits and capped, since a long list exceeds what a widget can be: 300,000
    // rows of 40 make 12,000,000, above the cap of 8,388,607.
    return int(std::min<qint64>(qint64(rows) * height, QWIDGETSIZE_MAX / 2));
}

QSize ResourceListView::sizeHint() const {
    // The view asks for up to five rows and accepts three as its minimum; longer lists scroll.
    return {QAbstractItemView::sizeHint().width(), contentHeight(5)};
}

QSize ResourceListView::minimumSizeHint() const {
    return {0, contentHeight(3)};
}

void ResourceListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // A click makes its own row current; the keyboard gets the current row, or the top one.
    if (event->reason() == Qt::MouseFocusReason || !model() || !selectionModel())
        return;
    QModelIndex current = currentIndex();
    if (!current.isValid())
        current = indexAt(QPoint(1, 1));
    // Reached when no row lies under the viewport's top corner, for example while the viewport has
    // no width; the model's first row is taken instead.
    if (!current.isValid())
        current = model()->index(0, 0);
    if (current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

void ResourceListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the number pad carries KeypadModifier, so it counts as a plain key.
        // Combinations such as Ctrl+Enter go on to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            const QModelIndex current = currentIndex();
            if (current.isValid()) {
                event->accept();
                openRow(current);
                // Returns before the base class sees the key, which could otherwise activate or
                // select the row a second time.
                return;
            }
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

int ResourceListView::rowCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int ResourceListView::rowHeight() const {
    // Zero means not measured yet. An empty list is not measured, so the height is asked for again
    // once there are rows.
    if (m_rowHeight <= 0 && rowCount() > 0)
        m_rowHeight = std::max(1, sizeHintForRow(0));
    // At least 1, because callers divide by it.
    return std::max(1, m_rowHeight);
}

int ResourceListView::rowAtY(int y) const {
    const qint64 contentY = qint64(y) + verticalOffset();
    // Content above the first row needs its own answer, as integer division rounds toward zero: -5
    // / 40 would give row 0. The result has no upper check against the row count; callers do that
    // themselves.
    return contentY < 0 ? -1 : int(std::min<qint64>(contentY / rowHeight(), INT_MAX));
}

QRect ResourceListView::visualRect(const QModelIndex& index) const {
    // Indexes of other models or parents have no place here and get an empty rectangle.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    const int height = rowHeight();
    return {0, index.row() * height - verticalOffset(), viewport()->width(), height};
}

QModelIndex ResourceListView::indexAt(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const int row = rowAtY(point.y());
    // The space below the last row belongs to no row.
    if (row < 0 || row >= rowCount())
        return {};
    return model()->index(row, modelColumn(), rootIndex());
}

void ResourceListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    const int height = rowHeight();
    const int top = index.row() * height;
    const int viewHeight = viewport()->height();
    const int value = verticalOffset();
    int target = value;
    switch (hint) {
    case PositionAtTop:
        target = top;
        break;
    case PositionAtBottom:
        target = top + height - viewHeight;
        break;
    case PositionAtCenter:
        target = top + height / 2 - viewHeight / 2;
        break;
    // Scrolls as little as possible. With rows of 40, a view of 200 and a scroll value of 100, row
    // 8 ends at 360, past 300, so the target is 160. Row 1 starts at 40, above 100, so the target
    // is 40. A row already in full view leaves the value alone.
    case EnsureVisible:
        if (top < value)
            target = top;
        else if (top + height > value + viewHeight)
            target = top + height - viewHeight;
        break;
    }
    // The scroll bar clamps the target to its range, so targets before the start or past the end
    // need no check.
    verticalScrollBar()->setValue(target);
}

void ResourceListView::doItemsLayout() {
    // Nothing to place row by row: the row height and the scroll range are all there is.
    m_rowHeight = 0;
    updateGeometries();
    viewport()->update();
}

void ResourceListView::reset() {
    // The new model content may have another row height, and the hovered number may now mean
    // another item.
    m_rowHeight = 0;
    m_hoverRow = -1;
    ResourceListAccessible::forgetRows(this);
    QListView::reset();
    // The scroll range follows at once, so that the top row can be restored right after.
    updateGeometries();
}

void ResourceListView::updateGeometries() {
    const qint64 content = qint64(rowCount()) * rowHeight();
    const int viewHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(20);
    bar->setPageStep(viewHeight);
    // The range ends where the last row touches the bottom edge: 100 rows of 40 in a view of 300
    // give 0 to 3700. Content shorter than the view gives 0 to 0, so it does not scroll.
    bar->setRange(0, int(std::clamp<qint64>(content - viewHeight, 0, INT_MAX)));
    horizontalScrollBar()->setRange(0, 0);
    // Skips QListView's own, which would lay out every row.
    QAbstractItemView::updateGeometries();
}

QSize ResourceListView::viewportSizeHint() const {
    return {viewport()->width(),
            int(std::min<qint64>(qint64(rowCount()) * rowHeight(), QWIDGETSIZE_MAX / 2))};
}

void ResourceListView::scrollContentsBy(int dx, int dy) {
    // Moves the painted pixels and leaves the uncovered strip to paintEvent(). Row positions need
    // no update, since they are worked out from the scroll bar's value.
    viewport()->scroll(dx, dy);
}

int ResourceListView::horizontalOffset() const {
    return 0;
}

int ResourceListView::verticalOffset() const {
    return verticalScrollBar()->value();
}

QModelIndex ResourceListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int rows = rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current row this is -1, so Down lands on row 0; the other moves treat that case
    // themselves.
    int row = current.isValid() ? current.row() : -1;
    // As many whole rows as fit, at least one: a view of 210 with rows of 40 pages by 5.
    const int page = std::max(1, viewport()->height() / rowHeight());
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = row + 1;
        break;
    case MovePageUp:
        row = row < 0 ? 0 : row - page;
        break;
    case MovePageDown:
        row = row < 0 ? 0 : row + page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    // The moves above may step outside the list, such as row -1 from Up on the first row; clamping
    // stops them at the ends instead of wrapping round.
    return model()->index(std::clamp(row, 0, rows - 1), modelColumn(), rootIndex());
}

void ResourceListView::setSelection(const QRect& rect,
                                    QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel())
        return;
    const int rows = rowCount();
    const QRect area = rect.normalized();
    const int first = std::max(0, rowAtY(area.top()));
    // A rectangle wholly above the rows gives -1 here, and one wholly below them gives a first row
    // past the last. Either way first exceeds last and nothing is picked.
    const int last = std::min(rows - 1, rowAtY(area.bottom()));
    QItemSelection selection;
    if (rows > 0 && first <= last && area.right() >= 0 && area.left() < viewport()->width())
        selection.select(model()->index(first, modelColumn(), rootIndex()),
                         model()->index(last, modelColumn(), rootIndex()));
    // An empty selection is passed on too, so that a command that clears takes effect when the
    // rectangle meets no row.
    selectionModel()->select(selection, command);
}

QRegion ResourceListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        // Ranges that do not include the displayed column have nothing on screen.
        if (range.parent() != rootIndex() || range.left() > modelColumn() ||
            range.right() < modelColumn())
            continue;
        const QRect top = visualRect(model()->index(range.top(), modelColumn(), rootIndex()));
        const QRect bottom = visualRect(model()->index(range.bottom(), modelColumn(), rootIndex()));
        // The rows of a range lie next to each other, so uniting the first and last rectangles
        // covers those between without visiting them.
        region += top.united(bottom).intersected(shown);
    }
    return region;
}

void ResourceListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    // Rows after the inserted ones get new numbers, so accessible rows kept by number would stand
    // for other items.
    ResourceListAccessible::forgetRows(this);
    QListView::rowsInserted(parent, start, end);
    scheduleDelayedItemsLayout();
}

void ResourceListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // Rows from start on are removed or move up, so the hovered number would point at another
    // item. A hovered row above start keeps its number.
    if (m_hoverRow >= start)
        m_hoverRow = -1;
    ResourceListAccessible::forgetRows(this);
    QListView::rowsAboutToBeRemoved(parent, start, end);
    scheduleDelayedItemsLayout();
}

void ResourceListView::setHoverRow(int row) {
    if (row == m_hoverRow)
        return;
    const int height = rowHeight();
    // Repaints the row that loses the highlight and the one that gains it; -1 stands for no row
    // and is skipped.
    for (int changed : {m_hoverRow, row})
        if (changed >= 0)
            viewport()->update(0, changed * height - verticalOffset(), viewport()->width(), height);
    m_hoverRow = row;
}

bool ResourceListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Off the rows indexAt() returns an invalid index, whose row() is -1, which clears the
        // highlight.
        setHoverRow(indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()).row());
        break;
    case QEvent::MouseMove:
        setHoverRow(indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        setHoverRow(-1);
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void ResourceListView::paintEvent(QPaintEvent* event) {
    const int rows = rowCount();
    QAbstractItemDelegate* delegate = itemDelegate();
    if (rows == 0 || !delegate)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State base = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel* selections = selectionModel();
    const QRect area = event->rect();
    // Limits painting to the rows the exposed area touches: with rows of 40 and no scrolling, an
    // area from y 90 to 210 paints rows 2 to 5.
    const int first = std::max(0, rowAtY(area.top()));
    const int last = std::min(rows - 1, rowAtY(area.bottom()));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        // Starts again from the view's own state, so that the selected or focused flag of one row
        // does not carry over to the next.
        option.state = base;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if ((base & QStyle::State_Enabled) && !(model()->flags(index) & Qt::ItemIsEnabled)) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, row == m_hoverRow);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void ResourceListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // The child number is the row number, the same one ResourceListAccessible::child() takes.
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void ResourceListView::selectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
    if (QAccessible::isActive()) {
        const std::pair<const QItemSelection*, QAccessible::Event> changes[] = {
            {&selected, QAccessible::SelectionAdd}, {&deselected, QAccessible::SelectionRemove}};
        for (const auto& [selection, type] : changes) {
            // Reports the first row of each change, which is enough with single selection.
            // value(0) gives an invalid index for an empty selection, and that change is skipped.
            const QModelIndex first = selection->indexes().value(0);
            if (!first.isValid())
                continue;
            QAccessibleEvent event(this, type);
            event.setChild(first.row());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}
