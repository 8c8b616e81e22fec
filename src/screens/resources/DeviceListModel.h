#pragma once

#include "AdminPackage.h"
#include "DeviceListRules.h"
#include "DeviceRecord.h"
#include "ResourceListModel.h"

#include <QList>
#include <vector>

// The devices list: its own copy of the store's devices and, worked out once per change of the
// devices, their newest-first order and one search index: the four searched texts of every
// device, folded, in that order, in one block of text. A keystroke searches the block at once
// (or, when the query grew, only the rows it showed) and keeps the rows that also pass the
// status and package filters. The UDID and the key code are searched but never handed out
// through a role.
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

    const QList<DeviceRecord>& devices() const { return m_devices; }
    const DeviceRecord& deviceAt(int row) const { return m_devices.at(sourceIndex(row)); }
    const QList<int>& newestFirst() const { return m_order; }

protected:
    qint64 itemId(int sourceIndex) const override;
    QVariant itemData(int sourceIndex, int role) const override;

private:
    // Everything worked out once per list: built from plain values, on a worker for long lists.
    struct Index {
        QList<DeviceRecord> devices;
        QList<int> order;
        QByteArray text;
        std::vector<qsizetype> offsets;
        std::vector<char> locked;
        std::vector<int> packageNumber;
        std::vector<QString> packageNames;
    };
    static Index buildIndex(QList<DeviceRecord> devices);
    // Swaps the index in and filters the new list.
    void adopt(Index index);

    // Narrows the last result when only the search grew, else searches every device.
    void refilter(bool mayNarrow);
    // Whether the device at `position` of the newest-first order passes status and package.
    bool passesLists(int position) const;
    bool matchesAt(int position) const;

    QList<DeviceRecord> m_devices;
    QList<int> m_order;
    // By position in the newest-first order: where the device's folded texts start in m_text
    // (one more entry marks the end), its lock and the number of its package name. The texts are
    // SearchFold's UTF-8.
    QByteArray m_text;
    std::vector<qsizetype> m_offsets;
    std::vector<char> m_locked;
    std::vector<int> m_packageNumber;
    // The package names the devices carry, by number.
    std::vector<QString> m_packageNames;
    QList<AdminPackage> m_packages;

    QString m_foldedQuery;
    QByteArray m_queryBytes;
    // Whether the query is compared with each of a device's texts rather than the index.
    bool m_queryByTexts = false;
    StatusFilter m_status = StatusFilter::all;
    qint64 m_packageID = 0;
    std::optional<QString> m_packageName;
    // The positions shown now, for narrowing.
    std::vector<int> m_shownPositions;
    // The last pass's answers of the status and package rules, by lock and by package number.
    bool m_passesByLock[2] = {true, true};
    std::vector<char> m_passesByPackage;
    // Counts the lists handed in; an index built for an older one is dropped.
    quint64 m_generation = 0;
};
