#pragma once

#include "SampleRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <map>

// Everything the sample service holds: the records, the sessions and pending e-mail codes, the
// uploaded pictures, and the questions every endpoint asks of them (who owns what, who sees
// what). Ids are handed out from one counter; records are kept in id order.
struct SampleData {
    quint16 port = 0; // for the addresses of uploaded pictures
    int tokenLifetime = 8 * 3600;
    int challengeLifetime = 600;
    qint64 nextId = 100;

    std::map<qint64, SampleRecords::Account> accounts;
    std::map<qint64, SampleRecords::Package> packages;
    std::map<qint64, SampleRecords::Key> keys;
    std::map<qint64, SampleRecords::Device> devices;
    QHash<QString, SampleRecords::Session> sessions;
    QHash<QString, SampleRecords::Challenge> challenges;
    QHash<QString, SampleRecords::Picture> pictures;
    // The last code sent, by user name and by e-mail address, both in lower case.
    QHash<QString, QString> lastCodes;
    QList<SampleRecords::SampleAccount> sampleAccounts;

    // The sample accounts, packages, keys and devices, with new passwords.
    void seed();

    SampleRecords::Account& addAccount(const QString& username, const QString& role,
                                       const QString& email, const QString& fullName,
                                       qint64 maxPackages, qint64 maxKeys);

    // Found by user name or e-mail address, in any letter case.
    SampleRecords::Account* accountNamed(const QString& nameOrEmail);
    bool nameTaken(const QString& username, const QString& email, qint64 exceptId) const;
    qint64 ownerOfKey(const SampleRecords::Key& key) const;
    qint64 ownerOfDevice(const SampleRecords::Device& device) const;
    bool sees(const SampleRecords::Account& me, qint64 ownerId) const {
        return me.isAdmin() || me.id == ownerId;
    }
    qint64 usedPackages(qint64 accountId) const;
    qint64 usedKeys(qint64 accountId) const;

    void removeDevicesOfKey(qint64 keyId);
    void removeKey(qint64 keyId);         // with its devices
    void removePackage(qint64 packageId); // with its keys and their devices
    void endSessionsOf(qint64 accountId, const QString& keepToken = QString());

    // A key code no key has yet.
    QString newKeyCode() const;
};
