/*
 * Answers an assistive tool's questions about one row by asking the view and its model at the
 * moment of the call; no text, geometry or selection is stored here. Whatever reads the row or
 * acts on it checks isValid() first, and gives an empty result, an invalid state or no action once
 * the view, its model or the row is gone. Actions go back to the view through openRow() and
 * makeCurrent().
 */
#include "ResourceRowAccessible.h"

#include "ResourceListView.h"

#include <QItemSelectionModel>
#include <QWindow>

ResourceRowAccessible::ResourceRowAccessible(ResourceListView* view, const QModelIndex& index)
    : m_view(view)
    , m_index(index) {}

bool ResourceRowAccessible::isValid() const {
    // The QPointer turns null when the view is destroyed. The last test refuses a row whose model
    // the view has since exchanged for another.
    return m_view && m_view->model() && m_index.isValid() && m_index.model() == m_view->model();
}

QObject* ResourceRowAccessible::object() const {
    return nullptr;
}

QWindow* ResourceRowAccessible::window() const {
    // windowHandle() is null until the top-level widget has a native window, so callers can get
    // null from a living view too.
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ResourceRowAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QAccessibleInterface* ResourceRowAccessible::child(int) const {
    return nullptr;
}

int ResourceRowAccessible::childCount() const {
    return 0;
}

int ResourceRowAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* ResourceRowAccessible::childAt(int, int) const {
    return nullptr;
}

QString ResourceRowAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name: {
        // Models whose title is no secret may leave the accessible text to the display text.
        const QString name = m_index.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description:
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

void ResourceRowAccessible::setText(QAccessible::Text, const QString&) {}

QRect ResourceRowAccessible::rect() const {
    if (!isValid())
        return {};
    // visualRect() is in viewport coordinates, so the viewport, not the view, maps it to the
    // screen; a frame or header would shift the result otherwise.
    const QRect shown = m_view->visualRect(m_index);
    return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::Role ResourceRowAccessible::role() const {
    return QAccessible::ListItem;
}

QAccessible::State ResourceRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // A row scrolled out of sight lies outside the viewport, and a null rectangle intersects
    // nothing, so both count as invisible.
    if (!m_view->isVisible() || !m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
        state.invisible = true;
    state.selectable = true;
    state.focusable = true;
    if (const QItemSelectionModel* selections = m_view->selectionModel()) {
        state.selected = selections->isSelected(m_index);
        // Focus follows the current index, which may differ from the selected rows.
        state.focused = selections->currentIndex() == m_index;
    }
    return state;
}

void* ResourceRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast moves the pointer to the second base class; a plain "this" turned into void* would
    // point at the wrong one.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ResourceRowAccessible::actionNames() const {
    if (!isValid())
        return {};
    // Press first: it is what a screen reader's activate command runs.
    return {pressAction(), setFocusAction()};
}

void ResourceRowAccessible::doAction(const QString& actionName) {
    if (!isValid())
        return;
    if (actionName == pressAction())
        m_view->openRow(m_index);
    else if (actionName == setFocusAction())
        m_view->makeCurrent(m_index);
}

QStringList ResourceRowAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction())
        return {QStringLiteral("Return")};
    return {};
}
