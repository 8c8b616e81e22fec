#include "KeyListModel.h"

#include "AppLocalizer.h"
#include "KeyStatus.h"
#include "ListClock.h"
#include "SearchFold.h"

void KeyListModel::setKeys(const QList<LicenseKey>& keys) {
    beginItemsChange();
    m_keys = keys;
    m_foldedCodes.clear();
    m_foldedPackages.clear();
    m_foldedCodes.reserve(keys.size());
    m_foldedPackages.reserve(keys.size());
    // Package names repeat across keys: fold each distinct one once.
    QString lastName;
    QString lastFolded;
    for (const LicenseKey& key : keys) {
        m_foldedCodes.append(SearchFold::fold(key.code));
        if (key.packageName != lastName || m_foldedPackages.isEmpty()) {
            lastName = key.packageName;
            lastFolded = SearchFold::fold(lastName);
        }
        m_foldedPackages.append(lastFolded);
    }
    filter(false);
}

void KeyListModel::setSearch(const QString& search) {
    setFilters(search, m_status, m_packageID);
}

void KeyListModel::setStatus(const QString& status) {
    setFilters(m_search, status, m_packageID);
}

void KeyListModel::setPackageID(qint64 packageID) {
    setFilters(m_search, m_status, packageID);
}

void KeyListModel::setFilters(const QString& search, const QString& status, qint64 packageID) {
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

void KeyListModel::filter(bool mayNarrow) {
    const qint64 now = ListClock::nowMSecs();
    const QString query = SearchFold::fold(m_search);
    // Keys drop out of "Active" as time passes and never come back, so a query that contains the
    // last one, under the same status and package filters, only removes rows from the last pass.
    const bool narrow = mayNarrow && m_haveLastPass && m_status == m_lastStatus &&
                        m_packageID == m_lastPackageID && query.contains(m_lastFoldedQuery);
    QList<int> rows;
    const auto consider = [&](int i) {
        const LicenseKey& key = m_keys.at(i);
        if (m_packageID != 0 && key.packageID != m_packageID)
            return;
        if (!query.isEmpty() && !SearchFold::contains(m_foldedCodes.at(i), query) &&
            !SearchFold::contains(m_foldedPackages.at(i), query))
            return;
        if (!KeyStatus::passesStatus(key, m_status, now))
            return;
        rows.append(i);
    };
    if (narrow) {
        const QList<int>& previous = shownRows();
        rows.reserve(previous.size());
        for (int i : previous)
            consider(i);
    } else {
        rows.reserve(m_keys.size());
        for (int i = 0; i < m_keys.size(); ++i)
            consider(i);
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
