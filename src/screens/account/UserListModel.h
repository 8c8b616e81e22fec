#pragma once

#include "AdminUser.h"
#include "ResourceListModel.h"

#include <QList>

// The users list: its own copy of the accounts, their user names and e-mail addresses folded for
// search once per change, and the accounts the search keeps, in the store's order. The search
// reads the e-mail address; no role hands it out.
class UserListModel : public ResourceListModel {
    Q_OBJECT

public:
    enum Role {
        RoleRole = FirstItemRole, // QString, the account's role
        AvatarURLRole,            // QString, the avatar path or URL as the service sent it
        KeyUsageRole,             // QString, e.g. "3/10 Keys"
    };

    explicit UserListModel(QObject* parent = nullptr);

    void setUsers(const QList<AdminUser>& users);
    void setSearch(const QString& search);

    const QList<AdminUser>& users() const { return m_users; }
    const AdminUser& userAt(int row) const { return m_users.at(sourceIndex(row)); }

protected:
    qint64 itemId(int sourceIndex) const override;
    QVariant itemData(int sourceIndex, int role) const override;

private:
    // Everything worked out once per list: built from plain values, on a worker for long lists.
    struct Index {
        QList<AdminUser> users;
        QList<QString> foldedNames;
        QList<QString> foldedEmails;
    };
    static Index buildIndex(QList<AdminUser> users);
    // Swaps the index in and filters the new list.
    void adopt(Index index);

    void refilter();

    QList<AdminUser> m_users;
    QList<QString> m_foldedNames;
    QList<QString> m_foldedEmails;
    QString m_foldedSearch;
    // Counts the lists handed in; an index built for an older one is dropped.
    quint64 m_generation = 0;
};
