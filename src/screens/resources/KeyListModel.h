#pragma once

#include "LicenseKey.h"
#include "ResourceListModel.h"
#include "StatusFilter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// The keys list: its own copy of the store's keys, their codes and package names folded once per
// data change, and the three filters. A key is shown when it passes all of them:
// - search (untrimmed; empty passes all): its code or package name contains it, case-insensitive
//   and accent-sensitive;
// - package: 0 passes all, any other id only the keys of that package;
// - status: see KeyStatus::passesStatus, against the now of the filter pass.
//
// No role carries a key's code: rows paint a mask in its place, and keyboard search, tooltips and
// accessibility see none. Search still matches codes.
class KeyListModel : public ResourceListModel {
    Q_OBJECT

public:
    using ResourceListModel::ResourceListModel;

    void setKeys(const QList<LicenseKey>& keys);
    const QList<LicenseKey>& keys() const { return m_index.keys; }

    void setSearch(const QString& search);
    void setStatus(StatusFilter status);
    void setPackageID(qint64 packageID);
    // All three at once, in one filter pass.
    void setFilters(const QString& search, StatusFilter status, qint64 packageID);
    QString search() const { return m_search; }
    StatusFilter status() const { return m_status; }
    qint64 packageID() const { return m_packageID; }

    // Runs the filter again with a new now (a status may have changed with time).
    void refilter();

    const LicenseKey& keyAt(int row) const { return m_index.keys.at(sourceIndex(row)); }

protected:
    qint64 itemId(int sourceIndex) const override { return m_index.keys.at(sourceIndex).id; }
    QVariant itemData(int sourceIndex, int role) const override;

private:
    // Everything worked out once per list: built from plain values, on a worker for long lists.
    struct Index {
        QList<LicenseKey> keys;
        // The fold index: every key's folded code and package name (SearchFold's UTF-8), one
        // after the other in one text, each followed by a separator that no query can match
        // across; key i's text runs from start[i] to start[i + 1].
        QByteArray text;
        std::vector<int> start;
        // Per key, what the status filter reads: locked, and KeyStatus::activeUntil.
        std::vector<unsigned char> locked;
        std::vector<qint64> activeUntil;
        // The keys of each package, in list order: the keys of the package numbered n (by its
        // id in packageNumbers) are byPackage[packageStart[n]] to byPackage[packageStart[n + 1]].
        QHash<qint64, int> packageNumbers;
        std::vector<int> packageStart;
        std::vector<int> byPackage;
    };
    // The filters of one pass.
    struct Filters {
        QString search;
        StatusFilter status = StatusFilter::all;
        qint64 packageID = 0;
        bool operator==(const Filters&) const = default;
    };
    // A new list's index and its first pass, under the filters it was built for.
    struct Built {
        Index index;
        Filters filters;
        qint64 now = 0;
        QList<int> rows;
    };
    // A query folded for both ways of searching.
    struct Query {
        QString folded;
        QByteArray bytes;
        bool unpaired = false;
    };
    static Index buildIndex(QList<LicenseKey> keys);
    static Built build(QList<LicenseKey> keys, Filters filters);
    static Query queryOf(const QString& search);
    // The keys of `index` that pass `filters` at `now`, in list order; only among `previous`
    // when given.
    static QList<int> rowsOf(const Index& index, const Filters& filters, qint64 now,
                             const QList<int>* previous);
    // Swaps the new list in, with its first pass unless the filters changed meanwhile.
    void adopt(Built built);

    void filter(bool mayNarrow);

    Index m_index;
    QString m_search;
    StatusFilter m_status = StatusFilter::all;
    qint64 m_packageID = 0;

    // The last pass, from which a query that extends it can narrow instead of scanning all keys.
    QString m_lastFoldedQuery;
    StatusFilter m_lastStatus = StatusFilter::all;
    qint64 m_lastPackageID = 0;
    bool m_haveLastPass = false;
    // Counts the lists handed in; an index built for an older one is dropped.
    quint64 m_generation = 0;
};
