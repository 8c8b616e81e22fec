/*
 * Checks the compact texts used for device UUIDs and key codes. ASCII up to a fixed capacity is
 * held inline and other text in a second form, yet both have to compare, hash and convert like the
 * equal QString. checkHolds tests single texts, comparesAcrossForms tests pairs, and the later
 * tests put the texts into records: in a growing list, and decoded by the direct JSON reader and
 * by the document path, which must agree.
 */
#include "CompactText.h"
#include "DeviceRecord.h"
#include "DirectDecode.h"
#include "JsonDecode.h"
#include "LicenseKey.h"

#include <QList>
#include <QTest>

namespace {

QString repeated(char c, int count) {
    return QString(count, QLatin1Char(c));
}

// The checks every text must pass, whichever its form.
template <typename Compact> void checkHolds(const QString& text, bool inlineForm) {
    const Compact compact(text);
    // Checked on its own because the remaining comparisons would also pass for a text held in the
    // wrong form.
    QCOMPARE(compact.isInline(), inlineForm);
    // QString treats null and empty as equal, so the two empty rows don't settle which of them
    // toString() returns.
    QCOMPARE(compact.toString(), text);
    QCOMPARE(compact.size(), text.size());
    QCOMPARE(compact.isEmpty(), text.isEmpty());
    QVERIFY(compact == text);
    QVERIFY(compact == QStringView(text));
    QVERIFY(text == compact);
    // The inline bytes can be viewed directly; the other form gives an empty view. The expected
    // view points into a temporary QByteArray, which lives until the comparison is finished.
    QCOMPARE(compact.inlineAscii(),
             inlineForm ? QLatin1StringView(text.toLatin1()) : QLatin1StringView());
    // Hashed as the equal QString, whatever the seed.
    QCOMPARE(qHash(compact), qHash(text));
    // A second seed shows that the seed takes part in the hash; the call above uses the default
    // one.
    QCOMPARE(qHash(compact, 0x5eed), qHash(text, 0x5eed));

    Compact copy(compact);
    QVERIFY(copy == compact);
    // Takes its value from the copy, so that compact stays intact as the reference for the
    // comparisons that follow.
    Compact moved(std::move(copy));
    QVERIFY(moved == compact);
    QVERIFY(copy.isEmpty()); // moved from: empty
    Compact assigned;
    // One object is assigned three times: over an empty text, then by a short inline one, then by
    // move. For a long text it passes from the inline form to the other, back to inline and over
    // again, so each assignment has to replace the old form completely.
    assigned = compact;
    QVERIFY(assigned == compact);
    assigned = Compact(QStringLiteral("X"));
    QCOMPARE(assigned.toString(), QStringLiteral("X"));
    assigned = std::move(moved);
    QVERIFY(assigned == compact);
}

// A device list with `uuid` and `keyCode` as written into its JSON strings.
QByteArray deviceJson(const QByteArray& uuid, const QByteArray& keyCode) {
    // The texts go in without escaping, which lets a row choose its own JSON escapes. A bare
    // quotation mark would end the string early, so it has to arrive as \".
    return R"([{"id":1,"uuid":")" + uuid + R"(","deviceName":"d","packageName":"p","keyCode":")" +
           keyCode + R"(","isLocked":false,"activatedAt":"2025-01-31T08:00:00Z"}])";
}

// A key list with `code` as written into its JSON string.
QByteArray keyListJson(const QByteArray& code) {
    return R"([{"id":1,"code":")" + code +
           R"(","packageID":2,"packageName":"p","type":"static",)"
           R"("maxDevices":1,"activeDevices":0,"isLocked":false}])";
}

} // namespace

