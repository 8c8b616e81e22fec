#include "KeyListModel.h"

#include "AppLocalizer.h"
#include "DateDisplay.h"
#include "FoldBlock.h"
#include "KeyStatus.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "ResourceCounts.h"
#include "SearchFold.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {
// Separates the fields of the fold index; a query holding it matches nothing.
constexpr char keyTextSeparator = '\x01';

// The only readers of a key's code, the one searched text besides the package name. The code
// normally lies in the record itself.
void appendFoldedCode(FoldBlock& block, const LicenseKey& key) {
    block.append(key.code);
}
QString foldedCode(const LicenseKey& key) {
    return SearchFold::fold(key.code);
}

} // namespace

void KeyListModel::setKeys(const QList<LicenseKey>& keys) {
    const quint64 generation = ++m_generation;
    const Filters filters{m_search, m_status, m_packageID};
    if (!ListIndexing::inBackground(keys.size())) {
        setIndexing(false);
        adopt(build(keys, filters));
        return;
    }
    // The worker also runs the first pass, under the filters of now: the GUI thread only swaps.
    setIndexing(true);
    ListIndexing::run<Built>(
        this, [keys, filters] { return build(keys, filters); },
        [this, generation](Built built) {
            if (generation == m_generation) {
                setIndexing(false);
                adopt(std::move(built));
            } else {
                ListIndexing::release(std::move(built));
            }
        });
}

KeyListModel::Built KeyListModel::build(QList<LicenseKey> keys, Filters filters) {
    Built built;
    built.index = buildIndex(std::move(keys));
    built.now = ListClock::nowMSecs();
    built.rows = rowsOf(built.index, filters, built.now, nullptr);
    built.filters = std::move(filters);
    return built;
}

KeyListModel::Index KeyListModel::buildIndex(QList<LicenseKey> keys) {
    Index index;
    const qsizetype count = keys.size();
    // About a code and a package name per key; the block grows when they run longer.
    FoldBlock block(count * 40);
    index.start.resize(size_t(count) + 1);
    index.locked.resize(size_t(count));
    index.activeUntil.resize(size_t(count));
    std::vector<int> packageOf(static_cast<size_t>(count));
    // Package names repeat across keys: each package's name is folded once.
    struct Package {
        SharedText name;
        QByteArray folded;
    };
    std::vector<Package> packages;
    for (qsizetype i = 0; i < count; ++i) {
        const LicenseKey& key = keys.at(i);
        index.start[size_t(i)] = int(block.size());
        appendFoldedCode(block, key);
        block.append(keyTextSeparator);
        auto number = index.packageNumbers.constFind(key.packageID);
        if (number == index.packageNumbers.cend()) {
            number = index.packageNumbers.insert(key.packageID, int(packages.size()));
            packages.push_back({key.packageName, SearchFold::foldToUtf8(key.packageName.text())});
        }
        const Package& package = packages[size_t(*number)];
        // The same id normally carries the same name, of the same table, compared without
        // reading it; any other name is folded on its own.
        if (key.packageName == package.name)
            block.appendFolded(package.folded);
        else
            block.append(key.packageName.text());
        block.append(keyTextSeparator);
        packageOf[size_t(i)] = *number;
        index.locked[size_t(i)] = key.isLocked ? 1 : 0;
        index.activeUntil[size_t(i)] = KeyStatus::activeUntil(key);
    }
    index.start[size_t(count)] = int(block.size());
    index.text = block.take();
    // The keys grouped by package in two passes, counting then placing: list order within each.
    index.packageStart.assign(packages.size() + 1, 0);
    for (const int number : packageOf)
        ++index.packageStart[size_t(number) + 1];
    std::partial_sum(index.packageStart.begin(), index.packageStart.end(),
                     index.packageStart.begin());
    index.byPackage.resize(size_t(count));
    std::vector<int> next(index.packageStart.begin(), index.packageStart.end() - 1);
    for (qsizetype i = 0; i < count; ++i)
        index.byPackage[size_t(next[size_t(packageOf[size_t(i)])]++)] = int(i);
    index.keys = std::move(keys);
    return index;
}

void KeyListModel::adopt(Built built) {
    beginItemsChange();
    // `built` takes what it replaces, the previous rows too: a million of them are megabytes,
    // freed with the previous index on a worker.
    std::swap(m_index, built.index);
    QList<int> rows = std::exchange(built.rows, shownRows());
    if (built.filters == Filters{m_search, m_status, m_packageID}) {
        m_lastFoldedQuery = SearchFold::fold(m_search);
        m_lastStatus = m_status;
        m_lastPackageID = m_packageID;
        m_haveLastPass = true;
        setShownRows(std::move(rows), built.now);
    } else {
        // The filters changed while the worker ran.
        filter(false);
    }
    // `built` now holds the previous list.
    if (ListIndexing::inBackground(built.index.keys.size()))
        ListIndexing::release(std::move(built));
}

void KeyListModel::setSearch(const QString& search) {
    setFilters(search, m_status, m_packageID);
}

void KeyListModel::setStatus(StatusFilter status) {
    setFilters(m_search, status, m_packageID);
}

void KeyListModel::setPackageID(qint64 packageID) {
    setFilters(m_search, m_status, packageID);
}

void KeyListModel::setFilters(const QString& search, StatusFilter status, qint64 packageID) {
    if (search == m_search && status == m_status && packageID == m_packageID && m_haveLastPass)
        return;
    m_search = search;
    m_status = status;
    m_packageID = packageID;
    filter(true);
}

void KeyListModel::refilter() {
    filter(false);
}

