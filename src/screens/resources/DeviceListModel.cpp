#include "DeviceListModel.h"

#include "AppLocalizer.h"
#include "DateDisplay.h"
#include "FoldBlock.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {
// Ends each folded text in the search index; a query holding it falls back to field by field.
constexpr char deviceTextSeparator = '\n';
// How many devices ahead the index build fetches package numbers.
constexpr size_t prefetchDistance = 16;
// A grown query is tried on the rows it showed only when they are at most this share of the
// list: their texts lie in list order, not in the order shown, and past that share one pass over
// the whole text is quicker.
constexpr int narrowingShare = 16;

// The only reader of a device's name, UDID and key code for the index: each folded and ended,
// before the package name. All three normally lie in the record itself.
void appendDeviceTexts(FoldBlock& block, const DeviceRecord& device) {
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

// Numbers the package names the devices carry and folds each once into one block. A decoded
// list's names share one table, and are numbered by their index in it; any other name by where
// its text lies: a table of the places met so far says its number and where its folded bytes
// lie, and the text is read only at a place new to the table. Past the table's bound, names are
// numbered by their text. A name may so come under two numbers; the package filter judges each
// number by its name.
class PackageNumbers {
public:
    struct Package {
        int number = 0;
        QByteArrayView folded;
    };

    explicit PackageNumbers(std::vector<QString>& names)
        : m_names(names)
        , m_places(fewestPlaces) {}
    Package find(const QString& name) {
        for (size_t slot = slotOf(name.constData()); m_places[slot].text;
             slot = (slot + 1) & (m_places.size() - 1)) {
            const Place& place = m_places[slot];
            if (place.text == name.constData() && place.size == name.size())
                return {place.number, foldedOf(place.number)};
        }
        return firstMet(name);
    }
    // The devices of one decoded list share one table of names: a name of the first table met is
    // numbered by its place in it, through an array as long as the table, without reading the
    // text but the first time, when it takes a number of its own.
    Package find(const SharedText& name) {
        const SharedTextTable* const table = name.table();
        if (table && !m_table) {
            m_table = table;
            m_byIndex.assign(size_t(table->size()), -1);
            m_names.reserve(m_names.size() + size_t(table->size()));
            m_foldedStart.reserve(m_foldedStart.size() + size_t(table->size()));
        }
        if (!table || table != m_table)
            return find(name.text());
        int& number = m_byIndex[name.index()];
        if (number < 0)
            number = added(name.text());
        return {number, foldedOf(number)};
    }
    // Fetches into the cache where `name` of the first table will be looked up.
    void prefetch(const SharedText& name) const {
        if (name.table() && name.table() == m_table)
            __builtin_prefetch(&m_byIndex[name.index()]);
    }

private:
    // Within one build every name lives on, so a place with its length is always the same text.
    // (A name of more than 2^31 characters is never met: a list answer is far shorter.)
    struct Place {
        const QChar* text = nullptr;
        int size = 0;
        int number = 0;
    };
    // The table, a power of two in size, doubles while it is at most half full, up to a bound.
    static constexpr size_t fewestPlaces = 1024;
    static constexpr size_t mostPlaces = size_t(1) << 16;

    size_t slotOf(const QChar* text) const {
        return size_t((quintptr(text) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (m_places.size() - 1);
    }
    QByteArrayView foldedOf(int number) const {
        const qsizetype from = m_foldedStart[size_t(number)];
        return QByteArrayView(m_folded).sliced(from, m_foldedStart[size_t(number) + 1] - from);
    }
    Package firstMet(const QString& name) {
        if (2 * (m_placeCount + 1) > m_places.size() && m_places.size() < mostPlaces)
            rehash(m_places.size() * 2);
        int number = 0;
        if (2 * (m_placeCount + 1) <= m_places.size()) {
            number = added(name);
            insert({name.constData(), int(name.size()), number});
        } else {
            const auto known = m_byName.constFind(name);
            number = known != m_byName.cend() ? *known : *m_byName.insert(name, added(name));
        }
        return {number, foldedOf(number)};
    }
    int added(const QString& name) {
        m_names.push_back(name);
        m_folded.chop(FoldBlock::paddedReadable);
        SearchFold::appendFolded(m_folded, name);
        m_foldedStart.push_back(m_folded.size());
        m_folded.append(FoldBlock::paddedReadable, '\0');
        return int(m_names.size() - 1);
    }
    void insert(const Place& place) {
        size_t slot = slotOf(place.text);
        while (m_places[slot].text)
            slot = (slot + 1) & (m_places.size() - 1);
        m_places[slot] = place;
        ++m_placeCount;
    }
    void rehash(size_t size) {
        std::vector<Place> old(size);
        old.swap(m_places);
        m_placeCount = 0;
        for (const Place& place : old)
            if (place.text)
                insert(place);
    }

    std::vector<QString>& m_names;
    const SharedTextTable* m_table = nullptr;
    std::vector<int> m_byIndex;
    std::vector<Place> m_places;
    size_t m_placeCount = 0;
    QHash<QString, int> m_byName;
    // Name n's folded bytes lie in `m_folded` from m_foldedStart[n] to m_foldedStart[n + 1]; the
    // last is followed by padding, so that a short name is copied with fixed-size moves.
    QByteArray m_folded;
    std::vector<qsizetype> m_foldedStart{0};
};

// One bit per device, by index into the list.
class DeviceSet {
public:
    explicit DeviceSet(size_t count)
        : m_words((count + 63) / 64, 0) {}
    void insert(int device) { m_words[size_t(device) / 64] |= quint64(1) << (device % 64); }
    bool contains(int device) const {
        return (m_words[size_t(device) / 64] >> (device % 64) & 1) != 0;
    }

private:
    std::vector<quint64> m_words;
};

// The devices whose folded texts hold `bytes`, a query with no separator: one pass over the whole
// text, since every hit lies within one device's texts; after a hit the search goes on at the
// next device.
DeviceSet devicesHolding(QByteArrayView text, const std::vector<qsizetype>& offsets,
                         QByteArrayView bytes) {
    const size_t count = offsets.size() - 1;
    DeviceSet holding(count);
    qsizetype from = 0;
    size_t device = 0;
    qsizetype hit = 0;
    while (device < count && (hit = SearchFold::indexOf(text, bytes, from)) >= 0) {
        // Hits only move forward: a few steps to a near device, a binary search to a far one.
        for (int steps = 0; offsets[device + 1] <= hit; ++steps) {
            if (steps == 8) {
                device = size_t(std::upper_bound(offsets.cbegin() + qsizetype(device) + 1,
                                                 offsets.cend(), hit) -
                                offsets.cbegin()) -
                         1;
                break;
            }
            ++device;
        }
        holding.insert(int(device));
        from = offsets[device + 1];
        ++device;
    }
    return holding;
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
    const size_t count = size_t(devices.size());
    const DeviceRecord* const records = devices.constData();
    // The index is written once, in list order, where it stays: the records are read as they lie
    // in memory, and only the package numbers, which lie anywhere, are fetched ahead. The
    // newest-first order is applied to the rows a search finds, not to the text.
    FoldBlock block(qsizetype(count) * expectedBytesPerDevice(devices));
    index.offsets.resize(count + 1);
    index.locked.resize(count);
    index.packageNumber.resize(count);
    std::vector<qint64> instants(count);
    PackageNumbers packages(index.packageNames);
    for (size_t i = 0; i < count; ++i) {
        const DeviceRecord& device = records[i];
        index.offsets[i] = block.size();
        const DeviceRecord* const ahead =
            i + prefetchDistance < count ? &records[i + prefetchDistance] : nullptr;
        appendDeviceTexts(block, device);
        if (ahead)
            packages.prefetch(ahead->packageName);
        const PackageNumbers::Package package = packages.find(device.packageName);
        block.appendFoldedPadded(package.folded);
        block.append(deviceTextSeparator);
        index.locked[i] = device.isLocked;
        index.packageNumber[i] = package.number;
        instants[i] = device.activatedAt.toMSecsSinceEpoch();
    }
    index.offsets[count] = block.size();
    index.text = block.take();
    index.order = DeviceListRules::newestFirstOrder(std::move(instants));
    index.devices = std::move(devices);
    return index;
}

void DeviceListModel::adopt(Built built) {
    beginItemsChange();
    // `built` takes what it replaces, the previous positions and rows too: a million of each is
    // megabytes, freed with the previous index on a worker.
    std::swap(m_index, built.index);
    std::swap(m_shownPositions, built.positions);
    QList<int> rows = std::exchange(built.rows, shownRows());
    if (built.filters == currentFilters()) {
        setShownRows(std::move(rows), built.now);
    } else {
        // The filters changed while the worker ran.
        refilter(false);
    }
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
    const int* const order = index.order.constData();
    const int count = int(index.order.size());
    const auto matches = [&](int device) {
        if (byTexts)
            return DeviceListRules::matchesSearch(DeviceListRules::fold(index.devices.at(device)),
                                                  folded);
        const qsizetype from = index.offsets[size_t(device)];
        return SearchFold::contains(
            QByteArrayView(index.text).sliced(from, index.offsets[size_t(device) + 1] - from),
            bytes);
    };
    const auto holding = [&] { return devicesHolding(index.text, index.offsets, bytes); };
    std::vector<int> positions;
    if (previous) {
        // The same status and package as the pass that showed them.
        positions.reserve(previous->size());
        if (bytes.isEmpty() || byTexts || previous->size() <= size_t(count / narrowingShare)) {
            for (const int position : *previous)
                if (matches(order[position]))
                    positions.push_back(position);
        } else {
            const DeviceSet found = holding();
            for (const int position : *previous)
                if (found.contains(order[position]))
                    positions.push_back(position);
        }
        return positions;
    }
    // The rules, asked once per pass for each lock and each package name rather than per device.
    const bool passesByLock[2] = {DeviceListRules::passesStatus(filters.status, false),
                                  DeviceListRules::passesStatus(filters.status, true)};
    std::vector<char> passesByPackage(index.packageNames.size(), 0);
    bool anyPackage = false;
    bool everyPackage = true;
    for (size_t number = 0; number < index.packageNames.size(); ++number) {
        const bool passes = DeviceListRules::passesPackage(filters.packageID, filters.packageName,
                                                           index.packageNames[number]);
        passesByPackage[number] = passes ? 1 : 0;
        anyPackage = anyPackage || passes;
        everyPackage = everyPackage && passes;
    }
    const auto passesLists = [&](int device) {
        return passesByLock[index.locked[size_t(device)] ? 1 : 0] &&
               passesByPackage[size_t(index.packageNumber[size_t(device)])];
    };
    if (!anyPackage || (!passesByLock[0] && !passesByLock[1])) {
        // No device can pass: a chosen package that no longer exists, or that no device names.
    } else if (bytes.isEmpty() && everyPackage && passesByLock[0] && passesByLock[1]) {
        // Every device, as a new list first shows.
        positions.resize(size_t(count));
        std::iota(positions.begin(), positions.end(), 0);
    } else if (bytes.isEmpty() || byTexts) {
        positions.reserve(size_t(count));
        for (int position = 0; position < count; ++position)
            if (passesLists(order[position]) && matches(order[position]))
                positions.push_back(position);
    } else {
        const DeviceSet found = holding();
        for (int position = 0; position < count; ++position) {
            const int device = order[position];
            if (found.contains(device) && passesLists(device))
                positions.push_back(position);
        }
    }
    return positions;
}

QList<int> DeviceListModel::rowsAt(const Index& index, const std::vector<int>& positions) {
    // Positions only rise: as many as there are devices are all of them, and the rows are the
    // order itself, shared.
    if (positions.size() == size_t(index.order.size()))
        return index.order;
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
        return device.deviceName.isEmpty() ? AppLocalizer::localized("Device")
                                           : device.deviceName.toString();
    case Qt::AccessibleTextRole:
        // The name (never the UDID) and the row's status dot read out as its word.
        return QStringLiteral("%1 \u00B7 %2")
            .arg(device.deviceName.isEmpty() ? AppLocalizer::localized("Device")
                                             : device.deviceName.toString(),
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
