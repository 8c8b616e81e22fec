#pragma once

#include "AdminPackage.h"
#include "FoldedTexts.h"
#include "ResourceListModel.h"

#include <QList>
#include <QString>

// The packages list: its own copy of the store's packages, their names and contact links folded
// once per data change, and the search. A package is shown when the search is empty or its name
// or contact link contains the search (case-insensitive, accent-sensitive, untrimmed).
class PackageListModel : public ResourceListModel {
    Q_OBJECT

public:
    using ResourceListModel::ResourceListModel;

    void setPackages(const QList<AdminPackage>& packages);
    const QList<AdminPackage>& packages() const { return m_packages; }
    void setSearch(const QString& search);
    QString search() const { return m_search; }

    const AdminPackage& packageAt(int row) const { return m_packages.at(sourceIndex(row)); }
    // Counts over all packages, whatever the search.
    int maintenanceCount() const { return m_maintenanceCount; }

protected:
    qint64 itemId(int sourceIndex) const override { return m_packages.at(sourceIndex).id; }
    QVariant itemData(int sourceIndex, int role) const override;

private:
    // Everything worked out once per list: built from plain values, on a worker for long lists.
    struct Index {
        QList<AdminPackage> packages;
        // Each package's name and contact link.
        FoldedTexts texts;
        int maintenanceCount = 0;
    };
    static Index buildIndex(QList<AdminPackage> packages);
    // Swaps the index in and filters the new list.
    void adopt(Index index);

    void refilter();

    QList<AdminPackage> m_packages;
    FoldedTexts m_texts;
    QString m_search;
    int m_maintenanceCount = 0;
    // Counts the lists handed in; an index built for an older one is dropped.
    quint64 m_generation = 0;
};
