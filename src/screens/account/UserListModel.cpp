#include "UserListModel.h"

#include "ListClock.h"
#include "SearchFold.h"
#include "UserRules.h"

UserListModel::UserListModel(QObject* parent)
    : ResourceListModel(parent) {}

void UserListModel::setUsers(const QList<AdminUser>& users) {
    beginItemsChange();
    m_users = users;
    m_foldedNames.clear();
    m_foldedEmails.clear();
    m_foldedNames.reserve(users.size());
    m_foldedEmails.reserve(users.size());
    for (const AdminUser& user : m_users) {
        m_foldedNames.append(SearchFold::fold(user.username));
        m_foldedEmails.append(SearchFold::fold(user.email));
    }
    refilter();
}

void UserListModel::setSearch(const QString& search) {
    const QString folded = SearchFold::fold(search);
    if (folded == m_foldedSearch)
        return;
    m_foldedSearch = folded;
    refilter();
}

void UserListModel::refilter() {
    QList<int> rows;
    rows.reserve(m_users.size());
    for (int i = 0; i < int(m_users.size()); ++i) {
        if (SearchFold::contains(m_foldedNames.at(i), m_foldedSearch) ||
            SearchFold::contains(m_foldedEmails.at(i), m_foldedSearch))
            rows.append(i);
    }
    setShownRows(std::move(rows), ListClock::nowMSecs());
}

qint64 UserListModel::itemId(int sourceIndex) const {
    return m_users.at(sourceIndex).id;
}

QVariant UserListModel::itemData(int sourceIndex, int role) const {
    const AdminUser& user = m_users.at(sourceIndex);
    switch (role) {
    case Qt::DisplayRole:
        return user.username;
    case RoleRole:
        return user.role;
    case AvatarURLRole:
        return user.avatar_url;
    case KeyUsageRole:
        return UserRules::keyUsageText(user);
    default:
        return {};
    }
}
