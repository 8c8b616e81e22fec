/*
 * Checks that SharedText behaves like the QString it is made from, and that a decoded key list
 * stores a repeated package name once. The tests write JSON with keysNamed and decode it through
 * readSharedKeys, which accepts a result only if the direct reader and the document path agree.
 * Sharing is then proved by string storage and equality by value and hash. The last test instead
 * calls the direct reader alone and compares the heap before and after, so that the other path's
 * allocations stay out of the figure.
 */
#include "DeviceRecord.h"
#include "DirectDecode.h"
#include "JsonDecode.h"
#include "LicenseKey.h"
#include "SharedText.h"

#include <QList>
#include <QTest>

#include <malloc.h>

namespace {

// A key list whose keys carry these package names, each written into its JSON string as given.
QByteArray keysNamed(const QList<QByteArray>& names) {
    QByteArray json = "[";
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            json += ',';
        // Ids count from 1, and the other fields are constant, so two keys of a list differ only
        // in id and package name. Names go in unescaped: a caller may pass a JSON escape, but a
        // bare quote would end the string early.
        json += R"({"id":)" + QByteArray::number(i + 1) +
                R"(,"code":"K","packageID":1,"packageName":")" + names.at(i) +
                R"(","type":"static","maxDevices":1,"activeDevices":0,"isLocked":false})";
    }
    return json + ']';
}

// The keys read straight from the bytes, checked against the document path's.
QList<LicenseKey> readSharedKeys(const QByteArray& json) {
    const auto direct = JsonDecode::decodeDirectly<QList<LicenseKey>>(json);
    if (!direct)
        return {};
    const auto document = decodeJson<QList<LicenseKey>>(JsonDecode::parseDocument(json));
    // Disagreement gives an empty list, just as a refused body does, so a caller must check the
    // size before it indexes into the result.
    return *direct == document ? *direct : QList<LicenseKey>();
}

// Sums the blocks inside the arenas and those mapped on their own. A large list or table may be
// mapped separately, and uordblks alone would miss it.
size_t sharedTextHeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

