#pragma once

// The bodies of the differential tests: the sample service's real answers kept in
// decode-corpus/ (and whatever the fuzz target found), and mutations of their first records;
// each checked by DecodeComparison.

#include "DecodeComparison.h"
#include "DecodeMutations.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace DifferentialCorpus {

inline QString corpusDir() {
    return QFINDTESTDATA("decode-corpus");
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// A "file" column with a row per file of the corpus; false when the corpus is missing.
inline bool addFiles() {
    QTest::addColumn<QString>("file");
    const QDir dir(corpusDir());
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << dir.filePath(file);
    return dir.exists() && files.size() >= 6;
}

// Checks every body; the first few differences, each with the start of its body.
inline QStringList differences(const QList<QByteArray>& bodies) {
    QStringList found;
    for (const QByteArray& body : bodies) {
        const QString difference = DecodeComparison::difference(body);
        if (!difference.isEmpty() && found.size() < 10)
            found.append(difference + QStringLiteral(" for ") +
                         QString::fromUtf8(body.left(160).toPercentEncoding("{}[]\":,")));
    }
    return found;
}

// The records of an answer: the object, or the elements of the array.
inline QList<QJsonObject> recordsOf(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    QList<QJsonObject> records;
    if (document.isObject())
        records.append(document.object());
    for (const QJsonValue& element : document.array())
        records.append(element.toObject());
    return records;
}

// Each mutation `mutate` makes of the first record of the answer in `file`, alone and in a list
// after the answer's next records.
template <typename Mutate> QList<QByteArray> mutated(const QString& file, Mutate mutate) {
    const QList<QJsonObject> records = recordsOf(readFile(file));
    QList<QByteArray> bodies;
    if (records.isEmpty())
        return bodies;
    QByteArray others;
    for (qsizetype i = 1; i < std::min<qsizetype>(records.size(), 3); ++i)
        others += DecodeMutations::Record::of(records[i]).text() + ',';
    for (const QByteArray& body : mutate(DecodeMutations::Record::of(records.first()))) {
        bodies.append(body);
        bodies.append('[' + others + body + ']');
    }
    return bodies;
}

// Fails the running test with every difference that the mutations `mutate` makes of the answer
// in `file` bring out between the two readers.
template <typename Mutate> void verifyMutated(const QString& file, Mutate mutate) {
    const QStringList found = differences(mutated(file, mutate));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

} // namespace DifferentialCorpus
