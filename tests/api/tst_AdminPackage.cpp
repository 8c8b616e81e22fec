/*
 * Decodes AdminPackage from JSON texts and checks which spellings, types and nulls are accepted
 * and what the fields then hold. Each optional value can arrive under a camel case or a snake case
 * name, and the rows pin down which one wins and when decoding fails instead. Refused input must
 * raise DecodingError, both for a single package and for a list. The remaining checks cover
 * equality and hashing of decoded packages.
 */
#include "AdminPackage.h"
#include "JsonDecode.h"
#include "JsonText.h"

#include <QTest>

class TestAdminPackage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("maintenance");
        QTest::addColumn<bool>("guestMode");
        QTest::addColumn<qint64>("keys");
        QTest::addColumn<qint64>("devices");
        // Appends the given members to an object that already has id and name, then closes it, so
        // a non-empty members text must begin with a comma. Rows that are refused leave out the
        // expected values, because decodes returns before reading them.
        const auto row = [](const char* name, const char* members, bool accepted,
                            const char* token = "", const char* link = "", bool maintenance = false,
                            bool guestMode = false, qint64 keys = 0, qint64 devices = 0) {
            QTest::newRow(name) << (QByteArray(R"({"id":7,"name":"Vesk")") + members + "}")
                                << accepted << QString::fromUtf8(token) << QString::fromUtf8(link)
                                << maintenance << guestMode << keys << devices;
        };
        // Fixes the defaults: empty texts, both flags off and both counts 0.
        row("only id and name", "", true);
        row("camel case", R"(,"projectToken":"T","contactLink":"L","maintenanceEnabled":true,
            "guestModeEnabled":true,"totalKeys":5,"deviceCount":2)",
            true, "T", "L", true, true, 5, 2);
        // The snake case flags are numbers, so 1 turns maintenance on and 0 leaves guest mode off.
        // key_count feeds the same field as totalKeys.
        row("snake case", R"(,"project_token":"t","contact_link":"l","is_maintenance":1,
            "guest_mode":0,"key_count":5,"device_count":2)",
            true, "t", "l", true, false, 5, 2);
        // Presence decides, not the value: maintenanceEnabled false beats is_maintenance 1, and
        // totalKeys 1 beats key_count 9.
        row("camel wins over snake", R"(,"projectToken":"T","project_token":"t",
            "maintenanceEnabled":false,"is_maintenance":1,"totalKeys":1,"key_count":9)",
            true, "T", "", false, false, 1);
        // A null under the camel case name counts as absent, so the snake case value is used: the
        // token becomes "t" and the device count 4.
        row("null camel falls back", R"(,"projectToken":null,"project_token":"t",
            "maintenanceEnabled":null,"is_maintenance":1,"deviceCount":null,"device_count":4)",
            true, "t", "", true, false, 0, 4);
        row("both null", R"(,"contactLink":null,"contact_link":null,"guestModeEnabled":null,
            "guest_mode":null)",
            true);
        // Only the number 1 switches a flag on. Other integers such as 2 and -1 are accepted but
        // mean off.
        row("integer flag 2 is off", R"(,"is_maintenance":2,"guest_mode":-1)", true);
        row("integer flag 1.0 is on", R"(,"guest_mode":1.0)", true, "", "", false, true);
        // 8589934592 is 2 to the power 33, so a count squeezed into 32 bits would come out wrong.
        row("64-bit counts", R"(,"totalKeys":8589934592,"device_count":8589934593)", true, "", "",
            false, false, 8589934592, 8589934593);
        // The two spellings do not share a type: snake case flags refuse true and false, and camel
        // case flags refuse numbers.
        row("snake flag as boolean", R"(,"is_maintenance":true)", false);
        row("camel flag as number", R"(,"maintenanceEnabled":1)", false);
        // The fallback applies to a missing or null member only. A camel case value of the wrong
        // type fails the whole package even when the snake case one is usable.
        row("camel flag as number, snake valid", R"(,"maintenanceEnabled":1,"is_maintenance":1)",
            false);
        row("count as text", R"(,"totalKeys":"5")", false);
        row("snake count as text", R"(,"device_count":"2")", false);
        row("count with fraction", R"(,"key_count":2.5)", false);
        row("token as number", R"(,"projectToken":5)", false);
        row("mistyped camel not rescued by snake", R"(,"contactLink":false,"contact_link":"l")",
            false);
        row("snake link as object", R"(,"contact_link":{})", false);
    }
    void decodes() {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        // Refused rows stop here, since there is no package to compare.
        if (!accepted) {
            QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJsonBytes<AdminPackage>(json));
            return;
        }
        const auto package = decodeJsonBytes<AdminPackage>(json);
        QCOMPARE(package.id, 7);
        QCOMPARE(package.name, QStringLiteral("Vesk"));
        QTEST(package.projectToken, "token");
        QTEST(package.contactLink.toString(), "link");
        QTEST(package.maintenanceEnabled, "maintenance");
        QTEST(package.guestModeEnabled, "guestMode");
        QTEST(package.totalKeys, "keys");
        QTEST(package.deviceCount, "devices");
    }

    // Neither member has a default or a second spelling to fall back on, so a null name is
    // refused, whereas a null optional member is not. A package wrapped in an array is refused
    // too.
    void idAndNameAreRequired_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"name":"Vesk"})");
        QTest::newRow("no name") << QByteArray(R"({"id":1})");
        QTest::newRow("null name") << QByteArray(R"({"id":1,"name":null})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","name":"Vesk"})");
        QTest::newRow("name as number") << QByteArray(R"({"id":1,"name":3})");
        QTest::newRow("array") << QByteArray(R"([{"id":1,"name":"Vesk"}])");
    }
    void idAndNameAreRequired() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJsonBytes<AdminPackage>(json));
    }

    void listFailsWhenOneElementFails() {
        QCOMPARE(decodeJsonBytes<QList<AdminPackage>>(R"([{"id":1,"name":"a"},{"id":2,"name":"b",
            "guest_mode":1}])")
                     .at(1)
                     .guestModeEnabled,
                 true);
        // One bad element fails the entire list instead of being skipped. The error path gives the
        // zero-based index and the member name as it stands in the JSON, here guest_mode and not
        // the field name guestModeEnabled.
        QCOMPARE(decodingErrorPath([] {
                     decodeJsonBytes<QList<AdminPackage>>(
                         R"([{"id":1,"name":"a"},{"id":2,"name":"b","guest_mode":true}])");
                 }),
                 QStringLiteral("[1].guest_mode"));
    }

    void equalityCoversEveryField() {
        const auto package = decodeJsonBytes<AdminPackage>(R"({"id":1,"name":"a","key_count":3})");
        AdminPackage other = package;
        QVERIFY(package == other);
        // Equal packages must have equal hashes, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(package), qHash(other));
        // The decoded text has no device count, so the field starts at 0 and this one change must
        // be enough to make the packages differ.
        other.deviceCount = 1;
        QVERIFY(package != other);
    }
};

// Decoding needs no window system, so the application object is created without a GUI.
QTEST_GUILESS_MAIN(TestAdminPackage)
#include "tst_AdminPackage.moc"
