#include "PackageListModel.h"

#include "ListClock.h"
#include "SearchFold.h"

void PackageListModel::setPackages(const QList<AdminPackage>& packages) {
    beginItemsChange();
    m_packages = packages;
    m_foldedNames.clear();
    m_foldedLinks.clear();
    m_foldedNames.reserve(packages.size());
    m_foldedLinks.reserve(packages.size());
    m_maintenanceCount = 0;
    for (const AdminPackage& package : packages) {
        m_foldedNames.append(SearchFold::fold(package.name));
        m_foldedLinks.append(SearchFold::fold(package.contactLink));
        if (package.maintenanceEnabled)
            ++m_maintenanceCount;
    }
    refilter();
}

void PackageListModel::setSearch(const QString& search) {
    if (search == m_search)
        return;
    m_search = search;
    refilter();
}

void PackageListModel::refilter() {
    const QString query = SearchFold::fold(m_search);
    QList<int> rows;
    rows.reserve(m_packages.size());
    for (int i = 0; i < m_packages.size(); ++i) {
        if (SearchFold::contains(m_foldedNames.at(i), query) ||
            SearchFold::contains(m_foldedLinks.at(i), query))
            rows.append(i);
    }
    setShownRows(std::move(rows), ListClock::nowMSecs());
}

QVariant PackageListModel::itemData(int sourceIndex, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_packages.at(sourceIndex).name;
    default:
        return {};
    }
}