class TestSharedText : public QObject {
    Q_OBJECT

private slots:
    void holdsItsText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("Pelmar Reader");
        QTest::newRow("non-ascii") << QStringLiteral("Máy chấm công 17");
        QTest::newRow("long") << QString(300, u'x');
    }
    // A text of a table of its own, as tests and forms make them: the same as its QString.
    void holdsItsText() {
        QFETCH(QString, text);
        const SharedText shared(text);
        QCOMPARE(shared.text(), text);
        QCOMPARE(shared.size(), text.size());
        QCOMPARE(shared.isEmpty(), text.isEmpty());
        QVERIFY(shared == text);
        QVERIFY(text == shared);
        QVERIFY(shared == QStringView(text));
        QVERIFY(shared == SharedText(text));
        QVERIFY(shared != SharedText(text + u'!'));
        // Equal values must hash alike, with and without a seed, or a SharedText and its QString
        // could not stand in for each other as hash keys.
        QCOMPARE(qHash(shared), qHash(text));
        QCOMPARE(qHash(shared, 0x5eed), qHash(text, 0x5eed));
        SharedText copy = shared;
        QVERIFY(copy == shared);
        SharedText moved = std::move(copy);
        QVERIFY(moved == shared);
        // The moved-from object is assigned before it is read again; nothing here relies on what
        // the move left in it.
        copy = SharedText(QStringLiteral("other"));
        QCOMPARE(copy.text(), QStringLiteral("other"));
        QVERIFY(SharedText() == SharedText(QString()));
    }

    // One string per distinct name in a list, whose records share it; equal to the same name of
    // another list, or of no list.
    void namesAreSharedAcrossTheRecordsOfAList() {
        // The JSON is a temporary that is gone after this statement, so the names compared below
        // cannot lean on its bytes.
        const QList<LicenseKey> keys =
            readSharedKeys(keysNamed({"Alpha", "Bảo Mật", "Alpha", "Bảo Mật", "Alpha"}));
        QCOMPARE(keys.size(), 5);
        QCOMPARE(keys.at(1).packageName.text(), QStringLiteral("Bảo Mật"));
        // isSharedWith compares the storage, not the characters, so two equal but separate strings
        // would fail here.
        QVERIFY(keys.at(0).packageName.text().isSharedWith(keys.at(2).packageName.text()));
        QVERIFY(keys.at(2).packageName.text().isSharedWith(keys.at(4).packageName.text()));
        QVERIFY(keys.at(1).packageName.text().isSharedWith(keys.at(3).packageName.text()));
        QVERIFY(keys.at(0).packageName != keys.at(1).packageName);

        const QList<LicenseKey> again = readSharedKeys(keysNamed({"Bảo Mật", "Alpha"}));
        QCOMPARE(again.size(), 2);
        QVERIFY(!again.at(1).packageName.text().isSharedWith(keys.at(0).packageName.text()));
        QVERIFY(again.at(1).packageName == keys.at(0).packageName);
        // The same name on both sides, but id 1 here against id 2 there.
        QVERIFY(again.at(0) != keys.at(1)); // other ids
        LicenseKey same = again.at(0);
        same.id = keys.at(1).id;
        QVERIFY(same == keys.at(1));
        QCOMPARE(qHash(same), qHash(keys.at(1)));
        // Now the name comes from no list at all, and equality and hash must still not depend on
        // where it is stored.
        same.packageName = QStringLiteral("Bảo Mật");
        QVERIFY(same == keys.at(1));
        QCOMPARE(qHash(same, 7), qHash(keys.at(1), 7));
    }

    void namesBeyondTheFastPath_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("text");
        // Spelled two ways, the same name: two places in the table, equal all the same.
        QTest::newRow("escaped") << QByteArray("Alpha") << QByteArray(R"(\u0041lpha)")
                                 << QStringLiteral("Alpha");
        QTest::newRow("escaped non-ascii")
            << QByteArray("B\xe1\xba\xa3o") << QByteArray(R"(B\u1ea3o)") << QStringLiteral("Bảo");
        QTest::newRow("long") << QByteArray(5000, 'n') << QByteArray(5000, 'n')
                              << QString(5000, u'n');
        QTest::newRow("empty") << QByteArray() << QByteArray() << QString();
    }
    void namesBeyondTheFastPath() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, text);
        // The first spelling lands at 0 and 3, the second at 2, and a different name at 1 as the
        // counterexample.
        const QList<LicenseKey> keys = readSharedKeys(keysNamed({first, "Other", second, first}));
        QCOMPARE(keys.size(), 4);
        for (const qsizetype i : {0, 2, 3}) {
            QCOMPARE(keys.at(i).packageName.text(), text);
            QVERIFY(keys.at(i).packageName == keys.at(0).packageName);
            QVERIFY(keys.at(i).packageName == SharedText(text));
            QCOMPARE(qHash(keys.at(i).packageName, 3), qHash(text, 3));
        }
        QVERIFY(keys.at(1).packageName != keys.at(0).packageName);
        // Only 0 and 3 are certain to be spelled alike, so only they must share storage; key 2 has
        // to be equal, no more.
        if (!text.isEmpty())
            QVERIFY(keys.at(3).packageName.text().isSharedWith(keys.at(0).packageName.text()));
    }

    // Every name distinct, as a hostile service may send them: the table grows with the names
    // the body holds, never past a small multiple of the body, and every name stays its own.
    void manyDistinctNamesStayBounded_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        QTest::newRow("short") << 60000 << 1;
        QTest::newRow("long") << 2000 << 2000;
    }
    void manyDistinctNamesStayBounded() {
        QFETCH(int, count);
        QFETCH(int, length);
        QList<QByteArray> names;
        names.reserve(count);
        // The length is a minimum, since rightJustified pads but does not cut: in the short row
        // 59999 becomes "1aan", four characters despite a length of 1.
        for (int i = 0; i < count; ++i)
            names.append(QByteArray::number(i, 36).rightJustified(length, 'n'));
        const QByteArray json = keysNamed(names);
        names.clear();
        malloc_trim(0);
        const size_t before = sharedTextHeapInUse();
        const auto keys = JsonDecode::decodeDirectly<QList<LicenseKey>>(json);
        // The JSON is alive at both readings and cancels out, and the decoded list must still be
        // alive here to be counted.
        const size_t held = sharedTextHeapInUse() - before;
        QVERIFY(keys.has_value());
        QCOMPARE(keys->size(), count);
        QCOMPARE(
            keys->at(count - 1).packageName.text(),
            QString::fromLatin1(QByteArray::number(count - 1, 36).rightJustified(length, 'n')));
        QVERIFY(keys->at(0).packageName != keys->at(1).packageName);
        // In the long row a key takes about 2120 bytes of JSON, which allows 5300. Its name takes
        // 4000 as UTF-16, leaving some 1300 for the record and its part of the table.
        QVERIFY2(
            double(held) <= 2.5 * double(json.size()),
            qPrintable(QStringLiteral("%1 bytes held for %2 of JSON").arg(held).arg(json.size())));
    }
};

QTEST_GUILESS_MAIN(TestSharedText)
#include "tst_SharedText.moc"
