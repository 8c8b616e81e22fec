#include "DeviceListModel.h"

#include "AppLocalizer.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"

#include <QHash>

namespace {
// Ends each folded text in the search index; a query holding it falls back to field by field.
constexpr char separator = '\n';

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
    QHash<QString, int> packageNumbers;
    std::vector<QByteArray> foldedPackages;
    for (const int at : index.order) {
        const DeviceRecord& device = devices.at(at);
        int number = 0;
        const auto known = packageNumbers.constFind(device.packageName);
        if (known != packageNumbers.cend()) {
            number = *known;
        } else {
            number = int(index.packageNames.size());
            packageNumbers.insert(device.packageName, number);
            index.packageNames.push_back(device.packageName);
            foldedPackages.push_back(SearchFold::foldToUtf8(device.packageName));
        }
        for (const QString* text : {&device.deviceName, &device.uuid, &device.keyCode}) {
            SearchFold::appendFolded(index.text, *text);
            index.text += separator;
        }
        index.text += foldedPackages[number];
        index.text += separator;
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
    std::swap(m_packageNames, index.packageNames);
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
    m_queryBytes = SearchFold::foldToUtf8(searchText);
    // Only a text that itself holds a line break can match a query with one; and only UTF-16
    // matches an unpaired surrogate as it always did.
    m_queryByTexts = folded.contains(QChar(separator)) || SearchFold::hasUnpairedSurrogate(folded);
    m_status = status;
    if (selectedPackageID != m_packageID) {
        m_packageID = selectedPackageID;
        m_packageName = DeviceListRules::selectedPackageName(m_packages, m_packageID);
    }
    refilter(narrows);
}

bool DeviceListModel::passesLists(int position) const {
    return m_passesByLock[m_locked[position] ? 1 : 0] &&
           m_passesByPackage[size_t(m_packageNumber[position])];
}

bool DeviceListModel::matchesAt(int position) const {
    if (m_queryByTexts) {
        const DeviceListRules::FoldedDevice folded =
            DeviceListRules::fold(m_devices.at(m_order.at(position)));
        return DeviceListRules::matchesSearch(folded, m_foldedQuery);
    }
    const QByteArrayView text = QByteArrayView(m_text).sliced(
        m_offsets[position], m_offsets[position + 1] - m_offsets[position]);
    return SearchFold::contains(text, m_queryBytes);
}

void DeviceListModel::refilter(bool mayNarrow) {
    std::vector<int> positions;
    // The rules, asked once per pass for each lock and each package name rather than per device.
    m_passesByLock[0] = DeviceListRules::passesStatus(m_status, false);
    m_passesByLock[1] = DeviceListRules::passesStatus(m_status, true);
    m_passesByPackage.assign(m_packageNames.size(), 0);
    bool anyPackage = false;
    for (size_t number = 0; number < m_packageNames.size(); ++number) {
        const bool passes =
            DeviceListRules::passesPackage(m_packageID, m_packageName, m_packageNames[number]);
        m_passesByPackage[number] = passes ? 1 : 0;
        anyPackage = anyPackage || passes;
    }
    if (!anyPackage || (!m_passesByLock[0] && !m_passesByLock[1])) {
        // No device can pass: a chosen package that no longer exists, or that no device names.
    } else if (mayNarrow) {
        positions.reserve(m_shownPositions.size());
        for (const int position : m_shownPositions)
            if (matchesAt(position))
                positions.push_back(position);
    } else if (m_queryBytes.isEmpty() || m_queryByTexts) {
        positions.reserve(m_order.size());
        for (int position = 0; position < int(m_order.size()); ++position)
            if (passesLists(position) && matchesAt(position))
                positions.push_back(position);
    } else {
        // One pass over the whole index: every hit lies within one device's texts, since the
        // query holds no separator; after a hit the search goes on at the next device.
        qsizetype from = 0;
        int position = 0;
        const int count = int(m_order.size());
        while (position < count) {
            const qsizetype hit = SearchFold::indexOf(m_text, m_queryBytes, from);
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
