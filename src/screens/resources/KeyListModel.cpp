#include "KeyListModel.h"

#include "AppLocalizer.h"
#include "KeyStatus.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"

#include <QStringMatcher>

#include <algorithm>
#include <limits>

namespace {
// Separates the fields of the fold index; a query holding it matches nothing.
constexpr char16_t keyTextSeparator = u'\u0001';

} // namespace

void KeyListModel::setKeys(const QList<LicenseKey>& keys) {
    const quint64 generation = ++m_generation;
    if (!ListIndexing::inBackground(keys.size())) {
        adopt(buildIndex(keys));
        return;
    }
    ListIndexing::run<Index>(
        this, [keys] { return buildIndex(keys); },
        [this, generation](Index index) {
            if (generation == m_generation)
                adopt(std::move(index));
            else
                ListIndexing::release(std::move(index));
        });
}

KeyListModel::Index KeyListModel::buildIndex(QList<LicenseKey> keys) {
    Index index;
    const qsizetype count = keys.size();
    // Codes are ASCII and fold to their own length; names seldom change length when folded.
    qsizetype length = 0;
    for (const LicenseKey& key : std::as_const(keys))
        length += key.code.size() + key.packageName.size() + 2;
    index.text.reserve(length + length / 16);
    index.start.assign(size_t(count) + 1, 0);
    index.locked.assign(size_t(count), 0);
    index.activeUntil.assign(size_t(count), 0);
    // Package names repeat across keys: fold each package's name once.
    QHash<qint64, QString> foldedNames;
    for (qsizetype i = 0; i < count; ++i) {
        const LicenseKey& key = keys.at(i);
        index.start[size_t(i)] = int(index.text.size());
        SearchFold::appendFolded(index.text, key.code);
        index.text += QChar(keyTextSeparator);
        auto name = foldedNames.find(key.packageID);
        if (name == foldedNames.end() || name.value().isNull())
            name = foldedNames.insert(key.packageID, SearchFold::fold(key.packageName));
        // The same id normally carries the same name; fold any other name on its own.
        if (i > 0 && keys.at(i - 1).packageID == key.packageID &&
            keys.at(i - 1).packageName != key.packageName)
            index.text += SearchFold::fold(key.packageName);
        else
            index.text += name.value();
        index.text += QChar(keyTextSeparator);
        index.locked[size_t(i)] = key.isLocked ? 1 : 0;
        index.activeUntil[size_t(i)] = key.isLocked    ? std::numeric_limits<qint64>::min()
                                       : key.expiresAt ? key.expiresAt->toMSecsSinceEpoch()
                                                       : std::numeric_limits<qint64>::max();
        index.byPackage[key.packageID].append(int(i));
    }
    index.start[size_t(count)] = int(index.text.size());
    index.keys = std::move(keys);
    return index;
}

void KeyListModel::adopt(Index index) {
    beginItemsChange();
    std::swap(m_keys, index.keys);
    std::swap(m_text, index.text);
    std::swap(m_start, index.start);
    std::swap(m_locked, index.locked);
    std::swap(m_activeUntil, index.activeUntil);
    std::swap(m_byPackage, index.byPackage);
    filter(false);
    // `index` now holds the previous list.
    if (ListIndexing::inBackground(index.keys.size()))
        ListIndexing::release(std::move(index));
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

bool KeyListModel::searchMatches(int index, QStringView foldedQuery) const {
    if (foldedQuery.isEmpty())
        return true;
    const int from = m_start[size_t(index)];
    const QStringView text = QStringView(m_text).sliced(from, m_start[size_t(index) + 1] - from);
    return text.contains(foldedQuery, Qt::CaseSensitive);
}

bool KeyListModel::statusPasses(int index, qint64 now) const {
    switch (m_status) {
    case StatusFilter::all:
        return true;
    case StatusFilter::locked:
        return m_locked[size_t(index)] != 0;
    case StatusFilter::active:
        return m_activeUntil[size_t(index)] > now;
    }
    return true;
}

void KeyListModel::filter(bool mayNarrow) {
    const qint64 now = ListClock::nowMSecs();
    const QString query = SearchFold::fold(m_search);
    // Keys drop out of "Active" as time passes and never come back, so a query that contains the
    // last one, under the same status and package filters, only removes rows from the last pass.
    const bool narrow = mayNarrow && m_haveLastPass && m_status == m_lastStatus &&
                        m_packageID == m_lastPackageID && query.contains(m_lastFoldedQuery);
    const bool unmatchable = query.contains(QChar(keyTextSeparator));
    QList<int> rows;
    const auto consider = [&](int i) {
        if (searchMatches(i, query) && statusPasses(i, now))
            rows.append(i);
    };
    if (unmatchable) {
        // No key's text holds the separator.
    } else if (narrow) {
        const QList<int>& previous = shownRows();
        rows.reserve(previous.size());
        for (int i : previous)
            consider(i);
    } else if (m_packageID != 0) {
        const QList<int> candidates = m_byPackage.value(m_packageID);
        rows.reserve(candidates.size());
        for (int i : candidates)
            consider(i);
    } else if (!query.isEmpty()) {
        // One pass over the whole index; after a hit, on to the next key. Hits only move
        // forward, so the key of a hit is found by walking, not by a search.
        rows.reserve(m_keys.size());
        const QStringMatcher matcher(query, Qt::CaseSensitive);
        const QStringView text(m_text);
        const bool single = query.size() == 1;
        const QChar letter = query.at(0);
        qsizetype at = 0;
        int i = 0;
        const int count = int(m_keys.size());
        while (true) {
            at = single ? text.indexOf(letter, at) : matcher.indexIn(text, at);
            if (at < 0)
                break;
            while (i < count && m_start[size_t(i) + 1] <= at)
                ++i;
            if (statusPasses(i, now))
                rows.append(i);
            at = m_start[size_t(i) + 1];
        }
    } else {
        rows.reserve(m_keys.size());
        for (int i = 0; i < m_keys.size(); ++i) {
            if (statusPasses(i, now))
                rows.append(i);
        }
    }
    m_lastFoldedQuery = query;
    m_lastStatus = m_status;
    m_lastPackageID = m_packageID;
    m_haveLastPass = true;
    setShownRows(std::move(rows), now);
}

QVariant KeyListModel::itemData(int sourceIndex, int role) const {
    const LicenseKey& key = m_keys.at(sourceIndex);
    switch (role) {
    case Qt::AccessibleTextRole:
        // Never the code.
        return QStringLiteral("%1 \u00B7 %2")
            .arg(key.packageName, AppLocalizer::localized(KeyStatus::word(key, nowMSecs())));
    default:
        return {};
    }
}
