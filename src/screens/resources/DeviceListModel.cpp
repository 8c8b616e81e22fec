#include "DeviceListModel.h"

#include "AppLocalizer.h"
#include "DateDisplay.h"
#include "FoldBlock.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"

#include <QHash>

namespace {
// Ends each folded text in the search index; a query holding it falls back to field by field.
constexpr char deviceTextSeparator = '\n';
// How many devices ahead the index build fetches texts.
constexpr size_t prefetchDistance = 8;

// The only reader of a device's name, UDID and key code for the index: each folded and ended,
// before the package name. The UDID and the key code normally lie in the record itself; the name
// of a device further on is fetched into the cache meanwhile, since names lie anywhere in memory
// and the fold would wait for each of them.
void appendDeviceTexts(FoldBlock& block, const DeviceRecord& device, const DeviceRecord* ahead) {
    if (ahead)
        __builtin_prefetch(ahead->deviceName.constData());
    block.append(device.deviceName);
    block.append(deviceTextSeparator);
    block.append(device.uuid);
    block.append(deviceTextSeparator);
    block.append(device.keyCode);
    block.append(deviceTextSeparator);
}

// Room for one device's texts in the index, judged from the first devices with a quarter to
// spare, so that the block seldom grows (and is copied) while it is written.
qsizetype expectedBytesPerDevice(const QList<DeviceRecord>& devices) {
    const qsizetype sample = qMin<qsizetype>(devices.size(), 64);
    qsizetype units = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        const DeviceRecord& device = devices.at(i);
        units += device.deviceName.size() + device.uuid.size() + device.keyCode.size() +
                 device.packageName.size() + 4;
    }
    return sample == 0 ? 0 : units * 5 / 4 / sample + 8;
}

} // namespace

DeviceListModel::DeviceListModel(QObject* parent)
    : ResourceListModel(parent) {}

void DeviceListModel::setDevices(const QList<DeviceRecord>& devices) {
    const quint64 generation = ++m_generation;
    const Filters filters = currentFilters();
    if (!ListIndexing::inBackground(devices.size())) {
        setIndexing(false);
        adopt(build(devices, filters));
        return;
    }
    // The worker also runs the first pass, under the filters of now: the GUI thread only swaps.
    setIndexing(true);
    ListIndexing::run<Built>(
        this, [devices, filters] { return build(devices, filters); },
        [this, generation](Built built) {
            if (generation == m_generation) {
                setIndexing(false);
                adopt(std::move(built));
            } else {
                ListIndexing::release(std::move(built));
            }
        });
}

DeviceListModel::Built DeviceListModel::build(QList<DeviceRecord> devices, Filters filters) {
    Built built;
    built.index = buildIndex(std::move(devices));
    built.positions = positionsOf(built.index, filters, nullptr);
    built.rows = rowsAt(built.index, built.positions);
    built.filters = std::move(filters);
    built.now = ListClock::nowMSecs();
    return built;
}

DeviceListModel::Index DeviceListModel::buildIndex(QList<DeviceRecord> devices) {
    Index index;
    index.order = DeviceListRules::newestFirstOrder(devices);
    const size_t count = size_t(devices.size());
    const int* const order = index.order.constData();
    const DeviceRecord* const records = devices.constData();
    // The index is written once, in newest-first order, where it stays. That is not the order
    // the records lie in memory, so the record two steps of the prefetch distance ahead, and the
    // name of the one a step ahead, are fetched into the cache meanwhile.
    FoldBlock block(qsizetype(count) * expectedBytesPerDevice(devices));
    index.offsets.resize(count + 1);
    index.locked.resize(count);
    index.packageNumber.resize(count);
    // Devices share their package's name: each name is folded once.
    QHash<QString, int> packageNumbers;
    std::vector<QByteArray> foldedPackages;
    for (size_t position = 0; position < count; ++position) {
        if (position + 2 * prefetchDistance < count)
            __builtin_prefetch(&records[order[position + 2 * prefetchDistance]]);
        const DeviceRecord* const ahead = position + prefetchDistance < count
                                              ? &records[order[position + prefetchDistance]]
                                              : nullptr;
        const DeviceRecord& device = records[order[position]];
        index.offsets[position] = block.size();
        appendDeviceTexts(block, device, ahead);
        int number = 0;
        const auto known = packageNumbers.constFind(device.packageName.text());
        if (known != packageNumbers.cend()) {
            number = *known;
        } else {
            number = int(index.packageNames.size());
            packageNumbers.insert(device.packageName.text(), number);
            index.packageNames.push_back(device.packageName.text());
            foldedPackages.push_back(SearchFold::foldToUtf8(device.packageName.text()));
        }
        block.appendFolded(foldedPackages[size_t(number)]);
        block.append(deviceTextSeparator);
        index.locked[position] = device.isLocked;
        index.packageNumber[position] = number;
    }
    index.offsets[count] = block.size();
    index.text = block.take();
    index.devices = std::move(devices);
    return index;
}

void DeviceListModel::adopt(Built built) {
    beginItemsChange();
    std::swap(m_index, built.index);
    if (built.filters == currentFilters()) {
        m_shownPositions = std::move(built.positions);
        setShownRows(std::move(built.rows), built.now);
    } else {
        // The filters changed while the worker ran.
        refilter(false);
    }
    // `built` now holds the previous list.
    if (ListIndexing::inBackground(built.index.devices.size()))
        ListIndexing::release(std::move(built));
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
    m_search = searchText;
    m_foldedQuery = folded;
    m_status = status;
    if (selectedPackageID != m_packageID) {
        m_packageID = selectedPackageID;
        m_packageName = DeviceListRules::selectedPackageName(m_packages, m_packageID);
    }
    refilter(narrows);
}

