#include "DeviceListRules.h"

#include "SearchFold.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace DeviceListRules {

namespace {

// Sorts `keys` by their `bits` bits from `fromBit` up (those above are zero), in as few passes of
// at most eleven bits as they need, each pass of as many bits; keys equal in those bits keep
// their order.
void sortByDigits(std::vector<qint64>& keys, int fromBit, int bits) {
    constexpr int widestDigit = 11;
    const int passes = (bits + widestDigit - 1) / widestDigit;
    if (passes == 0)
        return;
    const int digitBits = (bits + passes - 1) / passes;
    const quint64 digitMask = (quint64(1) << digitBits) - 1;
    std::vector<qint64> sorted(keys.size());
    std::vector<size_t> starts(size_t(1) << digitBits);
    for (int shift = fromBit; shift < fromBit + bits; shift += digitBits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const qint64 key : keys)
            ++starts[(quint64(key) >> shift) & digitMask];
        size_t start = 0;
        for (size_t& bucket : starts)
            start += std::exchange(bucket, start);
        for (const qint64 key : keys)
            sorted[starts[(quint64(key) >> shift) & digitMask]++] = key;
        keys.swap(sorted);
    }
}

} // namespace

QList<int> newestFirstOrder(const QList<DeviceRecord>& devices) {
    std::vector<qint64> instants(size_t(devices.size()));
    for (size_t i = 0; i < instants.size(); ++i)
        instants[i] = devices.at(qsizetype(i)).activatedAt.toMSecsSinceEpoch();
    return newestFirstOrder(std::move(instants));
}

QList<int> newestFirstOrder(std::vector<qint64> instants) {
    const size_t count = instants.size();
    QList<int> order(qsizetype(count), 0);
    if (count == 0)
        return order;
    // Lists often come sorted by activation: newest first they keep their order; oldest first
    // they are read backwards, a run of equal instants at a time, each run in list order.
    if (std::is_sorted(instants.cbegin(), instants.cend(), std::greater<>())) {
        std::iota(order.begin(), order.end(), 0);
        return order;
    }
    if (std::is_sorted(instants.cbegin(), instants.cend())) {
        qsizetype at = 0;
        for (size_t end = count; end > 0;) {
            size_t start = end - 1;
            while (start > 0 && instants[start - 1] == instants[end - 1])
                --start;
            for (size_t i = start; i < end; ++i)
                order[at++] = int(i);
            end = start;
        }
        return order;
    }
    qint64 oldest = instants.front();
    qint64 newest = oldest;
    bool wholeSeconds = true;
    for (const qint64 instant : instants) {
        oldest = std::min(oldest, instant);
        newest = std::max(newest, instant);
        wholeSeconds = wholeSeconds && instant % 1000 == 0;
    }
    // Services mostly give whole seconds: sorted by the second, ages need ten bits less.
    const quint64 unit = wholeSeconds ? 1000 : 1;
    const quint64 span = (quint64(newest) - quint64(oldest)) / unit;
    const int indexBits = std::bit_width(quint64(count - 1));
    const int ageBits = std::bit_width(span);
    if (ageBits + indexBits <= 64) {
        // Each device as one number in the place of its instant, its age behind the newest and
        // then its index, sorted by the digits of the age only: the keys start in list order and
        // a sort by digits keeps the order of equal ones, so equal instants stay in list order.
        std::vector<qint64>& keys = instants;
        for (size_t i = 0; i < count; ++i)
            keys[i] = qint64((quint64(newest) - quint64(instants[i])) / unit << indexBits | i);
        sortByDigits(keys, indexBits, ageBits);
        const quint64 indexMask = (quint64(1) << indexBits) - 1;
        for (size_t i = 0; i < count; ++i)
            order[qsizetype(i)] = int(quint64(keys[i]) & indexMask);
        return order;
    }
    // Instants further apart than 64 bits leave for the index: ordering by the index among
    // equal instants gives the stable order with a plain sort.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return instants[size_t(a)] != instants[size_t(b)]
                   ? instants[size_t(a)] > instants[size_t(b)]
                   : a < b;
    });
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
