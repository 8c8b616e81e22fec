/*
 * Keeps a list of accounts searchable by folded name and e-mail. setUsers builds the index, at
 * once or in the background, and adopt swaps it in; setSearch only filters again what is already
 * there. The three member lists run in parallel: position i means the same account in each, so
 * they must be replaced together.
 */
#include "UserListModel.h"

#include "AppLocalizer.h"
#include "ListClock.h"
#include "ListIndexing.h"
#include "SearchFold.h"
#include "UserRules.h"

UserListModel::UserListModel(QObject* parent)
    : ResourceListModel(parent) {}

void UserListModel::setUsers(const QList<AdminUser>& users) {
    // Counted for short lists too, so that a background build still running for an earlier list
    // finds itself outdated when it ends.
    const quint64 generation = ++m_generation;
    if (!ListIndexing::inBackground(users.size())) {
        // Clears the flag an earlier background build may have set; that build's callback leaves
        // it alone once its generation is old.
        setIndexing(false);
        adopt(buildIndex(users));
        return;
    }
    setIndexing(true);
    ListIndexing::run<Index>(
        this, [users] { return buildIndex(users); },
        [this, generation](Index index) {
            if (generation == m_generation) {
                setIndexing(false);
                adopt(std::move(index));
            } else {
                ListIndexing::release(std::move(index));
            }
        });
}

UserListModel::Index UserListModel::buildIndex(QList<AdminUser> users) {
    Index index;
    index.foldedNames.reserve(users.size());
    index.foldedEmails.reserve(users.size());
    for (const AdminUser& user : std::as_const(users)) {
        index.foldedNames.append(SearchFold::fold(user.username));
        index.foldedEmails.append(SearchFold::fold(user.email));
    }
    index.users = std::move(users);
    return index;
}

void UserListModel::adopt(Index index) {
    beginItemsChange();
    std::swap(m_users, index.users);
    std::swap(m_foldedNames, index.foldedNames);
    std::swap(m_foldedEmails, index.foldedEmails);
    refilter();
    // `index` now holds the previous list.
    if (ListIndexing::inBackground(index.users.size()))
        ListIndexing::release(std::move(index));
}

void UserListModel::setSearch(const QString& search) {
    const QString folded = SearchFold::fold(search);
    // Compared after folding, so a new text that folds to the same string leaves the rows as they
    // are.
    if (folded == m_foldedSearch)
        return;
    m_foldedSearch = folded;
    refilter();
}

// Collects indexes into m_users in ascending order: if accounts 0 and 2 of three match, rows is
// {0, 2}. An account matching in both name and e-mail is added once.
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
    case Qt::AccessibleTextRole:
        // The name and the row's badge.
        return QStringLiteral("%1 \u00B7 %2")
            .arg(user.username, AppLocalizer::localized(UserRules::roleBadgeWord(user.role)));
    case Qt::AccessibleDescriptionRole:
        return UserRules::keyUsageText(user);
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
