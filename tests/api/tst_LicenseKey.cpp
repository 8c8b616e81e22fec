/*
 * Checks how a license key record is read from JSON, how its type maps to and from text, and how
 * keys compare and hash. One valid object is the base: tests decode it whole, or swap a single
 * member through withMember so that a failure points at that member. Slots ending in _data fill a
 * table first, and Qt Test then runs the slot of the same name once per row. The tests share no
 * mutable state and need no particular order.
 */
#include "JsonDecode.h"
#include "JsonText.h"
#include "KeyFormData.h"
#include "LicenseKey.h"
#include "StrictMembers.h"

#include <QSet>
#include <QTest>

using Kind = DecodingError::Kind;
using KeyType = LicenseKey::KeyType;

namespace {

// The id is 2^62, far above the range where a double holds every integer, yet still within qint64.
// The expiry carries a +07:00 offset so that decoding has to convert it, not just copy the clock
// time.
const QJsonObject keyJson = jsonValue(R"({"id":4611686018427387904,"code":"VP-AAAA-0001",
    "packageID":12,"packageName":"Vesk Pro","type":"dynamic","maxDevices":3,"activeDevices":1,
    "isLocked":false,"expiresAt":"2026-03-01T00:00:00+07:00"})")
                                .toObject();

} // namespace

class TestLicenseKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryField() {
        const auto key = decodeJson<LicenseKey>(keyJson);
        QCOMPARE(key.id, qint64(4611686018427387904));
        QCOMPARE(key.code, QStringLiteral("VP-AAAA-0001"));
        QCOMPARE(key.packageID, 12);
        QCOMPARE(key.packageName.text(), QStringLiteral("Vesk Pro"));
        QCOMPARE(key.type, KeyType::Dynamic);
        QCOMPARE(key.maxDevices, 3);
        QCOMPARE(key.activeDevices, 1);
        QCOMPARE(key.isLocked, false);
        // Midnight on 1 March at +07:00 is seven hours earlier in UTC, so the expected moment
        // falls on 28 February at 17:00.
        QCOMPARE(key.expiresAt, QDateTime(QDate(2026, 2, 28), QTime(17, 0), Qt::UTC));
    }

    void requiredMembersAreStrict_data() {
        // expiresAt is left out because it may be missing or null, which the expiry rows cover.
        // The columns fetched by the test come from this helper, so its names and types must match
        // the QFETCH lines.
        addStrictMemberRows(keyJson, {"id", "code", "packageID", "packageName", "type",
                                      "maxDevices", "activeDevices", "isLocked"});
    }
    void requiredMembersAreStrict() {
        QFETCH(QString, member);
        QFETCH(QJsonValue, replacement);
        QFETCH(DecodingError::Kind, kind);
        const QJsonObject broken = withMember(keyJson, member, replacement);
        expectDecodingError([&] { decodeJson<LicenseKey>(broken); }, member, kind);
    }

    void type_data() {
        QTest::addColumn<QJsonValue>("type");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<KeyType>("expected");
        // The explicit KeyType conversion makes the streamed value match the column type, which Qt
        // Test requires. Rejected rows carry a default KeyType only to fill the column; it is
        // never compared.
        QTest::newRow("static") << QJsonValue("static") << true << KeyType(KeyType::Static);
        QTest::newRow("dynamic") << QJsonValue("dynamic") << true << KeyType(KeyType::Dynamic);
        QTest::newRow("capital S") << QJsonValue("Static") << false << KeyType();
        QTest::newRow("upper case") << QJsonValue("DYNAMIC") << false << KeyType();
        QTest::newRow("padded") << QJsonValue(" static") << false << KeyType();
        QTest::newRow("empty") << QJsonValue("") << false << KeyType();
        QTest::newRow("other") << QJsonValue("lifetime") << false << KeyType();
        QTest::newRow("number") << QJsonValue(0) << false << KeyType();
    }
    void type() {
        QFETCH(QJsonValue, type);
        QFETCH(bool, accepted);
        QFETCH(KeyType, expected);
        const QJsonObject object = withMember(keyJson, QStringLiteral("type"), type);
        if (accepted) {
            QCOMPARE(decodeJson<LicenseKey>(object).type, expected);
        } else {
            // The kind depends on what was wrong: text that names no type, such as "Static", is
            // corrupted data, while the number 0 is a type mismatch.
            expectDecodingError([&] { decodeJson<LicenseKey>(object); }, QStringLiteral("type"),
                                type.isString() ? Kind::dataCorrupted : Kind::typeMismatch);
        }
    }

    void expiry_data() {
        QTest::addColumn<QJsonValue>("expiresAt");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QDateTime>("expected"); // invalid: no expiry
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true << QDateTime();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true << QDateTime();
        QTest::newRow("utc") << QJsonValue("2025-01-31T08:00:00Z") << true
                             << QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC);
        QTest::newRow("fractional seconds")
            << QJsonValue("2025-01-31T08:00:00.250Z") << false << QDateTime();
        QTest::newRow("no zone") << QJsonValue("2025-01-31T08:00:00") << false << QDateTime();
        QTest::newRow("date only") << QJsonValue("2025-01-31") << false << QDateTime();
        QTest::newRow("empty text") << QJsonValue("") << false << QDateTime();
        // This number is the same moment as the "utc" row, 2025-01-31 08:00:00 UTC, so it is
        // refused for being a number and not for its value.
        QTest::newRow("seconds since epoch") << QJsonValue(1738310400) << false << QDateTime();
    }
    void expiry() {
        QFETCH(QJsonValue, expiresAt);
        QFETCH(bool, accepted);
        QFETCH(QDateTime, expected);
        const QJsonObject object = withMember(keyJson, QStringLiteral("expiresAt"), expiresAt);
        if (!accepted) {
            QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<LicenseKey>(object));
            return;
        }
        const auto key = decodeJson<LicenseKey>(object);
        // QCOMPARE leaves the function on a mismatch, so the dereference below is reached only
        // when a date is present.
        QCOMPARE(key.expiresAt.has_value(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(*key.expiresAt, expected);
    }

    void keyTypeRawValues() {
        QCOMPARE(KeyType::allCases(), (QList<KeyType>{KeyType::Static, KeyType::Dynamic}));
        QCOMPARE(KeyType(KeyType::Static).rawValue(), QStringLiteral("static"));
        QCOMPARE(KeyType(KeyType::Dynamic).id(), QStringLiteral("dynamic"));
        QCOMPARE(KeyType::fromRawValue(u"dynamic"), KeyType(KeyType::Dynamic));
        QVERIFY(!KeyType::fromRawValue(u"Dynamic"));
        // A type hashes like its raw text, so the hash does not depend on the enumerator's number.
        QCOMPARE(qHash(KeyType(KeyType::Static)), qHash(QStringLiteral("static")));
    }

    void equalityCoversEveryField() {
        const auto key = decodeJson<LicenseKey>(keyJson);
        LicenseKey changed = key;
        QVERIFY(key == changed);
        QCOMPARE(qHash(key), qHash(changed));
        changed.expiresAt.reset();
        QVERIFY(key != changed);
        // Restoring the full copy first means the next inequality can come from activeDevices
        // alone, not from the expiry removed above.
        changed = key;
        changed.activeDevices = 2;
        QVERIFY(key != changed);
        QCOMPARE(QSet<LicenseKey>({key, changed}).size(), 2);
    }

    void formRecordDefaults() {
        const KeyFormData form;
        QVERIFY(!form.packageID);
        QCOMPARE(form.type, KeyType::Static);
    }
};

// Starts a core application without a GUI. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLicenseKey)
#include "tst_LicenseKey.moc"
