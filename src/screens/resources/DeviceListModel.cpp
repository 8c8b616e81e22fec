#include "DeviceListModel.h"

#include "AppLocalizer.h"
#include "ListClock.h"
#include "SearchFold.h"
#include "WorkspaceFilter.h"

DeviceListModel::DeviceListModel(QObject* parent)
    : ResourceListModel(parent)
    , m_status(WorkspaceFilter::allValue()) {}

void DeviceListModel::setDevices(const QList<DeviceRecord>& devices) {
    beginItemsChange();
    m_devices = devices;
    m_order = DeviceListRules::newestFirstOrder(m_devices);
    m_folded.clear();
    m_folded.reserve(m_devices.size());
    for (const DeviceRecord& device : m_devices)
        m_folded.append(DeviceListRules::fold(device));
    refilter(false);
}

void DeviceListModel::setPackages(const QList<AdminPackage>& packages) {
    m_packages = packages;
    const std::optional<QString> name =
        DeviceListRules::selectedPackageName(m_packages, m_packageID);
    if (m_packageID != 0 && name != m_packageName) {
        m_packageName = name;
        refilter(false);
    }
}

void DeviceListModel::setFilter(const QString& searchText, const QString& status,
                                qint64 selectedPackageID) {
    const QString folded = SearchFold::fold(searchText);
    const bool sameLists = status == m_status && selectedPackageID == m_packageID;
    const bool narrows = sameLists && folded.contains(m_foldedQuery);
    if (sameLists && folded == m_foldedQuery)
        return;
    m_foldedQuery = folded;
    m_status = status;
    if (selectedPackageID != m_packageID) {
        m_packageID = selectedPackageID;
        m_packageName = DeviceListRules::selectedPackageName(m_packages, m_packageID);
    }
    refilter(narrows);
}

void DeviceListModel::refilter(bool mayNarrow) {
    const QList<int>& candidates = mayNarrow ? shownRows() : m_order;
    QList<int> rows;
    rows.reserve(candidates.size());
    const bool allStatuses = m_status == WorkspaceFilter::allValue();
    for (const int index : candidates) {
        const DeviceRecord& device = m_devices.at(index);
        if (!allStatuses && !DeviceListRules::passesStatus(m_status, device.isLocked))
            continue;
        if (!DeviceListRules::passesPackage(m_packageID, m_packageName, device.packageName))
            continue;
        if (!DeviceListRules::matchesSearch(m_folded.at(index), m_foldedQuery))
            continue;
        rows.append(index);
    }
    setShownRows(std::move(rows), ListClock::nowMSecs());
}

qint64 DeviceListModel::itemId(int sourceIndex) const {
    return m_devices.at(sourceIndex).id;
}

QVariant DeviceListModel::itemData(int sourceIndex, int role) const {
    const DeviceRecord& device = m_devices.at(sourceIndex);
    switch (role) {
    case Qt::DisplayRole:
        return device.deviceName.isEmpty() ? AppLocalizer::localized("Device") : device.deviceName;
    case PackageNameRole:
        return device.packageName;
    case IsLockedRole:
        return device.isLocked;
    case ActivatedAtRole:
        return device.activatedAt;
    default:
        return {};
    }
}
