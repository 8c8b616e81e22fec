#include "DeviceListRules.h"

#include "SearchFold.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>
#include <vector>

namespace DeviceListRules {

namespace {

// Sorts `keys` by their low `bits` bits (the others are zero), eleven bits a pass.
void sortByDigits(std::vector<quint64>& keys, int bits) {
    constexpr int digitBits = 11;
    constexpr size_t digits = size_t(1) << digitBits;
    std::vector<quint64> sorted(keys.size());
    std::vector<size_t> starts(digits);
    for (int shift = 0; shift < bits; shift += digitBits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const quint64 key : keys)
            ++starts[(key >> shift) & (digits - 1)];
        size_t start = 0;
        for (size_t& bucket : starts)
            start += std::exchange(bucket, start);
        for (const quint64 key : keys)
            sorted[starts[(key >> shift) & (digits - 1)]++] = key;
        keys.swap(sorted);
    }
}

} // namespace

QList<int> newestFirstOrder(const QList<DeviceRecord>& devices) {
    const size_t count = size_t(devices.size());
    QList<int> order;
    if (count == 0)
        return order;
    std::vector<qint64> instants(count);
    for (size_t i = 0; i < count; ++i)
        instants[i] = devices.at(qsizetype(i)).activatedAt.toMSecsSinceEpoch();
    const auto [oldest, newest] = std::minmax_element(instants.cbegin(), instants.cend());
    const quint64 span = quint64(*newest) - quint64(*oldest);
    const int indexBits = std::bit_width(quint64(count - 1));
    const int ageBits = std::bit_width(span);
    order.resize(qsizetype(count));
    if (ageBits + indexBits <= 64) {
        // Each device as one number, its age behind the newest and then its index, sorted by
        // digits: newest first and, among equal instants, in list order.
        std::vector<quint64> keys(count);
        for (size_t i = 0; i < count; ++i)
            keys[i] = (quint64(*newest) - quint64(instants[i])) << indexBits | i;
        sortByDigits(keys, ageBits + indexBits);
        const quint64 indexMask = (quint64(1) << indexBits) - 1;
        for (size_t i = 0; i < count; ++i)
            order[qsizetype(i)] = int(keys[i] & indexMask);
        return order;
    }
    // Instants further apart than 64 bits leave for the index: ordering by the index among
    // equal instants gives the stable order with a plain sort.
    std::vector<int> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    std::sort(indices.begin(), indices.end(), [&](int a, int b) {
        return instants[size_t(a)] != instants[size_t(b)]
                   ? instants[size_t(a)] > instants[size_t(b)]
                   : a < b;
    });
    std::copy(indices.cbegin(), indices.cend(), order.begin());
    return order;
}

std::optional<QString> selectedPackageName(const QList<AdminPackage>& packages,
                                           qint64 selectedPackageID) {
    for (const AdminPackage& package : packages)
        if (package.id == selectedPackageID)
            return package.name;
    return std::nullopt;
}

bool passesStatus(StatusFilter status, bool isLocked) {
    switch (status) {
    case StatusFilter::all:
        return true;
    case StatusFilter::locked:
        return isLocked;
    case StatusFilter::active:
        break;
    }
    return !isLocked;
}

bool passesPackage(qint64 selectedPackageID, const std::optional<QString>& selectedName,
                   const QString& packageName) {
    if (selectedPackageID == 0)
        return true;
    return selectedName && *selectedName == packageName;
}

FoldedDevice fold(const DeviceRecord& device) {
    return {SearchFold::fold(device.deviceName), SearchFold::fold(device.uuid),
            SearchFold::fold(device.keyCode), SearchFold::fold(device.packageName.text())};
}

bool matchesSearch(const FoldedDevice& device, QStringView foldedQuery) {
    if (foldedQuery.isEmpty())
        return true;
    return SearchFold::contains(device.name, foldedQuery) ||
           SearchFold::contains(device.uuid, foldedQuery) ||
           SearchFold::contains(device.keyCode, foldedQuery) ||
           SearchFold::contains(device.packageName, foldedQuery);
}

} // namespace DeviceListRules
