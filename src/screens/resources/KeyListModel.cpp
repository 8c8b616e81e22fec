#include "KeyListModel.h"

#include "AppLocalizer.h"
#include "KeyStatus.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"

#include <algorithm>

namespace {
// Separates the fields of the fold index; a query holding it matches nothing.
constexpr char keyTextSeparator = '\x01';

} // namespace

void KeyListModel::setKeys(const QList<LicenseKey>& keys) {
    const quint64 generation = ++m_generation;
    const Filters filters{m_search, m_status, m_packageID};
    if (!ListIndexing::inBackground(keys.size())) {
        adopt(build(keys, filters));
        return;
    }
    // The worker also runs the first pass, under the filters of now: the GUI thread only swaps.
    ListIndexing::run<Built>(
        this, [keys, filters] { return build(keys, filters); },
        [this, generation](Built built) {
            if (generation == m_generation)
                adopt(std::move(built));
            else
                ListIndexing::release(std::move(built));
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
    // Codes are ASCII and fold to their own length; names seldom change length when folded.
    qsizetype length = 0;
    for (const LicenseKey& key : std::as_const(keys))
        length += key.code.size() + key.packageName.size() + 2;
    index.text.reserve(length + length / 8);
    index.start.assign(size_t(count) + 1, 0);
    index.locked.assign(size_t(count), 0);
    index.activeUntil.assign(size_t(count), 0);
    // Package names repeat across keys: fold each package's name once.
    QHash<qint64, QByteArray> foldedNames;
    for (qsizetype i = 0; i < count; ++i) {
        const LicenseKey& key = keys.at(i);
        index.start[size_t(i)] = int(index.text.size());
        SearchFold::appendFolded(index.text, key.code);
        index.text += keyTextSeparator;
        auto name = foldedNames.find(key.packageID);
        if (name == foldedNames.end())
            name = foldedNames.insert(key.packageID, SearchFold::foldToUtf8(key.packageName));
        // The same id normally carries the same name; fold any other name on its own.
        if (i > 0 && keys.at(i - 1).packageID == key.packageID &&
            keys.at(i - 1).packageName != key.packageName)
            SearchFold::appendFolded(index.text, key.packageName);
        else
            index.text += name.value();
        index.text += keyTextSeparator;
        index.locked[size_t(i)] = key.isLocked ? 1 : 0;
        index.activeUntil[size_t(i)] = KeyStatus::activeUntil(key);
        index.byPackage[key.packageID].append(int(i));
    }
    index.start[size_t(count)] = int(index.text.size());
    index.keys = std::move(keys);
    return index;
}

void KeyListModel::adopt(Built built) {
    beginItemsChange();
    std::swap(m_index, built.index);
    if (built.filters == Filters{m_search, m_status, m_packageID}) {
        m_lastFoldedQuery = SearchFold::fold(m_search);
        m_lastStatus = m_status;
        m_lastPackageID = m_packageID;
        m_haveLastPass = true;
        setShownRows(std::move(built.rows), built.now);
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
            return SearchFold::contains(SearchFold::fold(key.code), query.folded) ||
                   SearchFold::contains(SearchFold::fold(key.packageName), query.folded);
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
    if (query.bytes.contains(keyTextSeparator)) {
        // No key's text holds the separator.
    } else if (previous) {
        rows.reserve(previous->size());
        for (int i : *previous)
            consider(i);
    } else if (filters.packageID != 0) {
        const QList<int> candidates = index.byPackage.value(filters.packageID);
        rows.reserve(candidates.size());
        for (int i : candidates)
            consider(i);
    } else if (!query.bytes.isEmpty() && !query.unpaired) {
        // One pass over the whole index; after a hit, on to the next key. Hits only move
        // forward, so the key of a hit is found by walking, not by a search.
        rows.reserve(count);
        qsizetype at = 0;
        int i = 0;
        while (true) {
            at = SearchFold::indexOf(index.text, query.bytes, at);
            if (at < 0)
                break;
            while (i < count && index.start[size_t(i) + 1] <= at)
                ++i;
            if (statusPasses(i))
                rows.append(i);
            at = index.start[size_t(i) + 1];
        }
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
            .arg(key.packageName, AppLocalizer::localized(KeyStatus::word(key, nowMSecs())));
    default:
        return {};
    }
}