DeviceListModel::Filters DeviceListModel::currentFilters() const {
    return {m_search, m_status, m_packageID, m_packageName};
}

std::vector<int> DeviceListModel::positionsOf(const Index& index, const Filters& filters,
                                              const std::vector<int>* previous) {
    const QString folded = SearchFold::fold(filters.search);
    const QByteArray bytes = SearchFold::foldToUtf8(filters.search);
    // Only a text that itself holds a line break can match a query with one; and only UTF-16
    // matches an unpaired surrogate as it always did: such queries are compared text by text.
    const bool byTexts =
        folded.contains(QChar(deviceTextSeparator)) || SearchFold::hasUnpairedSurrogate(folded);
    const auto matchesAt = [&](int position) {
        if (byTexts) {
            const DeviceListRules::FoldedDevice device =
                DeviceListRules::fold(index.devices.at(index.order.at(position)));
            return DeviceListRules::matchesSearch(device, folded);
        }
        const QByteArrayView text =
            QByteArrayView(index.text)
                .sliced(index.offsets[position],
                        index.offsets[position + 1] - index.offsets[position]);
        return SearchFold::contains(text, bytes);
    };
    std::vector<int> positions;
    if (previous) {
        // The same status and package as the pass that showed them.
        positions.reserve(previous->size());
        for (const int position : *previous)
            if (matchesAt(position))
                positions.push_back(position);
        return positions;
    }
    // The rules, asked once per pass for each lock and each package name rather than per device.
    const bool passesByLock[2] = {DeviceListRules::passesStatus(filters.status, false),
                                  DeviceListRules::passesStatus(filters.status, true)};
    std::vector<char> passesByPackage(index.packageNames.size(), 0);
    bool anyPackage = false;
    for (size_t number = 0; number < index.packageNames.size(); ++number) {
        const bool passes = DeviceListRules::passesPackage(filters.packageID, filters.packageName,
                                                           index.packageNames[number]);
        passesByPackage[number] = passes ? 1 : 0;
        anyPackage = anyPackage || passes;
    }
    const auto passesLists = [&](int position) {
        return passesByLock[index.locked[position] ? 1 : 0] &&
               passesByPackage[size_t(index.packageNumber[position])];
    };
    const int count = int(index.order.size());
    if (!anyPackage || (!passesByLock[0] && !passesByLock[1])) {
        // No device can pass: a chosen package that no longer exists, or that no device names.
    } else if (bytes.isEmpty() || byTexts) {
        positions.reserve(count);
        for (int position = 0; position < count; ++position)
            if (passesLists(position) && matchesAt(position))
                positions.push_back(position);
    } else {
        // One pass over the whole index: every hit lies within one device's texts, since the
        // query holds no separator; after a hit the search goes on at the next device.
        qsizetype from = 0;
        int position = 0;
        while (position < count) {
            const qsizetype hit = SearchFold::indexOf(index.text, bytes, from);
            if (hit < 0)
                break;
            while (index.offsets[position + 1] <= hit)
                ++position;
            if (passesLists(position))
                positions.push_back(position);
            from = index.offsets[position + 1];
            ++position;
        }
    }
    return positions;
}

QList<int> DeviceListModel::rowsAt(const Index& index, const std::vector<int>& positions) {
    QList<int> rows;
    rows.reserve(qsizetype(positions.size()));
    for (const int position : positions)
        rows.append(index.order.at(position));
    return rows;
}

void DeviceListModel::refilter(bool mayNarrow) {
    std::vector<int> positions =
        positionsOf(m_index, currentFilters(), mayNarrow ? &m_shownPositions : nullptr);
    QList<int> rows = rowsAt(m_index, positions);
    m_shownPositions = std::move(positions);
    setShownRows(std::move(rows), ListClock::nowMSecs());
}

qint64 DeviceListModel::itemId(int sourceIndex) const {
    return m_index.devices.at(sourceIndex).id;
}

QVariant DeviceListModel::itemData(int sourceIndex, int role) const {
    const DeviceRecord& device = m_index.devices.at(sourceIndex);
    switch (role) {
    case Qt::DisplayRole:
        return device.deviceName.isEmpty() ? AppLocalizer::localized("Device") : device.deviceName;
    case Qt::AccessibleTextRole:
        // The name (never the UDID) and the row's status dot read out as its word.
        return QStringLiteral("%1 \u00B7 %2")
            .arg(device.deviceName.isEmpty() ? AppLocalizer::localized("Device")
                                             : device.deviceName,
                 AppLocalizer::localized(device.isLocked ? "Locked" : "Active"));
    case Qt::AccessibleDescriptionRole:
        // The rest of what the row shows: its package and when it was activated.
        return QStringLiteral("%1 \u00B7 %2")
            .arg(device.packageName.text(), DateDisplay::abbreviated(device.activatedAt));
    case PackageNameRole:
        return device.packageName.text();
    case IsLockedRole:
        return device.isLocked;
    case ActivatedAtRole:
        return device.activatedAt;
    default:
        return {};
    }
}
