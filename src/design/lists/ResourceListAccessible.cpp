/*
 * Serves a ResourceListView to assistive tools as a list that makes its row interfaces on request.
 * child() registers each new row with Qt and keeps its id in m_rows under the row number, so
 * asking again gives the same object. childAt() and focusChild() turn a point or the current index
 * into a row number and go through child() too. Those numbers hold only until rows change, which
 * is when the view calls forgetRows().
 */
#include "ResourceListAccessible.h"

#include "ResourceListView.h"
#include "ResourceRowAccessible.h"

namespace {

QAccessibleInterface* listInterface(const QString&, QObject* object) {
    if (auto* view = qobject_cast<ResourceListView*>(object))
        return new ResourceListAccessible(view);
    return nullptr;
}

} // namespace

ResourceListAccessible::ResourceListAccessible(ResourceListView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

ResourceListAccessible::~ResourceListAccessible() {
    clearRows();
}

void ResourceListAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&listInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void ResourceListAccessible::forgetRows(ResourceListView* view) {
    // Only an interface that exists has rows to drop; none is made for this.
    if (!QAccessible::isActive())
        return;
    if (auto* list =
            dynamic_cast<ResourceListAccessible*>(QAccessible::queryAccessibleInterface(view)))
        list->clearRows();
}

ResourceListView* ResourceListAccessible::view() const {
    return static_cast<ResourceListView*>(widget());
}

void ResourceListAccessible::clearRows() {
    // m_rows holds ids, not pointers; Qt's cache deletes the interface behind each id, so the ids
    // must be dropped right after.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
    m_rows.clear();
}

int ResourceListAccessible::childCount() const {
    const QAbstractItemModel* model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface* ResourceListAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = m_rows.constFind(index); known != m_rows.cend()) {
        QAccessibleInterface* row = QAccessible::accessibleInterface(*known);
        // A kept row is handed out again only while it is valid and still reports this row number.
        // Otherwise its interface is deleted and its entry erased, and a new one is made below.
        if (row && row->isValid() &&
            static_cast<ResourceRowAccessible*>(row)->index().row() == index)
            return row;
        QAccessible::deleteAccessibleInterface(*known);
        m_rows.erase(known);
    }
    const QModelIndex item =
        view()->model()->index(index, view()->modelColumn(), view()->rootIndex());
    auto* row = new ResourceRowAccessible(view(), item);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int ResourceListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const ResourceRowAccessible*>(child);
    // A row of another view, or one whose item is gone, is no child of this list.
    if (!row || row->view() != view() || !row->isValid())
        return -1;
    return row->index().row();
}

QAccessibleInterface* ResourceListAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates, while indexAt() works in the viewport's.
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex item = view()->indexAt(at);
    return item.isValid() ? child(item.row()) : nullptr;
}

QAccessibleInterface* ResourceListAccessible::focusChild() const {
    const QModelIndex current = view()->currentIndex();
    if (!view()->hasFocus() || !current.isValid())
        return nullptr;
    return child(current.row());
}