class TestCompactText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsAnyText_data() {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inlineForm");
        // A test row can't hold a type, so the capacity stands for it, and the same texts are
        // tried against the limits of both types.
        for (const int capacity : {UuidText::capacity, KeyCodeText::capacity}) {
            QTest::addRow("empty %d", capacity) << capacity << QString() << true;
            QTest::addRow("empty, not null %d", capacity) << capacity << QStringLiteral("") << true;
            QTest::addRow("short ASCII %d", capacity)
                << capacity << QStringLiteral("PM-AB12") << true;
            QTest::addRow("ASCII at capacity %d", capacity)
                << capacity << repeated('A', capacity) << true;
            QTest::addRow("ASCII past capacity %d", capacity)
                << capacity << repeated('A', capacity + 1) << false;
            QTest::addRow("ASCII far past capacity %d", capacity)
                << capacity << repeated('z', 4 * capacity) << false;
            // Control characters and DEL lie below 0x80 and count as ASCII, so they are held
            // inline.
            QTest::addRow("control and DEL %d", capacity)
                << capacity << QStringLiteral("\t\x7f\n") << true;
            // U+00E9 would fit into one byte, but the inline form is for ASCII and not for
            // Latin-1.
            QTest::addRow("Latin-1 %d", capacity)
                << capacity << QStringLiteral("caf\u00e9") << false;
            QTest::addRow("Vietnamese %d", capacity)
                << capacity << QString::fromUtf8("Máy chấm công") << false;
            QTest::addRow("surrogate pair %d", capacity)
                << capacity << QString::fromUtf8("key-\xF0\x9F\x94\x91") << false;
            // Not valid UTF-16 on its own. A detour through UTF-8 would replace it, while
            // checkHolds expects the same code unit back.
            QTest::addRow("lone surrogate %d", capacity)
                << capacity << QString(QChar(char16_t(0xd800))) << false;
            // The length fits exactly, so the last character alone rules out the inline form. The
            // low byte of U+0100 is 0, so a check that looked at low bytes would take it for
            // ASCII.
            QTest::addRow("non-ASCII at capacity %d", capacity)
                << capacity << repeated('A', capacity - 1) + QChar(char16_t(0x100)) << false;
        }
    }
    void holdsAnyText() {
        QFETCH(int, capacity);
        QFETCH(QString, text);
        QFETCH(bool, inlineForm);
        // Turns the capacity back into a type. This needs the two capacities to differ; if they
        // were equal, KeyCodeText would go untested here.
        if (capacity == UuidText::capacity)
            checkHolds<UuidText>(text, inlineForm);
        else
            checkHolds<KeyCodeText>(text, inlineForm);
    }

    void comparesAcrossForms_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Past the capacity of KeyCodeText: bothReadersHoldTextsAlike expects even a 24-letter key
        // code not to be inline.
        const QString longText = repeated('A', 30);
        QTest::newRow("inline, equal") << "PM-AB12"
                                       << "PM-AB12";
        QTest::newRow("inline, one letter apart") << "PM-AB12"
                                                  << "PM-AB13";
        QTest::newRow("inline, a prefix") << "PM-AB"
                                          << "PM-AB12";
        QTest::newRow("inline, letter case") << "pm-ab12"
                                             << "PM-AB12";
        QTest::newRow("inline and empty") << ""
                                          << "A";
        QTest::newRow("other form, equal") << longText << longText;
        QTest::newRow("other form, last letter apart") << longText << longText.chopped(1) + u'B';
        // The ASCII part is the same in both, so a comparison that stopped at the end of the
        // shorter text would call them equal.
        QTest::newRow("inline and other form, alike in ASCII")
            << "caf" << QStringLiteral("caf\u00e9");
        QTest::newRow("inline and other form, one past capacity")
            << repeated('A', KeyCodeText::capacity) << repeated('A', KeyCodeText::capacity + 1);
        QTest::newRow("non-ASCII, equal") << QStringLiteral("\u00e9") << QStringLiteral("\u00e9");
    }
    void comparesAcrossForms() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const KeyCodeText x(a);
        const KeyCodeText y(b);
        // QString's own comparison sets the expected result, so the rows need no column for it.
        const bool equal = a == b;
        QCOMPARE(x == y, equal);
        QCOMPARE(x != y, !equal);
        QCOMPARE(x == b, equal);
        // toLatin1() replaces characters that Latin-1 lacks, so the expected side makes the same
        // round trip before it compares.
        QCOMPARE(x == QLatin1StringView(b.toLatin1()), a == QString::fromLatin1(b.toLatin1()));
        // Equal texts must hash alike; unequal ones may collide, so nothing is asked of them.
        if (equal)
            QCOMPARE(qHash(x, 7), qHash(y, 7));
        // Built from Latin-1 bytes, a text is held as when built from its QString.
        if (a == QString::fromLatin1(a.toLatin1())) {
            // The byte array is gone after this statement, so the checks below hold only if the
            // text has copied its bytes.
            const KeyCodeText fromBytes(QLatin1StringView(a.toLatin1()));
            QVERIFY(fromBytes == x);
            QCOMPARE(fromBytes.isInline(), x.isInline());
            QCOMPARE(qHash(fromBytes, 7), qHash(x, 7));
        }
    }

    // Records are moved with memcpy when their list grows; a text in either form survives it.
    void survivesTheListGrowing() {
        // No space is reserved, so the list has to move its records to larger storage repeatedly
        // while it grows to 2000.
        QList<DeviceRecord> devices;
        for (int i = 0; i < 2000; ++i) {
            DeviceRecord device;
            device.id = i;
            // Odd records get a short ASCII text, held inline; even ones get Vietnamese letters
            // and 40 more characters, held in the other form. Both kinds thus lie side by side
            // whenever the storage moves.
            device.uuid = i % 2 ? QStringLiteral("U-%1").arg(i)
                                : QString::fromUtf8("thiết bị %1 ").arg(i) + repeated('x', 40);
            device.keyCode = QStringLiteral("K-%1").arg(i);
            devices.append(device);
        }
        for (int i = 0; i < 2000; ++i) {
            QCOMPARE(devices.at(i).uuid.isInline(), i % 2 == 1);
            QCOMPARE(devices.at(i).uuid.toString(),
                     i % 2 ? QStringLiteral("U-%1").arg(i)
                           : QString::fromUtf8("thiết bị %1 ").arg(i) + repeated('x', 40));
            QCOMPARE(devices.at(i).keyCode, QStringLiteral("K-%1").arg(i));
        }
        // The copy shares its storage with devices until the removal below makes the two separate.
        // From then on the copied records must own their texts.
        const QList<DeviceRecord> copy = devices;
        devices.remove(0, 1000);
        QCOMPARE(copy.size(), 2000);
        // Record 998 is among the 1000 removed from devices and, being even, is not inline: its
        // text has to survive the destruction of its twin.
        QCOMPARE(copy.at(998).uuid.toString().left(12), QString::fromUtf8("thiết bị 998"));
    }

    // The direct reader and the document path hold every text alike, escaped or not.
    void bothReadersHoldTextsAlike_data() {
        QTest::addColumn<QByteArray>("uuid");
        QTest::addColumn<QByteArray>("keyCode");
        QTest::addColumn<QString>("uuidText");
        QTest::addColumn<QString>("keyCodeText");
        QTest::addColumn<bool>("inlineForm");
        const QByteArray uuid = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
        QTest::newRow("plain") << uuid << QByteArray("PM-ABCD-EFGH-JKLM")
                               << QString::fromLatin1(uuid) << QStringLiteral("PM-ABCD-EFGH-JKLM")
                               << true;
        QTest::newRow("empty") << QByteArray() << QByteArray() << QString() << QString() << true;
        QTest::newRow("ASCII written as escapes")
            << QByteArray("\\u0041\\/B") << QByteArray("K\\\"1") << QStringLiteral("A/B")
            << QStringLiteral("K\"1") << true;
        QTest::newRow("non-ASCII") << QByteArray("m\xc3\xa1y") << QByteArray("m\\u00e1y")
                                   << QString::fromUtf8("máy") << QString::fromUtf8("máy") << false;
        // 40 and 24 letters are too long for their types, while the 36 and 17 characters of the
        // "plain" row fit.
        QTest::newRow("past capacity") << QByteArray(40, 'U') << QByteArray(24, 'K')
                                       << repeated('U', 40) << repeated('K', 24) << false;
    }
    void bothReadersHoldTextsAlike() {
        QFETCH(QByteArray, uuid);
        QFETCH(QByteArray, keyCode);
        QFETCH(QString, uuidText);
        QFETCH(QString, keyCodeText);
        QFETCH(bool, inlineForm);
        const QByteArray json = deviceJson(uuid, keyCode);
        QString inexact;
        const std::optional<QList<DeviceRecord>> direct =
            JsonDecode::decodeDirectly<QList<DeviceRecord>>(json, &inexact);
        // A failed QVERIFY leaves the function, so the optional isn't dereferenced below unless it
        // has a value.
        QVERIFY(direct.has_value());
        const auto document = decodeJson<QList<DeviceRecord>>(JsonDecode::parseDocument(json));
        QCOMPARE(direct->size(), 1);
        QVERIFY(*direct == document);
        QCOMPARE(qHash(direct->first()), qHash(document.first()));
        QCOMPARE(direct->first().uuid, uuidText);
        QCOMPARE(direct->first().keyCode, keyCodeText);
        // Equality doesn't reveal the form, so it is checked separately for each reader.
        QCOMPARE(direct->first().uuid.isInline(), inlineForm);
        QCOMPARE(document.first().uuid.isInline(), inlineForm);

        // The same key code goes through the other record type that carries one.
        const QByteArray keyJson = keyListJson(keyCode);
        const auto directKeys = JsonDecode::decodeDirectly<QList<LicenseKey>>(keyJson, &inexact);
        QVERIFY(directKeys.has_value());
        QVERIFY(*directKeys == decodeJson<QList<LicenseKey>>(JsonDecode::parseDocument(keyJson)));
        QCOMPARE(directKeys->first().code, keyCodeText);
    }
};

QTEST_GUILESS_MAIN(TestCompactText)
#include "tst_CompactText.moc"
