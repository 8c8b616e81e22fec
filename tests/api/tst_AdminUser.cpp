/*
 * Checks how JSON becomes an AdminUser: the values used when members are absent, the exact 64-bit
 * reading of integers, the fallback for members of the wrong kind, and the error for a value that
 * isn't an object. Most tests start from raw bytes through decodeJsonBytes; the failure test hands
 * a QJsonValue straight to decodeJson. Qt Test runs a slot once for each row its _data slot adds.
 * The tests share no state, so their order doesn't matter.
 */
#include "AdminUser.h"
#include "JsonDecode.h"
#include "JsonText.h"

#include <QTest>

class TestAdminUser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyObjectGivesDefaults() {
        const auto user = decodeJsonBytes<AdminUser>("{}");
        QCOMPARE(user.id, 0);
        QCOMPARE(user.username, QString());
        // Role is the exception among these defaults: it falls back to a word, not to an empty
        // text. textReading relies on the same fallback when the member has the wrong kind.
        QCOMPARE(user.role, QStringLiteral("user"));
        for (qint64 count : {user.max_packages, user.max_keys, user.used_packages, user.used_keys,
                             user.used_devices})
            QCOMPARE(count, 0);
        // toString() brings three of the fields to QString so that the list has one element type.
        // isEmpty() is true for a null and an empty QString alike, so the test leaves open which
        // of them a default is.
        for (const QString& text : {user.email, user.full_name.toString(), user.avatar_url,
                                    user.created_at.toString(), user.last_login_at.toString()})
            QVERIFY(text.isEmpty());
    }

    void decodesEveryField() {
        const auto user = decodeJsonBytes<AdminUser>(R"({"id":5000000000,"username":"lan",
            "role":"admin","max_packages":3,"max_keys":-1,"used_packages":2,"used_keys":40,
            "used_devices":17,"email":"lan@pelmar.vn","full_name":"Nguyễn Lan",
            "avatar_url":"/uploads/a.jpg","created_at":"2025-01-31 08:00:00",
            "last_login_at":"yesterday"})");
        // 5000000000 is above 4294967295, the largest unsigned 32-bit value, so an id narrowed on
        // its way through the decoder would show up here.
        QCOMPARE(user.id, qint64(5000000000));
        QCOMPARE(user.username, QStringLiteral("lan"));
        QCOMPARE(user.role, QStringLiteral("admin"));
        QCOMPARE(user.max_packages, 3);
        // A negative quota is kept as sent, not raised to 0.
        QCOMPARE(user.max_keys, -1);
        QCOMPARE(user.used_packages, 2);
        QCOMPARE(user.used_keys, 40);
        QCOMPARE(user.used_devices, 17);
        QCOMPARE(user.email, QStringLiteral("lan@pelmar.vn"));
        QCOMPARE(user.full_name, QString::fromUtf8("Nguyễn Lan"));
        QCOMPARE(user.avatar_url, QStringLiteral("/uploads/a.jpg"));
        // Kept exactly as sent, not read as dates.
        QCOMPARE(user.created_at, QStringLiteral("2025-01-31 08:00:00"));
        QCOMPARE(user.last_login_at, QStringLiteral("yesterday"));
    }

    // A member that can't be read as a whole 64-bit integer gives 0, the same result as an absent
    // one, and the rest of the object still decodes. A caller therefore can't tell a bad number
    // from a missing one.
    void integerReading_data() {
        QTest::addColumn<QByteArray>("member"); // the value of "id"; empty: absent
        QTest::addColumn<qint64>("expected");
        QTest::newRow("number") << QByteArray("42") << qint64(42);
        // This is 2^53 + 1, the first whole number a double can't hold. Reading it by way of a
        // double would give 9007199254740992.
        QTest::newRow("64-bit number")
            << QByteArray("9007199254740993") << qint64(9007199254740993);
        QTest::newRow("text") << QByteArray(R"("42")") << qint64(42);
        QTest::newRow("text with plus") << QByteArray(R"("+42")") << qint64(42);
        QTest::newRow("negative text") << QByteArray(R"("-1")") << qint64(-1);
        QTest::newRow("64-bit text")
            << QByteArray(R"("9223372036854775807")") << std::numeric_limits<qint64>::max();
        // One above the largest qint64: the result is 0, neither wrapped to a negative number nor
        // held at the maximum.
        QTest::newRow("overflowing text") << QByteArray(R"("9223372036854775808")") << qint64(0);
        QTest::newRow("text with a letter") << QByteArray(R"("42a")") << qint64(0);
        QTest::newRow("text with a space") << QByteArray(R"("4 2")") << qint64(0);
        // QString::toLongLong skips surrounding spaces and would give 42 here, so the strict
        // reading takes more than that call.
        QTest::newRow("padded text") << QByteArray(R"(" 42")") << qint64(0);
        QTest::newRow("decimal text") << QByteArray(R"("42.0")") << qint64(0);
        QTest::newRow("empty text") << QByteArray(R"("")") << qint64(0);
        QTest::newRow("lone sign") << QByteArray(R"("-")") << qint64(0);
        // A fraction is refused as a whole, not cut down to 4.
        QTest::newRow("fraction") << QByteArray("4.5") << qint64(0);
        QTest::newRow("true") << QByteArray("true") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
        QTest::newRow("object") << QByteArray("{}") << qint64(0);
        QTest::newRow("absent") << QByteArray() << qint64(0);
    }
    void integerReading() {
        QFETCH(QByteArray, member);
        QFETCH(qint64, expected);
        // The row's bytes go in as raw JSON, so a text brings its own quotation marks. The "empty
        // text" row is two characters long and gives {"id":""}, while an empty QByteArray leaves
        // the member out and gives {}.
        const QByteArray json = member.isEmpty() ? QByteArray("{}") : R"({"id":)" + member + "}";
        QCOMPARE(decodeJsonBytes<AdminUser>(json).id, expected);
        // Every integer field follows the same reading.
        const QByteArray quota =
            member.isEmpty() ? QByteArray("{}") : R"({"max_keys":)" + member + "}";
        QCOMPARE(decodeJsonBytes<AdminUser>(quota).max_keys, expected);
    }

    // The same JSON value is given to role and email, so each row shows both fallbacks side by
    // side: "user" for role and an empty text for email.
    void textReading_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("email");
        QTest::newRow("texts") << QByteArray(R"("admin")") << "admin"
                               << "admin";
        // An empty text is still a text: role stays empty and doesn't turn into "user".
        QTest::newRow("empty text") << QByteArray(R"("")") << ""
                                    << "";
        // Numbers and booleans aren't turned into text, so 1 doesn't become "1".
        QTest::newRow("number") << QByteArray("1") << "user"
                                << "";
        QTest::newRow("boolean") << QByteArray("false") << "user"
                                 << "";
        QTest::newRow("object") << QByteArray(R"({"a":"b"})") << "user"
                                << "";
        QTest::newRow("array") << QByteArray(R"(["admin"])") << "user"
                               << "";
        QTest::newRow("null") << QByteArray("null") << "user"
                              << "";
    }
    void textReading() {
        QFETCH(QByteArray, member);
        QFETCH(QString, role);
        QFETCH(QString, email);
        const auto user =
            decodeJsonBytes<AdminUser>(R"({"role":)" + member + R"(,"email":)" + member + "}");
        QCOMPARE(user.role, role);
        QCOMPARE(user.email, email);
    }

    // Null is tolerated as the value of a member but not in place of the object itself.
    void onlyANonObjectFails_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("text") << QJsonValue(QStringLiteral("lan"));
        QTest::newRow("array") << QJsonValue(QJsonArray());
    }
    void onlyANonObjectFails() {
        QFETCH(QJsonValue, value);
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<AdminUser>(value));
    }

    void listWithANullElementFailsAsAWhole() {
        // An element without members still counts, since an empty object decodes to the defaults.
        QCOMPARE(decodeJsonBytes<QList<AdminUser>>(R"([{"id":1},{}])").size(), 2);
        // The path names the failing element by its zero-based index. The good elements on both
        // sides of the null aren't returned as a shorter list.
        QCOMPARE(decodingErrorPath(
                     [] { decodeJsonBytes<QList<AdminUser>>(R"([{"id":1},null,{"id":3}])"); }),
                 QStringLiteral("[1]"));
    }

    void equalityCoversEveryField() {
        const auto user = decodeJsonBytes<AdminUser>(R"({"id":1,"username":"lan"})");
        AdminUser other = user;
        QVERIFY(user == other);
        QCOMPARE(qHash(user), qHash(other));
        // The objects differ in this one field, so both checks below fail if the comparison or the
        // hash leaves it out.
        other.last_login_at = QStringLiteral("now");
        QVERIFY(user != other);
        // Unequal values may share a hash in general; for this pair a difference is expected, as
        // proof that the changed field enters the hash.
        QVERIFY(qHash(user) != qHash(other));
    }
};

// This main creates a QCoreApplication, so the test runs without a display. The .moc include
// follows the class because a Q_OBJECT class declared in a .cpp file needs its meta-object code in
// the same translation unit.
QTEST_GUILESS_MAIN(TestAdminUser)
#include "tst_AdminUser.moc"
