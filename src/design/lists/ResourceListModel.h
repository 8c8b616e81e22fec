#pragma once

#include <QAbstractListModel>
#include <QList>

// The base of the list screens' models. A subclass holds its own (implicitly shared) copy of
// the store's list and the rows' search text, folded once per data change; this base keeps which
// items are shown, in order, as indices into that copy, and the "now" of the last filter pass.
//
// Item roles carry no secret: DisplayRole is what keyboard search may read, and subclasses leave
// it empty where the row's title is a secret. Items are selectable and enabled, never dragged.
class ResourceListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The per-item itemData() below is the subclasses' hook; Qt's own stays visible.
    using QAbstractListModel::itemData;

    enum Role {
        IdRole = Qt::UserRole + 1, // the item's id (qint64)
        FirstItemRole              // subclasses number their own roles from here
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Index into the subclass's copy of the item shown at `row`.
    int sourceIndex(int row) const { return m_rows.at(row); }
    const QList<int>& shownRows() const { return m_rows; }
    // The shown row of the item with this id; -1 when it is not shown.
    int rowOfId(qint64 id) const;
    qint64 idAt(int row) const { return itemId(m_rows.at(row)); }
    // The instant (ms since the epoch) of the last filter pass; rows paint their status from it.
    qint64 nowMSecs() const { return m_now; }
    // The id of the last shown item, whose row draws no divider; -1 when none is shown.
    qint64 lastShownId() const;
    // A new list is being indexed on a worker; until it is swapped in, the rows are the old list's.
    bool isIndexing() const { return m_indexing; }

protected:
    virtual qint64 itemId(int sourceIndex) const = 0;
    // What a row shows for `role` (any role but IdRole).
    virtual QVariant itemData(int sourceIndex, int role) const = 0;

    // Call before replacing the copy of the items, then swap the copy and finish with
    // setShownRows(): until then views still read the old rows (the list view asks for the top
    // row's id when a reset begins).
    void beginItemsChange();
    // Replaces the shown rows and the snapshot of now. Views are told with a model reset (cheap
    // with uniform item sizes; the list view keeps its top row across it).
    void setShownRows(QList<int> rows, qint64 nowMSecs);
    // Set before a list's index is built on a worker, cleared before it is swapped in (or when a
    // newer list replaces it), so that views reading the rows after the reset see it cleared.
    void setIndexing(bool indexing) { m_indexing = indexing; }

private:
    QList<int> m_rows;
    bool m_changing = false;
    bool m_indexing = false;
    qint64 m_now = 0;
};
