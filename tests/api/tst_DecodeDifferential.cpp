// The same bytes read both ways -- straight into records and through a QJsonDocument -- give equal
// records or equal errors, for every record and list type, over the sample service's real
// answers, mutations of their records, and whatever the fuzz target found (decode-corpus/).

#include "DecodeComparison.h"
#include "DecodeMutations.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QString corpusDir() {
    return QFINDTESTDATA("decode-corpus");
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Checks every body; the first few differences, each with the start of its body.
QStringList differences(const QList<QByteArray>& bodies) {
    QStringList found;
    for (const QByteArray& body : bodies) {
        const QString difference = DecodeComparison::difference(body);
        if (!difference.isEmpty() && found.size() < 10)
            found.append(difference + QStringLiteral(" for ") +
                         QString::fromUtf8(body.left(160).toPercentEncoding("{}[]\":,")));
    }
    return found;
}

} // namespace

class TestDecodeDifferential : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corpus_data() {
        QTest::addColumn<QString>("file");
        const QDir dir(corpusDir());
        QVERIFY(dir.exists());
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 6);
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << dir.filePath(file);
    }

    // Each body as kept, and, for the real answers, every mutation of one of its records, alone
    // and in a list after the answer's other records.
    void corpus() {
        QFETCH(QString, file);
        const QByteArray body = readFile(file);
        QList<QByteArray> bodies{body};
        const QJsonDocument document = QJsonDocument::fromJson(body);
        QList<QJsonObject> records;
        if (document.isObject())
            records.append(document.object());
        for (const QJsonValue& element : document.array())
            records.append(element.toObject());
        if (!records.isEmpty()) {
            QByteArray others;
            for (qsizetype i = 1; i < std::min<qsizetype>(records.size(), 3); ++i)
                others += DecodeMutations::Record::of(records[i]).text() + ',';
            for (const QByteArray& mutated :
                 DecodeMutations::mutationsOf(DecodeMutations::Record::of(records.first()))) {
                bodies.append(mutated);
                bodies.append('[' + others + mutated + ']');
            }
        }
        const QStringList found = differences(bodies);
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
};

QTEST_GUILESS_MAIN(TestDecodeDifferential)
#include "tst_DecodeDifferential.moc"
