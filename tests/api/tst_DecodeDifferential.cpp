// The same bytes read both ways -- straight into records and through a QJsonDocument -- give equal
// records or equal errors, for every record and list type: the sample service's real answers and
// whatever the fuzz target found (decode-corpus/) as kept, their prefixes and surroundings, long
// texts and long numbers. The mutations of their records have test classes of their own
// (tst_DecodeDifferential*.cpp).

#include "DifferentialCorpus.h"

using namespace DifferentialCorpus;

class TestDecodeDifferential : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corpus_data() { QVERIFY(addFiles()); }
    void corpus() {
        QFETCH(QString, file);
        const QStringList found = differences({readFile(file)});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Every prefix of a small answer, and of a list of two records; and the answers with white
    // space and text around them.
    void prefixesAndSurroundings() {
        QList<QByteArray> bodies;
        const QByteArray dashboard = readFile(corpusDir() + QStringLiteral("/dashboard.json"));
        const QByteArray devices = readFile(corpusDir() + QStringLiteral("/devices.json"));
        const QByteArray twoDevices =
            devices.left(devices.indexOf("},{", devices.indexOf("},{") + 3) + 1) + ']';
        QVERIFY(QJsonDocument::fromJson(twoDevices).array().size() == 2);
        for (const QByteArray& whole : {dashboard, twoDevices}) {
            for (qsizetype length = 0; length <= whole.size(); ++length)
                bodies.append(whole.left(length));
            for (const char* around : {" ", "\r\n\t", "\xef\xbb\xbf", "\0", "x", ",", "]", "}"}) {
                const QByteArray text = around[0] ? QByteArray(around) : QByteArray(1, '\0');
                bodies.append(text + whole);
                bodies.append(whole + text);
            }
        }
        const QStringList found = differences(bodies);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Long texts among short ones, repeated: the direct reader shares equal texts.
    void longTexts() {
        const QByteArray keys = readFile(corpusDir() + QStringLiteral("/keys.json"));
        QJsonArray array = QJsonDocument::fromJson(keys).array();
        QVERIFY(array.size() >= 3);
        for (qsizetype i = 0; i < array.size(); i += 2) {
            QJsonObject key = array[i].toObject();
            key.insert(QStringLiteral("packageName"),
                       QString(70'000 + int(i % 4), QLatin1Char('n')));
            array[i] = key;
        }
        const QByteArray body = QJsonDocument(array).toJson(QJsonDocument::Compact);
        const QStringList found = differences({body});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        QVERIFY(JsonDecode::decodeDirectly<QList<LicenseKey>>(body).has_value());
    }

    // Numbers of 10 KB, 100 KB and 1 MB whose exponents compensate their digits, around the
    // bounds at which either path stops reading exponents, where an integer is read (strictly
    // and leniently), where a text is read, and in a member no record reads; alone and in lists.
    void longNumbers_data() {
        QTest::addColumn<qsizetype>("digits");
        for (const qsizetype digits : {10'005, 100'010, 1'000'010})
            QTest::addRow("%lld digits", qlonglong(digits)) << digits;
    }
    void longNumbers() {
        QFETCH(qsizetype, digits);
        using DecodeMutations::Record;
        const Record dashboard = Record::of(
            recordsOf(readFile(corpusDir() + QStringLiteral("/dashboard.json"))).first());
        const Record device =
            Record::of(recordsOf(readFile(corpusDir() + QStringLiteral("/devices.json"))).first());
        const Record user =
            Record::of(recordsOf(readFile(corpusDir() + QStringLiteral("/users.json"))).first());
        const auto member = [](const Record& record, const char* name) {
            for (qsizetype i = 0; i < record.members.size(); ++i) {
                if (record.members[i].first == '"' + QByteArray(name) + '"')
                    return i;
            }
            qFatal("no member %s", name);
        };
        QList<QByteArray> bodies;
        for (const QByteArray& number : DecodeMutations::longNumberTexts(digits)) {
            Record skipped = device;
            skipped.members.insert(1, {"\"x\"", number});
            bodies += {
                DecodeMutations::withValue(dashboard, member(dashboard, "packageCount"), number),
                '[' + DecodeMutations::withValue(device, member(device, "id"), number) + ']',
                DecodeMutations::withValue(device, member(device, "deviceName"), number),
                DecodeMutations::withValue(user, member(user, "used_keys"), number),
                DecodeMutations::withValue(user, member(user, "full_name"), number),
                '[' + skipped.text() + ']',
            };
        }
        const QStringList found = differences(bodies);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestDecodeDifferential)
#include "tst_DecodeDifferential.moc"
