/*
 * Maps shown rows to item indices and wraps every change of them in one model reset.
 * beginItemsChange() may open the reset early, and setShownRows() closes it.
 */
#include "ResourceListModel.h"

int ResourceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ResourceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // The old indices may not fit the new copy of the items, so nothing is looked up mid-change.
    if (m_changing)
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
    if (m_changing)
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (itemId(m_rows.at(row)) == id)
            return row;
    }
    return -1;
}

qint64 ResourceListModel::lastShownId() const {
    return m_rows.isEmpty() || m_changing ? -1 : itemId(m_rows.last());
}

void ResourceListModel::beginItemsChange() {
    if (m_changing)
        return;
    beginResetModel();
    // Raised after the reset begins, because views still read ids while it is being announced.
    m_changing = true;
}

void ResourceListModel::setShownRows(QList<int> rows, qint64 nowMSecs) {
    if (!m_changing)
        beginResetModel();
    // Lowered before endResetModel(), whose listeners call rowOfId().
    m_changing = false;
    m_rows = std::move(rows);
    m_now = nowMSecs;
    endResetModel();
}