KeyListModel::Query KeyListModel::queryOf(const QString& search) {
    Query query;
    query.folded = SearchFold::fold(search);
    query.bytes = SearchFold::foldToUtf8(search);
    query.unpaired = SearchFold::hasUnpairedSurrogate(query.folded);
    return query;
}

QList<int> KeyListModel::rowsOf(const Index& index, const Filters& filters, qint64 now,
                                const QList<int>* previous) {
    const Query query = queryOf(filters.search);
    const auto statusPasses = [&](int i) {
        return KeyStatus::passesStatus(filters.status, index.locked[size_t(i)] != 0,
                                       index.activeUntil[size_t(i)], now);
    };
    const auto searchMatches = [&](int i) {
        if (query.bytes.isEmpty())
            return true;
        if (query.unpaired) {
            // Compared as UTF-16, where half of a pair can match.
            const LicenseKey& key = index.keys.at(i);
            return SearchFold::contains(foldedCode(key), query.folded) ||
                   SearchFold::contains(SearchFold::fold(key.packageName.text()), query.folded);
        }
        const int from = index.start[size_t(i)];
        return SearchFold::contains(
            QByteArrayView(index.text).sliced(from, index.start[size_t(i) + 1] - from),
            query.bytes);
    };
    QList<int> rows;
    const auto consider = [&](int i) {
        if (searchMatches(i) && statusPasses(i))
            rows.append(i);
    };
    const int count = int(index.keys.size());
    // One pass over the whole index, handing `hit` each key whose text holds the query, in list
    // order: after a hit the search goes on at the next key.
    const auto scan = [&](auto hit) {
        qsizetype at = 0;
        int i = 0;
        while ((at = SearchFold::indexOf(index.text, query.bytes, at)) >= 0) {
            // Hits only move forward: a few steps to a near key, a binary search to a far one.
            for (int steps = 0; index.start[size_t(i) + 1] <= at; ++steps) {
                if (steps == 8) {
                    i = int(std::upper_bound(index.start.begin() + i + 1, index.start.end(), at) -
                            index.start.begin()) -
                        1;
                    break;
                }
                ++i;
            }
            hit(i);
            at = index.start[size_t(i) + 1];
        }
    };
    const bool scannable = !query.bytes.isEmpty() && !query.unpaired;
    if (query.bytes.contains(keyTextSeparator)) {
        // No key's text holds the separator.
    } else if (previous && scannable && previous->size() > count / 8) {
        // Most keys were shown: one pass over the index, keeping the hits that were shown (both
        // in list order).
        rows.reserve(previous->size());
        auto shown = previous->cbegin();
        const auto shownEnd = previous->cend();
        scan([&](int i) {
            while (shown != shownEnd && *shown < i)
                ++shown;
            if (shown != shownEnd && *shown == i && statusPasses(i))
                rows.append(i);
        });
    } else if (previous) {
        rows.reserve(previous->size());
        for (int i : *previous)
            consider(i);
    } else if (filters.packageID != 0) {
        const auto number = index.packageNumbers.constFind(filters.packageID);
        if (number != index.packageNumbers.cend()) {
            const auto first = index.byPackage.cbegin() + index.packageStart[size_t(*number)];
            const auto last = index.byPackage.cbegin() + index.packageStart[size_t(*number) + 1];
            rows.reserve(last - first);
            for (auto candidate = first; candidate != last; ++candidate)
                consider(*candidate);
        }
    } else if (scannable) {
        rows.reserve(count);
        scan([&](int i) {
            if (statusPasses(i))
                rows.append(i);
        });
    } else if (query.bytes.isEmpty() && filters.status == StatusFilter::all) {
        // Every key, as a new list first shows.
        rows.resize(count);
        std::iota(rows.begin(), rows.end(), 0);
    } else {
        rows.reserve(count);
        for (int i = 0; i < count; ++i)
            consider(i);
    }
    return rows;
}

void KeyListModel::filter(bool mayNarrow) {
    const qint64 now = ListClock::nowMSecs();
    const QString folded = SearchFold::fold(m_search);
    // Keys drop out of "Active" as time passes and never come back, so a query that contains the
    // last one, under the same status and package filters, only removes rows from the last pass.
    const bool narrow = mayNarrow && m_haveLastPass && m_status == m_lastStatus &&
                        m_packageID == m_lastPackageID && folded.contains(m_lastFoldedQuery);
    QList<int> rows = rowsOf(m_index, Filters{m_search, m_status, m_packageID}, now,
                             narrow ? &shownRows() : nullptr);
    m_lastFoldedQuery = folded;
    m_lastStatus = m_status;
    m_lastPackageID = m_packageID;
    m_haveLastPass = true;
    setShownRows(std::move(rows), now);
}

QVariant KeyListModel::itemData(int sourceIndex, int role) const {
    const LicenseKey& key = m_index.keys.at(sourceIndex);
    switch (role) {
    case Qt::AccessibleTextRole:
        // Never the code.
        return QStringLiteral("%1 \u00B7 %2")
            .arg(key.packageName.text(), AppLocalizer::localized(KeyStatus::word(key, nowMSecs())));
    case Qt::AccessibleDescriptionRole:
        // The rest of what the row shows: its kind, its devices and when it runs out.
        return QStringLiteral("%1 \u00B7 %2 \u00B7 %3")
            .arg(AppLocalizer::localized(key.type == LicenseKey::KeyType::Dynamic ? "Dynamic"
                                                                                  : "Static"),
                 ResourceCounts::deviceUsage(key),
                 key.expiresAt ? DateDisplay::abbreviated(*key.expiresAt)
                               : AppLocalizer::localized("No time"));
    default:
        return {};
    }
}
