#include "DeviceListModel.h"

#include "AppLocalizer.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"

namespace {
// Ends each folded text in the search index; a query holding it falls back to field by field.
constexpr QChar deviceTextSeparator = u'\n';

} // namespace

DeviceListModel::DeviceListModel(QObject* parent)
    : ResourceListModel(parent) {}

void DeviceListModel::setDevices(const QList<DeviceRecord>& devices) {
    const quint64 generation = ++m_generation;
    if (!ListIndexing::inBackground(devices.size())) {
        adopt(buildIndex(devices));
        return;
    }
    ListIndexing::run<Index>(
        this, [devices] { return buildIndex(devices); },
        [this, generation](Index index) {
            if (generation == m_generation)
                adopt(std::move(index));
            else
                ListIndexing::release(std::move(index));
        });
}

DeviceListModel::Index DeviceListModel::buildIndex(QList<DeviceRecord> devices) {
    Index index;
    index.order = DeviceListRules::newestFirstOrder(devices);
    index.offsets.assign(1, 0);
    index.offsets.reserve(index.order.size() + 1);
    index.locked.reserve(index.order.size());
    index.packageNumber.reserve(index.order.size());
    qsizetype length = 0;
    for (const DeviceRecord& device : std::as_const(devices))
        length += device.deviceName.size() + device.uuid.size() + device.keyCode.size() +
                  device.packageName.size() + 4;
    index.text.reserve(length + length / 8);
    // Devices share their package's name: each name is folded once.
    std::vector<QString> foldedPackages;
    for (const int at : index.order) {
        const DeviceRecord& device = devices.at(at);
        int number = 0;
        const auto known = index.packageNumbers.constFind(device.packageName);
        if (known != index.packageNumbers.cend()) {
            number = *known;
        } else {
            number = int(index.packageNumbers.size());
            index.packageNumbers.insert(device.packageName, number);
            QString folded;
            SearchFold::appendFolded(folded, device.packageName);
            foldedPackages.push_back(folded);
        }
        for (const QString* text : {&device.deviceName, &device.uuid, &device.keyCode}) {
            SearchFold::appendFolded(index.text, *text);
            index.text += deviceTextSeparator;
        }
        index.text += foldedPackages[number];
        index.text += deviceTextSeparator;
        index.offsets.push_back(index.text.size());
        index.locked.push_back(device.isLocked);
        index.packageNumber.push_back(number);
    }
    index.devices = std::move(devices);
    return index;
}

void DeviceListModel::adopt(Index index) {
    beginItemsChange();
    std::swap(m_devices, index.devices);
    std::swap(m_order, index.order);
    std::swap(m_text, index.text);
    std::swap(m_offsets, index.offsets);
    std::swap(m_locked, index.locked);
    std::swap(m_packageNumber, index.packageNumber);
    std::swap(m_packageNumbers, index.packageNumbers);
    refilter(false);
    // `index` now holds the previous list.
    if (ListIndexing::inBackground(index.devices.size()))
        ListIndexing::release(std::move(index));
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

void DeviceListModel::setFilter(const QString& searchText, StatusFilter status,
                                qint64 selectedPackageID) {
    const QString folded = SearchFold::fold(searchText);
    const bool sameLists = status == m_status && selectedPackageID == m_packageID;
    if (sameLists && folded == m_foldedQuery)
        return;
    const bool narrows = sameLists && folded.contains(m_foldedQuery);
    m_foldedQuery = folded;
    m_status = status;
    if (selectedPackageID != m_packageID) {
        m_packageID = selectedPackageID;
        m_packageName = DeviceListRules::selectedPackageName(m_packages, m_packageID);
    }
    refilter(narrows);
}

bool DeviceListModel::passesLists(int position) const {
    if (m_lockedWanted != Wanted::any &&
        bool(m_locked[position]) != (m_lockedWanted == Wanted::yes))
        return false;
    return m_packageID == 0 || m_packageNumber[position] == m_selectedNumber;
}

bool DeviceListModel::matchesAt(int position, QStringView foldedQuery) const {
    if (foldedQuery.contains(deviceTextSeparator)) {
        // Only a text that itself holds a line break can match: compare field by field.
        const DeviceListRules::FoldedDevice folded =
            DeviceListRules::fold(m_devices.at(m_order.at(position)));
        return DeviceListRules::matchesSearch(folded, foldedQuery);
    }
    const QStringView text =
        QStringView(m_text).mid(m_offsets[position], m_offsets[position + 1] - m_offsets[position]);
    return SearchFold::contains(text, foldedQuery);
}

void DeviceListModel::refilter(bool mayNarrow) {
    std::vector<int> positions;
    const QStringView query(m_foldedQuery);
    // The filters, worked out once per pass rather than per device.
    if (m_status == StatusFilter::all)
        m_lockedWanted = Wanted::any;
    else
        m_lockedWanted = DeviceListRules::passesStatus(m_status, true) ? Wanted::yes : Wanted::no;
    m_selectedNumber = -1;
    if (m_packageName) {
        const auto number = m_packageNumbers.constFind(*m_packageName);
        if (number != m_packageNumbers.cend())
            m_selectedNumber = *number;
    }
    const bool packageGone = m_packageID != 0 && m_selectedNumber < 0;
    if (packageGone) {
        // A chosen package that no longer exists, or that no device names, shows nothing.
    } else if (mayNarrow) {
        positions.reserve(m_shownPositions.size());
        for (const int position : m_shownPositions)
            if (matchesAt(position, query))
                positions.push_back(position);
    } else if (query.isEmpty() || query.contains(deviceTextSeparator)) {
        positions.reserve(m_order.size());
        for (int position = 0; position < int(m_order.size()); ++position)
            if (passesLists(position) && matchesAt(position, query))
                positions.push_back(position);
    } else {
        // One pass over the whole index: every hit lies within one device's texts, since the
        // query holds no separator; after a hit the search goes on at the next device.
        const QStringView text(m_text);
        qsizetype from = 0;
        int position = 0;
        const int count = int(m_order.size());
        while (position < count) {
            const qsizetype hit = text.indexOf(query, from);
            if (hit < 0)
                break;
            while (m_offsets[position + 1] <= hit)
                ++position;
            if (passesLists(position))
                positions.push_back(position);
            from = m_offsets[position + 1];
            ++position;
        }
    }
    QList<int> rows;
    rows.reserve(qsizetype(positions.size()));
    for (const int position : positions)
        rows.append(m_order.at(position));
    m_shownPositions = std::move(positions);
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
    case Qt::AccessibleTextRole:
        // The name (never the UDID) and the row's status dot read out as its word.
        return QStringLiteral("%1 \u00B7 %2")
            .arg(device.deviceName.isEmpty() ? AppLocalizer::localized("Device")
                                             : device.deviceName,
                 AppLocalizer::localized(device.isLocked ? "Locked" : "Active"));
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
