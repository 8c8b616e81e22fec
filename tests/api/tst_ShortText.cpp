/*
 * Checks ShortText, which keeps a text inside the object while its UTF-8 form fits the capacity
 * and elsewhere otherwise, and which must act like the same QString in both forms. The first tests
 * cover single values, copies, moves and a growing record list. Next, one device is decoded by the
 * direct reader and by the document path, and text, hash and form must match. The last two decode
 * 20000 records and compare the heap before and after, so that a separate block per text would
 * show up as extra bytes per record.
 */
#include "AdminPackage.h"
#include "AdminUser.h"
#include "DeviceRecord.h"
#include "DirectDecode.h"
#include "JsonDecode.h"
#include "ShortText.h"

#include <QList>
#include <QTest>

#include <malloc.h>
#include <optional>

namespace {

// A device list whose devices carry these names, each written into its JSON string as given.
QByteArray devicesNamed(const QList<QByteArray>& names) {
    QByteArray json = "[";
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            json += ',';
        // Every device has the same package name, so the list needs just one entry for it and the
        // heap figure is left to the device names.
        json += R"({"id":)" + QByteArray::number(i + 1) + R"(,"uuid":"U","deviceName":")" +
                names.at(i) +
                R"(","packageName":"p","keyCode":"K","isLocked":false,)"
                R"("activatedAt":"2025-01-31T08:00:00Z"})";
    }
    return json + ']';
}

// A user list whose users carry a Vietnamese full name and two dates, or a package list whose
// packages carry a contact link; their other texts are left out.
QByteArray usersOrPackagesJson(bool users, int count) {
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i > 0)
            json += ',';
        // The longest texts stay short: for n = 19999 the full name takes 19 UTF-8 bytes and the
        // link 25.
        if (users)
            json += "{\"id\":" + n + ",\"full_name\":\"Nguy\xe1\xbb\x85n V\xc4\x83n " + n +
                    "\",\"created_at\":\"2025-01-31T08:00:00.000Z\","
                    "\"last_login_at\":\"2025-06-01T12:00:00.000Z\"}";
        else
            json += "{\"id\":" + n + ",\"name\":\"\",\"contactLink\":\"https://t.me/pelmar_" + n +
                    "\"}";
    }
    return json + ']';
}

// The heap's own count of bytes in use is glibc's: the address sanitizer's allocator replaces it.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool heapCountsBytes = true;
#else
// False makes both heap tests skip when they run; their bodies are still compiled.
constexpr bool heapCountsBytes = false;
#endif

// Adds separately mapped blocks to those in the arenas, because the storage of a list of 20000
// records is large enough to be mapped on its own.
size_t shortTextHeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

