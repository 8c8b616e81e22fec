/*
 * Fills the in-memory tables with sample records and answers questions of ownership, quota use and
 * name clashes over them. Ownership is stored on the package alone: a device leads to its key, a
 * key to its package, and the package to the account. Removal follows the same chain downwards, so
 * no key or device is left without its parent. Lookups by anything but the id scan the table, and
 * nothing here locks, so callers must not use the data from several threads at once.
 */
#include "SampleData.h"

#include "SampleText.h"

#include <algorithm>

using namespace SampleRecords;
using SampleText::randomHex;
using SampleText::randomText;

// Stores the account under the next id and returns a reference to the stored record, so callers
// can go on to change it. An address given here counts as verified at once. Duplicates are not
// checked; nameTaken() answers that.
Account& SampleData::addAccount(const QString& username, const QString& role, const QString& email,
                                const QString& fullName, qint64 maxPackages, qint64 maxKeys) {
    Account account;
    account.id = nextId++;
    account.username = username;
    account.role = role;
    account.email = email;
    account.emailVerified = !email.isEmpty();
    account.fullName = fullName;
    account.maxPackages = maxPackages;
    account.maxKeys = maxKeys;
    account.createdAt = SampleText::nowUtc();
    return accounts[account.id] = account;
}

// Expects empty tables, as nothing is cleared first. Each kind of record is numbered from 1 again,
// so an id is unique only within its own table: account 1, package 1 and key 1 all exist. The
// records must be added in the order accounts, packages, keys, devices, because each needs the id
// of its parent.
void SampleData::seed() {
    const QDateTime now = SampleText::nowUtc();
    nextId = 1;
    const auto sample = [&](const QString& username, const QString& role, const QString& email,
                            const QString& fullName, qint64 maxPackages, qint64 maxKeys,
                            const QString& note) -> Account& {
        const QString password =
            randomText(u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789", 5) +
            QLatin1Char('-') + randomText(u"abcdefghjkmnpqrstuvwxyz23456789", 5) +
            QLatin1Char('-') + randomText(u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 5);
        Account& account = addAccount(username, role, email, fullName, maxPackages, maxKeys);
        account.setPassword(password);
        // Spreads the creation dates a week apart: id 1 is 113 days old, id 4 is 92 days old.
        account.createdAt = now.addDays(-120 + account.id * 7);
        sampleAccounts.append({username, password, note});
        return account;
    };
    // These references stay valid while further accounts are added, because std::map does not move
    // its elements. A container that relocates them would break the uses of admin.id and the
    // others below.
    Account& admin = sample(QStringLiteral("admin"), QStringLiteral("admin"),
                            QStringLiteral("admin@pelmar.test"), QStringLiteral("Pelmar Admin"), 0,
                            0, QStringLiteral("administrator, no quotas"));
    admin.lastLoginAt = now.addDays(-1);
    Account& user = sample(QStringLiteral("user"), QStringLiteral("user"),
                           QStringLiteral("user@pelmar.test"), QStringLiteral("Nguyễn Thu Linh"), 5,
                           40, QStringLiteral("ordinary user, sees only its own packages"));
    Account& secure = sample(QStringLiteral("secure"), QStringLiteral("admin"),
                             QStringLiteral("secure@pelmar.test"), QStringLiteral("Trần Minh Khoa"),
                             0, 0, QStringLiteral("administrator with two-step verification on"));
    secure.twoFactor = true;
    // Lab below gives this account one package and two keys, so limits of 2 and 3 leave room for
    // exactly one more of each.
    Account& quota = sample(QStringLiteral("quota"), QStringLiteral("user"),
                            QStringLiteral("quota@pelmar.test"), QStringLiteral("Lê Hoàng Anh"), 2,
                            3, QStringLiteral("user with quotas nearly used up"));

    const auto addPackage = [&](qint64 ownerId, const QString& name, const QString& contact,
                                bool maintenance, bool guest) {
        const qint64 id = nextId++;
        packages[id] = Package{id, ownerId, name, randomHex(16), contact, maintenance, guest};
        return id;
    };
    const auto addKey = [&](qint64 packageId, const QString& code, bool dynamic, qint64 maxDevices,
                            qint64 days, bool locked, const QDateTime& expiresAt) {
        const qint64 id = nextId++;
        keys[id] = Key{id, packageId, code, dynamic, maxDevices, days, locked, expiresAt};
        return id;
    };
    const auto addDevice = [&](qint64 keyId, const QString& uuid, const QString& name, bool locked,
                               const QDateTime& activatedAt) {
        const qint64 id = nextId++;
        devices[id] = Device{id, keyId, uuid, name, locked, activatedAt};
    };

    nextId = 1;
    const qint64 reader = addPackage(admin.id, QStringLiteral("Pelmar Reader"),
                                     QStringLiteral("https://t.me/pelmar_reader"), false, true);
    const qint64 vpn = addPackage(admin.id, QStringLiteral("Night Shift VPN"),
                                  QStringLiteral("https://pelmar.test/support"), true, false);
    const qint64 photo =
        addPackage(user.id, QStringLiteral("Photo Tools"), QString(), false, false);
    const qint64 lab = addPackage(quota.id, QStringLiteral("Quota Lab"), QString(), false, false);

    // Fixed keys have 0 days and a set expiry. Dynamic keys carry a number of days, and their
    // expiry stays null until a device is activated. The dates must agree with the devices below:
    // readerDynamic has 30 days and a device activated 10 days ago, so it expires in 20;
    // labDynamic has 14 and 2, so 12.
    nextId = 1;
    const qint64 readerActive =
        addKey(reader, QStringLiteral("PLM-READ-A1B2-C3D4"), false, 3, 0, false, now.addDays(90));
    const qint64 readerExpired =
        addKey(reader, QStringLiteral("PLM-READ-E5F6-G7H8"), false, 1, 0, false, now.addDays(-5));
    const qint64 readerDynamic =
        addKey(reader, QStringLiteral("PLM-READ-J9K2-L3M4"), true, 2, 30, false, now.addDays(20));
    const qint64 vpnLocked =
        addKey(vpn, QStringLiteral("PLM-VPN2-N5P6-Q7R8"), false, 2, 0, true, now.addDays(30));
    addKey(vpn, QStringLiteral("PLM-VPN2-S9T2-U3V4"), true, 1, 7, false, QDateTime());
    const qint64 photoKey =
        addKey(photo, QStringLiteral("PLM-PHOT-W5X6-Y7Z8"), false, 5, 0, false, now.addDays(365));
    addKey(photo, QStringLiteral("PLM-PHOT-A2B3-C4D5"), true, 1, 90, false, QDateTime());
    addKey(lab, QStringLiteral("PLM-QLAB-E6F7-G8H9"), false, 1, 0, false, now.addDays(60));
    const qint64 labDynamic =
        addKey(lab, QStringLiteral("PLM-QLAB-J2K3-L4M5"), true, 1, 14, false, now.addDays(12));

    nextId = 1;
    addDevice(readerActive, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
              QStringLiteral("MacBook Pro của An"), false, now.addDays(-20));
    addDevice(readerActive, QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0"),
              QStringLiteral("iPhone 15"), false, now.addDays(-3));
    addDevice(readerExpired, QStringLiteral("3B241101-E2BB-4255-8CAF-4136C566A962"),
              QStringLiteral("Surface Go"), false, now.addDays(-40));
    addDevice(readerDynamic, QStringLiteral("9C5B94B1-35AD-49BB-B118-8E8FC24ABF80"),
              QStringLiteral("Pixel 8"), false, now.addDays(-10));
    addDevice(vpnLocked, QStringLiteral("A8098C1A-F86E-11DA-BD1A-00112444BE1E"),
              QStringLiteral("ThinkPad X1"), true, now.addDays(-15));
    addDevice(photoKey, QStringLiteral("E902893A-9D22-3C7E-A7B8-D6E313B71D9F"),
              QStringLiteral("iPad Air"), false, now.addDays(-1));
    addDevice(labDynamic, QStringLiteral("16FD2706-8BAF-433B-82EB-8C7FADA847DA"),
              QStringLiteral("Galaxy S24"), false, now.addDays(-2));

    nextId = 1000; // ids of new records stay clear of the sample ones
}

// Returns the first match in id order, or null. The pointer leads into the table, so changes
// through it are kept, and it is valid until that account is erased.
Account* SampleData::accountNamed(const QString& nameOrEmail) {
    for (auto& [id, account] : accounts) {
        // The empty check keeps an empty text from matching an account that has no address.
        if (SampleText::sameText(account.username, nameOrEmail) ||
            (!account.email.isEmpty() && SampleText::sameText(account.email, nameOrEmail)))
            return &account;
    }
    return nullptr;
}

// An empty user name or address is not compared, so a caller can ask about just one of them.
// exceptId lets an account keep its own name when it is edited; 0 excludes nobody, as ids start at
// 1.
bool SampleData::nameTaken(const QString& username, const QString& email, qint64 exceptId) const {
    for (const auto& [id, account] : accounts) {
        if (id == exceptId)
            continue;
        if ((!username.isEmpty() && SampleText::sameText(account.username, username)) ||
            (!email.isEmpty() && SampleText::sameText(account.email, email)))
            return true;
    }
    return false;
}

// Gives 0 when the package does not exist. No account has that id, so sees() then lets only
// administrators through.
qint64 SampleData::ownerOfKey(const Key& key) const {
    const auto package = packages.find(key.packageId);
    return package == packages.end() ? 0 : package->second.ownerId;
}

qint64 SampleData::ownerOfDevice(const Device& device) const {
    const auto key = keys.find(device.keyId);
    return key == keys.end() ? 0 : ownerOfKey(key->second);
}

qint64 SampleData::usedPackages(qint64 accountId) const {
    return std::count_if(packages.begin(), packages.end(),
                         [&](const auto& entry) { return entry.second.ownerId == accountId; });
}

// Locked and expired keys count as well, since only the owner is compared.
qint64 SampleData::usedKeys(qint64 accountId) const {
    return std::count_if(keys.begin(), keys.end(),
                         [&](const auto& entry) { return ownerOfKey(entry.second) == accountId; });
}

void SampleData::removeDevicesOfKey(qint64 keyId) {
    std::erase_if(devices, [&](const auto& entry) { return entry.second.keyId == keyId; });
}

void SampleData::removeKey(qint64 keyId) {
    removeDevicesOfKey(keyId);
    keys.erase(keyId);
}

// The ids are gathered first because removeKey() erases from keys, which would invalidate the
// iterator of a loop still running over it.
void SampleData::removePackage(qint64 packageId) {
    QList<qint64> keyIds;
    for (const auto& [id, key] : keys) {
        if (key.packageId == packageId)
            keyIds.append(id);
    }
    for (const qint64 keyId : keyIds)
        removeKey(keyId);
    packages.erase(packageId);
}

// Ends the account's sessions except the one whose token is keepToken, so that a caller can spare
// the session in use.
void SampleData::endSessionsOf(qint64 accountId, const QString& keepToken) {
    for (auto it = sessions.begin(); it != sessions.end();) {
        // erase() already returns the next entry, so the iterator is advanced only when nothing
        // was erased; doing both would skip a session.
        if (it->accountId == accountId && it.key() != keepToken)
            it = sessions.erase(it);
        else
            ++it;
    }
}

// Draws codes until one is free. With 32 characters in 12 places there are 2^60 codes, so a second
// round is rare. The code is not reserved: it counts as taken only once a key with it is stored.
QString SampleData::newKeyCode() const {
    static constexpr QStringView alphabet = u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    while (true) {
        const QString code =
            QStringLiteral("PLM-%1-%2-%3")
                .arg(randomText(alphabet, 4), randomText(alphabet, 4), randomText(alphabet, 4));
        const bool taken = std::any_of(
            keys.begin(), keys.end(), [&](const auto& entry) { return entry.second.code == code; });
        if (!taken)
            return code;
    }
}
