#pragma once

#include "LicenseKey.h"
#include "ResourceListModel.h"

#include <QList>
#include <QString>

// The keys list: its own copy of the store's keys, their codes and package names folded once per
// data change, and the three filters. A key is shown when it passes all of them:
// - search (untrimmed; empty passes all): its code or package name contains it, case-insensitive
//   and accent-sensitive;
// - package: 0 passes all, any other id only the keys of that package;
// - status: see KeyStatus::passesStatus, against the now of the filter pass.
//
// No role carries a key's code: rows paint a mask in its place, and keyboard search, tooltips and
// accessibility see none. Search still matches codes.
class KeyListModel : public ResourceListModel {
    Q_OBJECT

public:
    using ResourceListModel::ResourceListModel;

    void setKeys(const QList<LicenseKey>& keys);
    const QList<LicenseKey>& keys() const { return m_keys; }

    void setSearch(const QString& search);
    void setStatus(const QString& status);
    void setPackageID(qint64 packageID);
    // All three at once, in one filter pass.
    void setFilters(const QString& search, const QString& status, qint64 packageID);
    QString search() const { return m_search; }
    QString status() const { return m_status; }
    qint64 packageID() const { return m_packageID; }

    // Runs the filter again with a new now (a status may have changed with time).
    void refilter();

    const LicenseKey& keyAt(int row) const { return m_keys.at(sourceIndex(row)); }

protected:
    qint64 itemId(int sourceIndex) const override { return m_keys.at(sourceIndex).id; }
    QVariant itemData(int sourceIndex, int role) const override;

private:
    void filter(bool mayNarrow);

    QList<LicenseKey> m_keys;
    QList<QString> m_foldedCodes;
    QList<QString> m_foldedPackages;
    QString m_search;
    QString m_status = QStringLiteral("Tất cả");
    qint64 m_packageID = 0;

    // The last pass, from which a query that extends it can narrow instead of scanning all keys.
    QString m_lastFoldedQuery;
    QString m_lastStatus;
    qint64 m_lastPackageID = 0;
    bool m_haveLastPass = false;
};
