#pragma once

#include "AdminPackage.h"

#include <QAbstractListModel>
#include <QList>

// The packages offered by a picker: each package's name (as data, shown verbatim) tagged with its
// id, optionally after a first item "Tất cả" tagged 0. It shares the store's list (implicitly
// shared, no copy per item), so rebuilding it for 10 000 packages is one reset.
class PackageChoiceModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit PackageChoiceModel(bool includesAll, QObject* parent = nullptr);

    void setPackages(const QList<AdminPackage>& packages);
    const QList<AdminPackage>& packages() const { return m_packages; }
    // The row of the item tagged `id`; -1 when there is none.
    int rowOfId(qint64 id) const;
    qint64 idAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    bool m_includesAll;
    QList<AdminPackage> m_packages;
};
