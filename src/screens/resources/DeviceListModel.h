#pragma once

#include "AdminPackage.h"
#include "DeviceListRules.h"
#include "DeviceRecord.h"
#include "ResourceListModel.h"

#include <QList>
#include <vector>

// The devices list: its own copy of the store's devices and, worked out once per change of the
// devices, their newest-first order and one search index: the four searched texts of every
// device, folded, in list order, in one block of text. A keystroke searches the block at once
// (or, when the query grew and few rows showed, only those rows) and keeps, newest first, the
// rows that also pass the status and package filters. The UDID and the key code are searched but
// never handed out through a role.
class DeviceListModel : public ResourceListModel {
    Q_OBJECT

public:
    enum Role {
        PackageNameRole = FirstItemRole, // QString
        IsLockedRole,                    // bool
        ActivatedAtRole,                 // QDateTime
    };

    explicit DeviceListModel(QObject* parent = nullptr);

    void setDevices(const QList<DeviceRecord>& devices);
    void setPackages(const QList<AdminPackage>& packages);
    // The search text as typed, the status filter's choice and the chosen package's id (0: all).
    void setFilter(const QString& searchText, StatusFilter status, qint64 selectedPackageID);

    const QList<DeviceRecord>& devices() const { return m_index.devices; }
    const DeviceRecord& deviceAt(int row) const { return m_index.devices.at(sourceIndex(row)); }
    const QList<int>& newestFirst() const { return m_index.order; }

protected:
    qint64 itemId(int sourceIndex) const override;
    QVariant itemData(int sourceIndex, int role) const override;

private:
    // Everything worked out once per list: built from plain values, on a worker for long lists.
    struct Index {
        QList<DeviceRecord> devices;
        // The newest-first order: the index into `devices` of each position.
        QList<int> order;
        // By index into `devices`: where the device's folded texts (SearchFold's UTF-8) start in
        // `text` (one more entry marks the end), its lock and the number of its package name.
        QByteArray text;
        std::vector<qsizetype> offsets;
        std::vector<char> locked;
        std::vector<int> packageNumber;
        // The package names the devices carry, by number; the same name may have two numbers.
        std::vector<QString> packageNames;
    };
    // The filters of one pass: the search as typed, the status, the chosen package and its name.
    struct Filters {
        QString search;
        StatusFilter status = StatusFilter::all;
        qint64 packageID = 0;
        std::optional<QString> packageName;
        bool operator==(const Filters&) const = default;
    };
    // A new list's index and its first pass, under the filters it was built for.
    struct Built {
        Index index;
        Filters filters;
        qint64 now = 0;
        std::vector<int> positions;
        QList<int> rows;
    };
    static Index buildIndex(QList<DeviceRecord> devices);
    static Built build(QList<DeviceRecord> devices, Filters filters);
    // The positions in the newest-first order of the devices that pass; only among `previous`,
    // shown under the same status and package, when given.
    static std::vector<int> positionsOf(const Index& index, const Filters& filters,
                                        const std::vector<int>* previous);
    Filters currentFilters() const;
    // Swaps the new list in, with its first pass unless the filters changed meanwhile.
    void adopt(Built built);

    // Narrows the last result when only the search grew, else searches every device.
    void refilter(bool mayNarrow);
    // The indices into the list of the devices at `positions` of the newest-first order.
    static QList<int> rowsAt(const Index& index, const std::vector<int>& positions);

    Index m_index;
    QList<AdminPackage> m_packages;

    QString m_search;
    QString m_foldedQuery;
    StatusFilter m_status = StatusFilter::all;
    qint64 m_packageID = 0;
    std::optional<QString> m_packageName;
    // The positions shown now, for narrowing.
    std::vector<int> m_shownPositions;
    // Counts the lists handed in; an index built for an older one is dropped.
    quint64 m_generation = 0;
};
