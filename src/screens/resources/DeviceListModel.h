#pragma once

#include "AdminPackage.h"
#include "DeviceListRules.h"
#include "DeviceRecord.h"
#include "ResourceListModel.h"

#include <QList>

// The devices list: its own copy of the store's devices, their newest-first order and their
// folded search texts (both worked out once per change of the devices), and the rows that pass
// the search, status and package filters, in that order. The UDID and the key code are searched
// but never handed out through a role.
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
    // The search text as typed, the status filter's value and the chosen package's id (0: all).
    void setFilter(const QString& searchText, const QString& status, qint64 selectedPackageID);

    const QList<DeviceRecord>& devices() const { return m_devices; }
    const DeviceRecord& deviceAt(int row) const { return m_devices.at(sourceIndex(row)); }
    const QList<int>& newestFirst() const { return m_order; }

protected:
    qint64 itemId(int sourceIndex) const override;
    QVariant itemData(int sourceIndex, int role) const override;

private:
    // Narrows the last result when only the search grew, else scans every device.
    void refilter(bool mayNarrow);

    QList<DeviceRecord> m_devices;
    QList<int> m_order;
    QList<DeviceListRules::FoldedDevice> m_folded;
    QList<AdminPackage> m_packages;

    QString m_foldedQuery;
    QString m_status;
    qint64 m_packageID = 0;
    std::optional<QString> m_packageName;
};
