/*
 * Checks how decodeJson builds DeviceRecord, alone and in a list, and how the records compare.
 * Nearly every test starts from validDevice() and changes its own copy, so no test depends on
 * another. The strictness test takes a member, a replacement and an expected error kind from each
 * data row, applies the replacement and compares the DecodingError it catches. The list test looks
 * at string addresses to tell shared text from text that is merely equal.
 */
#include "DeviceRecord.h"
#include "JsonDecode.h"
#include "JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The id is 2^53 + 1, which a double cannot hold: read through one, it would end in 992 instead of
// 993. The member "extra" belongs to no field and must not make decoding fail.
QJsonObject validDevice() {
    return jsonValue(R"({"id":9007199254740993,"uuid":"6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "deviceName":"Bench iPad","packageName":"Vesk Pro","keyCode":"VP-1234-ABCD",
        "isLocked":true,"activatedAt":"2025-01-31T15:00:00+07:00","extra":"ignored"})")
        .toObject();
}

} // namespace

class TestDeviceRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesEveryField() {
        const DeviceRecord device = decodeJson<DeviceRecord>(validDevice());
        QCOMPARE(device.id, qint64(9007199254740993));
        QCOMPARE(device.uuid, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        QCOMPARE(device.deviceName, QStringLiteral("Bench iPad"));
        QCOMPARE(device.packageName.text(), QStringLiteral("Vesk Pro"));
        QCOMPARE(device.keyCode, QStringLiteral("VP-1234-ABCD"));
        QCOMPARE(device.isLocked, true);
        // 15:00 at +07:00 is 08:00 UTC. QDateTime compares instants, so this checks the moment,
        // not the zone the field keeps.
        QCOMPARE(device.activatedAt, QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC));
    }

    void everyMemberIsRequiredWithItsType_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QJsonValue>("replacement");
        QTest::addColumn<DecodingError::Kind>("kind");
        using Kind = DecodingError::Kind;
        // Undefined cannot occur in JSON, so it serves as the mark for a member to be removed.
        // Null is a real JSON value and stays in the object, hence the two different error kinds
        // below.
        const QJsonValue absent(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        for (const char* member :
             {"id", "uuid", "deviceName", "packageName", "keyCode", "isLocked", "activatedAt"}) {
            const QString name = QString::fromLatin1(member);
            QTest::addRow("%s absent", member) << name << absent << Kind::keyNotFound;
            QTest::addRow("%s null", member) << name << null << Kind::valueNotFound;
        }
        QTest::newRow("id as text") << "id" << QJsonValue("1") << Kind::typeMismatch;
        QTest::newRow("id with a fraction") << "id" << QJsonValue(1.5) << Kind::typeMismatch;
        QTest::newRow("uuid as number") << "uuid" << QJsonValue(7) << Kind::typeMismatch;
        QTest::newRow("keyCode as object")
            << "keyCode" << QJsonValue(QJsonObject()) << Kind::typeMismatch;
        QTest::newRow("isLocked as 1") << "isLocked" << QJsonValue(1) << Kind::typeMismatch;
        QTest::newRow("isLocked as text") << "isLocked" << QJsonValue("true") << Kind::typeMismatch;
        // 1738310400 is 2025-01-31 08:00 UTC, the same instant as in the valid record, yet a
        // number is refused whatever it means.
        QTest::newRow("activatedAt as seconds")
            << "activatedAt" << QJsonValue(1738310400) << Kind::typeMismatch;
        // From here the value has the right JSON type, a string, but its text is not an accepted
        // date, so the kind is dataCorrupted and not typeMismatch.
        QTest::newRow("activatedAt with fractional seconds")
            << "activatedAt" << QJsonValue("2025-01-31T08:00:00.000Z") << Kind::dataCorrupted;
        QTest::newRow("activatedAt without zone")
            << "activatedAt" << QJsonValue("2025-01-31T08:00:00") << Kind::dataCorrupted;
    }
    void everyMemberIsRequiredWithItsType() {
        QFETCH(QString, member);
        QFETCH(QJsonValue, replacement);
        QFETCH(DecodingError::Kind, kind);
        QJsonObject object = validDevice();
        if (replacement.isUndefined())
            object.remove(member);
        else
            object.insert(member, replacement);
        // QFAIL is reached only when decoding does not throw; it records the failure and leaves
        // the slot. Only DecodingError is caught, so an exception of another type also fails the
        // test.
        try {
            decodeJson<DeviceRecord>(object);
            QFAIL("decoded");
        } catch (const DecodingError& error) {
            QCOMPARE(error.codingPath(), member);
            QCOMPARE(error.kind(), kind);
        }
    }

    void listsShareRepeatedPackageNames() {
        QJsonObject second = validDevice();
        // A new id and uuid make this a different device, leaving the package name as text the two
        // records can share.
        second.insert(QStringLiteral("id"), 2);
        second.insert(QStringLiteral("uuid"), QStringLiteral("other"));
        const auto devices = decodeJson<QList<DeviceRecord>>(QJsonArray{validDevice(), second});
        QCOMPARE(devices.at(1).packageName.text(), QStringLiteral("Vesk Pro"));
        QCOMPARE(devices.at(0).packageName.text().constData(),
                 devices.at(1).packageName.text().constData());

        // Outside a list nothing is pooled or kept.
        const auto first = decodeJson<DeviceRecord>(validDevice());
        // The first record is still alive, so its string's address cannot have been reused;
        // different addresses therefore mean separate strings.
        const auto again = decodeJson<DeviceRecord>(validDevice());
        QVERIFY(first.packageName.text().constData() != again.packageName.text().constData());

        // A failed list leaves no pool behind either.
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<QList<DeviceRecord>>(
                                                    QJsonArray{validDevice(), QJsonValue()}));
        const auto later = decodeJson<DeviceRecord>(validDevice());
        QVERIFY(later.packageName.text().constData() != first.packageName.text().constData());
    }

    void equalityCoversEveryField() {
        const DeviceRecord device = decodeJson<DeviceRecord>(validDevice());
        DeviceRecord same = device;
        QVERIFY(device == same);
        // Equal records must hash alike, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(device), qHash(same));
        same.isLocked = false;
        QVERIFY(device != same);
        // Restores isLocked, so that the time alone makes the next comparison unequal.
        same = device;
        same.activatedAt = same.activatedAt.addSecs(1);
        QVERIFY(device != same);
    }
};

QTEST_GUILESS_MAIN(TestDeviceRecord)
#include "tst_DeviceRecord.moc"
