/*
 * Translates between picker rows and package ids. With the leading item, row 0 is that item and
 * package i sits at row i + 1; without it, rows and packages line up. rowOfId, idAt, rowCount and
 * data each apply this shift themselves, so a change to it must reach all four.
 */
#include "PackageChoiceModel.h"

#include "AppLocalizer.h"

PackageChoiceModel::PackageChoiceModel(bool includesAll, QObject* parent)
    : QAbstractListModel(parent)
    , m_includesAll(includesAll) {}

void PackageChoiceModel::setPackages(const QList<AdminPackage>& packages) {
    beginResetModel();
    m_packages = packages;
    endResetModel();
}

int PackageChoiceModel::rowOfId(qint64 id) const {
    const int offset = m_includesAll ? 1 : 0;
    // Tested before the scan, so id 0 means the leading item and not a package.
    if (m_includesAll && id == 0)
        return 0;
    for (int i = 0; i < m_packages.size(); ++i) {
        if (m_packages.at(i).id == id)
            return i + offset;
    }
    return -1;
}

// With the leading item and 3 packages, row 3 becomes index 2, the last package; row 4 becomes
// index 3 and gives -1.
qint64 PackageChoiceModel::idAt(int row) const {
    if (m_includesAll) {
        if (row == 0)
            return 0;
        --row;
    }
    return row >= 0 && row < m_packages.size() ? m_packages.at(row).id : -1;
}

int PackageChoiceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_packages.size()) + (m_includesAll ? 1 : 0);
}

QVariant PackageChoiceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    int row = index.row();
    if (m_includesAll) {
        if (row == 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return AppLocalizer::localized("Tất cả");
            if (role == IdRole)
                return qint64(0);
            return {};
        }
        --row;
    }
    if (row >= m_packages.size())
        return {};
    const AdminPackage& package = m_packages.at(row);
    // The edit role is what a searchable picker shows in its field and matches typing against.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return package.name;
    if (role == IdRole)
        return package.id;
    return {};
}