class TestShortText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsAnyText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inlineForm");
        QTest::addColumn<bool>("ascii");
        const int capacity = ShortText::capacity;
        QTest::newRow("null") << QString() << true << true;
        QTest::newRow("empty, not null") << QStringLiteral("") << true << true;
        QTest::newRow("ASCII") << QStringLiteral("Bench iPad 7") << true << true;
        QTest::newRow("ASCII at capacity") << QString(capacity, u'A') << true << true;
        // The ascii column means inline and ASCII together: this text is pure ASCII, yet false is
        // expected because it does not fit.
        QTest::newRow("ASCII past capacity") << QString(capacity + 1, u'A') << false << false;
        QTest::newRow("Vietnamese")
            << QString::fromUtf8("Máy chấm công của Lan 17") << true << false;
        // Capacity is counted in UTF-8 bytes. With an odd capacity such as 31, 15 letters of two
        // bytes and the x fill it exactly.
        QTest::newRow("two-byte letters at capacity")
            << QString(capacity / 2, QChar(0xe9)) + u'x' << true << false;
        // One UTF-16 unit fewer than the capacity, but capacity - 2 bytes plus 3 make one byte too
        // many.
        QTest::newRow("three-byte letter one byte past capacity")
            << QString(capacity - 2, u'a') + QChar(0x1ea5) << false << false;
        QTest::newRow("surrogate pair")
            << QString::fromUtf8("key \xF0\x9F\x94\x91 17") << true << false;
        // A surrogate without its partner has no UTF-8 form, so even a single character must be
        // kept outside the inline form to come back unchanged.
        QTest::newRow("lone high surrogate") << QString(QChar(char16_t(0xd800))) << false << false;
        QTest::newRow("lone low surrogate, then ASCII")
            << QString(QChar(char16_t(0xdc00))) + u'a' << false << false;
        QTest::newRow("control and DEL") << QStringLiteral("\t\x7f\n") << true << true;
    }
    void holdsAnyText() {
        QFETCH(QString, text);
        QFETCH(bool, inlineForm);
        QFETCH(bool, ascii);
        const ShortText held(text);
        QCOMPARE(held.isInline(), inlineForm);
        QCOMPARE(held.isAscii(), ascii);
        QCOMPARE(held.toString(), text);
        // The size is in UTF-16 units, whatever the stored bytes: the surrogate pair row takes 11
        // bytes in UTF-8 but has size 9.
        QCOMPARE(held.size(), text.size());
        QCOMPARE(held.isEmpty(), text.isEmpty());
        QVERIFY(held == text);
        QVERIFY(!(held == QString(text + u'x')));
        QCOMPARE(qHash(held), qHash(text));
        QCOMPARE(qHash(held, 0x5eed), qHash(text, 0x5eed));
        // The view is copied to a QString inside the callback, so nothing depends on the viewed
        // characters after it returns.
        QCOMPARE(held.view([](QStringView view) { return view.toString(); }), text);
        QCOMPARE(held.inlineAscii(),
                 ascii ? QLatin1StringView(text.toLatin1()) : QLatin1StringView());

        // From its UTF-8 bytes, as a reader keeps it, wherever UTF-8 can hold it.
        if (inlineForm || text.size() > ShortText::capacity) {
            // Lone surrogates do not get here: toUtf8 would replace them, and the result could not
            // equal the original.
            const ShortText fromBytes = ShortText::fromUtf8(text.toUtf8());
            QVERIFY(fromBytes == held);
            QCOMPARE(fromBytes.isInline(), held.isInline());
            QCOMPARE(qHash(fromBytes, 7), qHash(held, 7));
        }

        ShortText copy(held);
        QVERIFY(copy == held);
        ShortText moved(std::move(copy));
        QVERIFY(moved == held);
        QVERIFY(copy.isEmpty()); // moved from: empty
        // This object goes from empty to the row's text, to a short one and back to the row's
        // text, so rows that are not inline change form in both directions.
        ShortText assigned;
        assigned = held;
        QVERIFY(assigned == held);
        assigned = ShortText(QStringLiteral("X"));
        QCOMPARE(assigned.toString(), QStringLiteral("X"));
        assigned = std::move(moved);
        QVERIFY(assigned == held);
    }

    // Records are moved with memcpy when their list grows; a name in either form survives it.
    void survivesTheListGrowing() {
        // Odd numbers give an inline name, such as "Máy 7" with 6 bytes; even ones get 40 more
        // letters and never fit.
        const auto nameOf = [](int i) {
            return i % 2 ? QString::fromUtf8("Máy %1").arg(i)
                         : QString::fromUtf8("thiết bị %1 ").arg(i) + QString(40, u'x');
        };
        QList<DeviceRecord> devices;
        for (int i = 0; i < 2000; ++i) {
            DeviceRecord device;
            device.id = i;
            device.deviceName = nameOf(i);
            devices.append(device);
        }
        // The copy shares the list's storage until the removal below, which must detach and leave
        // all 2000 records here intact.
        const QList<DeviceRecord> copy = devices;
        devices.remove(0, 1000);
        for (int i = 0; i < 2000; ++i) {
            QCOMPARE(copy.at(i).deviceName.isInline(), i % 2 == 1);
            QCOMPARE(copy.at(i).deviceName.toString(), nameOf(i));
        }
        QCOMPARE(devices.first().deviceName.toString(), nameOf(1000));
    }

    // The direct reader and the document path hold every name alike, escaped or not.
    void bothReadersHoldNamesAlike_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inlineForm");
        QTest::newRow("ASCII") << QByteArray("Bench iPad") << QStringLiteral("Bench iPad") << true;
        QTest::newRow("empty") << QByteArray() << QString() << true;
        QTest::newRow("Vietnamese") << QByteArray("M\xc3\xa1y ch\xe1\xba\xa5m c\xc3\xb4ng")
                                    << QString::fromUtf8("Máy chấm công") << true;
        QTest::newRow("escapes") << QByteArray("M\\u00e1y \\\"A\\\"\\/B")
                                 << QString::fromUtf8("Máy \"A\"/B") << true;
        QTest::newRow("escaped surrogate pair")
            << QByteArray("k\\ud83d\\udd11") << QString::fromUtf8("k\xF0\x9F\x94\x91") << true;
        QTest::newRow("past capacity") << QByteArray(32, 'n') << QString(32, u'n') << false;
        // Seven times "Máy " is only 28 UTF-16 units but 35 bytes in UTF-8, so this row fails if
        // the limit is measured in units.
        QTest::newRow("non-ASCII past capacity") << QByteArray("M\xc3\xa1y ").repeated(7)
                                                 << QString::fromUtf8("Máy ").repeated(7) << false;
    }
    void bothReadersHoldNamesAlike() {
        QFETCH(QByteArray, written);
        QFETCH(QString, name);
        QFETCH(bool, inlineForm);
        const QByteArray json = devicesNamed({written});
        QString inexact;
        const auto direct = JsonDecode::decodeDirectly<QList<DeviceRecord>>(json, &inexact);
        QVERIFY(direct.has_value());
        const auto document = decodeJson<QList<DeviceRecord>>(JsonDecode::parseDocument(json));
        QCOMPARE(direct->size(), 1);
        QVERIFY(*direct == document);
        QCOMPARE(qHash(direct->first()), qHash(document.first()));
        QCOMPARE(direct->first().deviceName.toString(), name);
        // The form is asked of both results, since equal texts alone do not show where each reader
        // put the characters.
        QCOMPARE(direct->first().deviceName.isInline(), inlineForm);
        QCOMPARE(document.first().deviceName.isInline(), inlineForm);
    }

    // A long device list holds its short names inside its records: the list costs its records'
    // own bytes and no block per name, in any script.
    void longListHoldsNamesInItsRecords_data() {
        QTest::addColumn<QByteArray>("stem");
        QTest::newRow("ASCII") << QByteArray("MacBook Pro front desk ");
        // The literal is split because a hex escape takes every hex digit after it and would
        // swallow the "a". Both stems are 23 bytes, so names reach 26 with a three-digit number.
        QTest::newRow("Vietnamese") << QByteArray("Kiosk qu\xe1\xba\xa7y c\xe1\xbb\xa7"
                                                  "a Lan ");
    }
    void longListHoldsNamesInItsRecords() {
        if (!heapCountsBytes)
            QSKIP("Counts bytes with glibc's heap statistics.");
        QFETCH(QByteArray, stem);
        constexpr int count = 20000;
        QList<QByteArray> names;
        names.reserve(count);
        for (int i = 0; i < count; ++i)
            names.append(stem + QByteArray::number(i % 1000));
        const QByteArray json = devicesNamed(names);
        names.clear();
        malloc_trim(0);
        const size_t before = shortTextHeapInUse();
        const auto devices = JsonDecode::decodeDirectly<QList<DeviceRecord>>(json);
        // The JSON is in both readings and cancels out; what remains is the decoded list with the
        // capacity it reserved.
        const size_t held = shortTextHeapInUse() - before;
        QVERIFY(devices.has_value());
        QCOMPARE(devices->size(), count);
        QVERIFY(devices->at(count - 1).deviceName ==
                QString::fromUtf8(stem + QByteArray::number((count - 1) % 1000)));
        // The records and the list's one table of package names. The room reserved past the
        // last record is address space that nothing touches: not counted.
        const size_t unused = size_t(devices->capacity() - count) * sizeof(DeviceRecord);
        const double perDevice = double(held - unused) / count;
        // Four spare bytes per device make 80000 for the whole list: room for the small name
        // table, but too little for even the smallest heap block per name.
        QVERIFY2(perDevice <= double(sizeof(DeviceRecord)) + 4,
                 qPrintable(QStringLiteral("%1 bytes held per device of %2")
                                .arg(perDevice)
                                .arg(sizeof(DeviceRecord))));
    }

    // Users and packages hold their short free-form texts inside their records too: a list whose
    // other texts are empty costs its records' own bytes.
    void longListsOfUsersAndPackagesHoldTheirTexts_data() {
        QTest::addColumn<bool>("users");
        QTest::newRow("users") << true;
        QTest::newRow("packages") << false;
    }
    void longListsOfUsersAndPackagesHoldTheirTexts() {
        if (!heapCountsBytes)
            QSKIP("Counts bytes with glibc's heap statistics.");
        QFETCH(bool, users);
        constexpr int count = 20000;
        const QByteArray json = usersOrPackagesJson(users, count);
        malloc_trim(0);
        const size_t before = shortTextHeapInUse();
        qsizetype unused = 0;
        qsizetype recordBytes = 0;
        // Declared outside the branches so that the decoded list is still alive at the second heap
        // reading. Only the one under test is filled, and the other adds nothing.
        std::optional<QList<AdminUser>> userList;
        std::optional<QList<AdminPackage>> packageList;
        if (users) {
            userList = JsonDecode::decodeDirectly<QList<AdminUser>>(json);
            QVERIFY(userList && userList->size() == count);
            QVERIFY(userList->last().full_name ==
                    QString::fromUtf8("Nguyễn Văn %1").arg(count - 1));
            QVERIFY(userList->last().last_login_at == QStringLiteral("2025-06-01T12:00:00.000Z"));
            unused = userList->capacity() - count;
            recordBytes = sizeof(AdminUser);
        } else {
            packageList = JsonDecode::decodeDirectly<QList<AdminPackage>>(json);
            QVERIFY(packageList && packageList->size() == count);
            QVERIFY(packageList->last().contactLink ==
                    QStringLiteral("https://t.me/pelmar_%1").arg(count - 1));
            unused = packageList->capacity() - count;
            recordBytes = sizeof(AdminPackage);
        }
        // Reserved but unused records are taken off, as in the device test, using the size of
        // whichever record type was decoded.
        const size_t held = shortTextHeapInUse() - before - size_t(unused * recordBytes);
        const double perRecord = double(held) / count;
        QVERIFY2(
            perRecord <= double(recordBytes) + 4,
            qPrintable(
                QStringLiteral("%1 bytes held per record of %2").arg(perRecord).arg(recordBytes)));
    }
};

QTEST_GUILESS_MAIN(TestShortText)
#include "tst_ShortText.moc"
