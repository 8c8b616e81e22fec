/*
 * Tops up the data with generated records until the totals are reached. Accounts come first, then
 * packages, keys and devices, because each later kind draws its owner, package or key from the ids
 * gathered before it. Those ids include the records that were already there. One generator with a
 * fixed seed makes the choices, so adding, removing or moving a draw changes the records generated
 * after it.
 */
#include "SampleScale.h"

#include "SampleData.h"
#include "SampleText.h"

#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>

using namespace SampleRecords;
using SampleText::randomHex;

namespace SampleScale {

void scaleTo(SampleData& data, int count) {
    // A negative count is taken as 0. Totals are only ever raised: a kind that already has enough
    // records is left as it is.
    const qint64 wantedKeys = std::max<qint64>(count, 0);
    const qint64 wantedDevices = wantedKeys;
    // Whole division: 25 keys go with 2 packages and 2 accounts. A count below 10 adds no package,
    // so its keys need one that is already in the data.
    const qint64 wantedPackages = wantedKeys / 10;
    const qint64 wantedAccounts = wantedKeys / 10;
    QRandomGenerator random(20240611);
    const QDateTime now = SampleText::nowUtc();
    const auto pick = [&](const auto& list) { return list[random.bounded(int(std::size(list)))]; };

    static const char* const familyNames[] = {
        "Nguyễn", "Trần", "Lê", "Phạm",  "Hoàng",   "Huỳnh", "Phan",   "Vũ",    "Võ",
        "Đặng",   "Bùi",  "Đỗ", "Smith", "Johnson", "Brown", "Taylor", "Walker"};
    static const char* const givenNames[] = {"Minh Anh",  "Thu Trang", "Quốc Bảo", "Ngọc Lan",
                                             "Hoàng Nam", "Thảo Vy",   "Đức Huy",  "Mai Linh",
                                             "Emily",     "James",     "Olivia",   "Daniel",
                                             "Sophie",    "Liam",      "Grace",    "Noah"};
    static const char* const productNames[] = {
        "Pelmar Reader",   "Night Shift VPN", "Photo Tools", "Máy chấm công",  "Kiosk Lite",
        "Sổ tay bán hàng", "Studio Mobile",   "Quản lý kho", "Cloud Backup",   "Lịch học",
        "POS Café",        "Điểm danh",       "Mail Guard",  "Trợ lý kế toán", "Field Notes"};
    static const char* const deviceModels[] = {
        "MacBook Pro", "MacBook Air", "iMac",     "iPhone 15",   "iPhone 13 mini",
        "iPad Air",    "Galaxy S24",  "Pixel 8",  "ThinkPad X1", "Surface Go",
        "Kiosk quầy",  "Máy POS",     "Dell XPS", "Mac mini",    "Xiaomi 14"};
    static const char* const owners[] = {"của An", "của Lan", "văn phòng",  "quầy 2", "kho",
                                         "of Sam", "of Kim",  "front desk", "lab",    "nhà"};

    // Accounts: ordinary users with quotas, one in twenty an administrator.
    QList<qint64> ownerIds;
    // Existing accounts can own generated packages too.
    for (const auto& [id, account] : data.accounts)
        ownerIds.append(id);
    // Counting starts at the present size, so the number in the name carries on from there: with 4
    // accounts in the data, the first new one has n = 4 and is called user00005.
    for (qint64 n = qint64(data.accounts.size()); n < wantedAccounts; ++n) {
        const QString family = QString::fromUtf8(pick(familyNames));
        const QString given = QString::fromUtf8(pick(givenNames));
        const QString username = QStringLiteral("user%1").arg(n + 1, 5, 10, QLatin1Char('0'));
        // With n = 20 this makes user00021 an administrator. Ordinary accounts get a quota of 5 to
        // 54 packages and 100 to 2099 keys.
        const bool admin = n % 20 == 0;
        Account& account = data.addAccount(
            username, admin ? QStringLiteral("admin") : QStringLiteral("user"),
            username + QStringLiteral("@example.vn"), family + u' ' + given,
            admin ? 0 : 5 + random.bounded(50), admin ? 0 : 100 + random.bounded(2000));
        account.setPassword(randomHex(12));
        account.createdAt = now.addDays(-random.bounded(5 * 365));
        // About one account in four keeps an invalid lastLoginAt, which stands for no sign-in yet.
        if (random.bounded(4) != 0)
            account.lastLoginAt = now.addSecs(-qint64(random.bounded(90 * 86400)));
        ownerIds.append(account.id);
    }

    QList<qint64> packageIds;
    for (const auto& [id, package] : data.packages)
        packageIds.append(id);
    for (qint64 n = qint64(data.packages.size()); n < wantedPackages; ++n) {
        const qint64 id = data.nextId++;
        const QString name = QString::fromUtf8(pick(productNames)) + u' ' + QString::number(n + 1);
        // The values follow the order of the fields in Package, so a field inserted there shifts
        // them. Braced values are evaluated from left to right, which keeps the draws in a fixed
        // order. About a third of the packages have no contact link, and one in twenty is under
        // maintenance.
        data.packages[id] =
            Package{id,
                    ownerIds[random.bounded(int(ownerIds.size()))],
                    name,
                    randomHex(16),
                    random.bounded(3) == 0 ? QString()
                                           : QStringLiteral("https://t.me/pelmar_%1").arg(n + 1),
                    random.bounded(20) == 0,
                    random.bounded(2) == 0};
        packageIds.append(id);
    }

    // Key codes are made unique by their number: an odd multiplier permutes the 60-bit values
    // that the twelve characters of base 32 spell.
    static constexpr char codeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const auto keyCode = [&](qint64 n) {
        // The mask keeps the product modulo 2^60, which is 12 characters of 5 bits each.
        // Characters are taken from the low end: for n = 1 the first four remainders are 21, 0, 31
        // and 20, so the code starts with PLM-XA9W. An even multiplier would let two numbers share
        // a code.
        quint64 value = (quint64(n) * 0x9E3779B97F4A7C15ull) & ((quint64(1) << 60) - 1);
        QString code = QStringLiteral("PLM");
        for (int group = 0; group < 3; ++group) {
            code += u'-';
            for (int i = 0; i < 4; ++i) {
                code += QLatin1Char(codeAlphabet[value % 32]);
                value /= 32;
            }
        }
        return code;
    };
    QList<qint64> keyIds;
    for (const auto& [id, key] : data.keys)
        keyIds.append(id);
    for (qint64 n = qint64(data.keys.size()); n < wantedKeys; ++n) {
        const qint64 id = data.nextId++;
        const bool dynamic = random.bounded(3) == 0;
        // Expiry dates from two years ago to three years ahead: about a third have expired.
        const QDateTime expiresAt = now.addDays(random.bounded(5 * 365) - 2 * 365);
        // Only dynamic keys carry days, from 7 to 366. About a quarter of them have no expiry
        // date, like a key that has not been activated; the other keys always get one.
        data.keys[id] = Key{id,
                            packageIds[random.bounded(int(packageIds.size()))],
                            keyCode(n + 1),
                            dynamic,
                            1 + random.bounded(5),
                            dynamic ? 7 + random.bounded(360) : 0,
                            random.bounded(12) == 0,
                            dynamic && random.bounded(4) == 0 ? QDateTime() : expiresAt};
        keyIds.append(id);
    }

    // Each device picks its key independently, so one key can have several devices and another
    // none.
    for (qint64 n = qint64(data.devices.size()); n < wantedDevices; ++n) {
        const qint64 id = data.nextId++;
        // fromRfc4122() reads the binary form of a UUID, so the hex text is turned back into bytes
        // first.
        const QString uuid = QUuid::fromRfc4122(QByteArray::fromHex(randomHex(16).toLatin1()))
                                 .toString(QUuid::WithoutBraces)
                                 .toUpper();
        const QString name = QString::fromUtf8(pick(deviceModels)) + u' ' +
                             QString::fromUtf8(pick(owners)) + u' ' +
                             QString::number(random.bounded(1000));
        // The activation time combines a whole number of days, 0 to 1459, with a separate draw of
        // seconds within a day, so it lies in the past four years and never after now.
        data.devices[id] =
            Device{id,
                   keyIds[random.bounded(int(keyIds.size()))],
                   uuid,
                   name,
                   random.bounded(25) == 0,
                   now.addSecs(-qint64(random.bounded(4 * 365)) * 86400 - random.bounded(86400))};
    }
    // Records created later get ids from 1000 on, even if nothing was generated; a counter already
    // past 1000 stays where it is.
    data.nextId = std::max<qint64>(data.nextId, 1000);
}

} // namespace SampleScale
