/*
 * Presents a filtered or sorted selection of items as a flat list. m_rows maps each shown row to
 * an item's source index: with rows 4, 0, 7, row 2 reads item 7. Ids, unlike rows, let a view find
 * an item again after a reset.
 */
#include "ResourceListModel.h"

int ResourceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ResourceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int source = m_rows.at(index.row());
    if (role == IdRole)
        return itemId(source);
    return itemData(source, role);
}

Qt::ItemFlags ResourceListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int ResourceListModel::rowOfId(qint64 id) const {
    for (int row = 0; row < m_rows.size(); ++row) {
        if (itemId(m_rows.at(row)) == id)
            return row;
    }
    return -1;
}

qint64 ResourceListModel::lastShownId() const {
    return m_rows.isEmpty() ? -1 : itemId(m_rows.last());
}

void ResourceListModel::changeItems(const std::function<void()>& change) {
    beginResetModel();
    m_changingItems = true;
    change();
    m_changingItems = false;
    endResetModel();
}

void ResourceListModel::setShownRows(QList<int> rows, qint64 nowMSecs) {
    // Inside changeItems() a reset is already open, so the rows are just stored. A second reset
    // here would make views note their position after the items had changed, when old rows may
    // point at other items.
    if (m_changingItems) {
        m_rows = std::move(rows);
        m_now = nowMSecs;
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_now = nowMSecs;
    endResetModel();
}
