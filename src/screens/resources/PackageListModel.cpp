/*
 * Keeps a list of packages, their folded texts and a maintenance count in step, and derives the
 * shown rows from them and the search. setPackages builds these into an Index, directly for a
 * short list or on a worker for a long one, and adopt swaps them in together. Both adopt and
 * setSearch end in refilter, so the current search also applies to a list that arrives later.
 */
#include "PackageListModel.h"

#include "AppLocalizer.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"

void PackageListModel::setPackages(const QList<AdminPackage>& packages) {
    // Counted for short lists too, so that a short list makes a pending long one stale. If list 1
    // is still being indexed when list 2 comes in, its result carries 1 against a current 2 and is
    // released.
    const quint64 generation = ++m_generation;
    if (!ListIndexing::inBackground(packages.size())) {
        setIndexing(false);
        adopt(buildIndex(packages));
        return;
    }
    setIndexing(true);
    ListIndexing::run<Index>(
        this, [packages] { return buildIndex(packages); },
        [this, generation](Index index) {
            if (generation == m_generation) {
                setIndexing(false);
                adopt(std::move(index));
            } else {
                ListIndexing::release(std::move(index));
            }
        });
}

PackageListModel::Index PackageListModel::buildIndex(QList<AdminPackage> packages) {
    Index index;
    index.texts = FoldedTexts::of(packages, &AdminPackage::name, &AdminPackage::contactLink);
    for (const AdminPackage& package : std::as_const(packages)) {
        if (package.maintenanceEnabled)
            ++index.maintenanceCount;
    }
    // Moved last, since the texts and the count are read from the list above.
    index.packages = std::move(packages);
    return index;
}

// Both swaps come before refilter, which reads m_packages and m_texts by the same index; a mix of
// old and new would match one package's text against another's row.
void PackageListModel::adopt(Index index) {
    beginItemsChange();
    std::swap(m_packages, index.packages);
    std::swap(m_texts, index.texts);
    m_maintenanceCount = index.maintenanceCount;
    refilter();
    // `index` now holds the previous list.
    if (ListIndexing::inBackground(index.packages.size()))
        ListIndexing::release(std::move(index));
}

void PackageListModel::setSearch(const QString& search) {
    if (search == m_search)
        return;
    m_search = search;
    refilter();
}

// The prepared bytes spare folding each package per keystroke. A query marked unpaired does not
// use them and folds each name and link afresh. The rows hold indices into m_packages in ascending
// order, so the list's order is kept.
void PackageListModel::refilter() {
    const FoldedTexts::Query query(m_search);
    QList<int> rows;
    rows.reserve(m_packages.size());
    for (int i = 0; i < m_packages.size(); ++i) {
        const AdminPackage& package = m_packages.at(i);
        if (query.unpaired ? SearchFold::contains(SearchFold::fold(package.name), query.folded) ||
                                 SearchFold::contains(
                                     SearchFold::fold(package.contactLink.toString()), query.folded)
                           : m_texts.rowHolds(i, query.bytes))
            rows.append(i);
    }
    setShownRows(std::move(rows), ListClock::nowMSecs());
}

QVariant PackageListModel::itemData(int sourceIndex, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return m_packages.at(sourceIndex).name;
    case Qt::AccessibleTextRole: {
        // The row's status dot is read out with its word.
        const AdminPackage& package = m_packages.at(sourceIndex);
        return QStringLiteral("%1 \u00B7 %2")
            .arg(package.name,
                 AppLocalizer::localized(package.maintenanceEnabled ? "Maintenance" : "Active"));
    }
    case Qt::AccessibleDescriptionRole: {
        const QString link = m_packages.at(sourceIndex).contactLink.toString();
        return link.isEmpty() ? AppLocalizer::localized("No link") : link;
    }
    default:
        return {};
    }
}
