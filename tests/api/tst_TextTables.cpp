/*
 * Runs lupdate over the sources into a temporary table, then holds the texts it found against the
 * two translation tables. QtTest calls initTestCase first, which fills m_found once; two of the
 * tests then walk its keys and look each one up in a table loaded by readTable. The plural test
 * needs the separate forms of an entry, which readTable joins together, so it parses the XML
 * itself. Each check gathers its failures and reports them in one message, so a single run shows
 * what is left to translate.
 */
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One looked-up text: its lookup context and its source literal.
struct TextKey {
    QString context;
    QString source;
    // QMap needs this order. The context is part of the key, so the same literal in two contexts
    // is two entries, and each needs its own translation.
    bool operator<(const TextKey& other) const {
        return std::tie(context, source) < std::tie(other.context, other.source);
    }
};

// A table's entries; the value is the finished translation, or empty when there is none
// (unfinished, vanished or obsolete entries count as none).
using Table = QMap<TextKey, QString>;

// Problems are reported only through `error`, which is left untouched on success, so callers pass
// an empty string and test it afterwards. After an XML error the entries read so far are still
// returned.
Table readTable(const QString& path, QString* error) {
    Table table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return table;
    }
    QXmlStreamReader xml(&file);
    // These two outlive the loop's passes: a context's name comes before its messages, and a
    // source before its translation, so each translation is filed under the key last read.
    QString context;
    TextKey key;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"context") {
            // Stops a context without a name from taking over the name of the one before it.
            context.clear();
        } else if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            key = {context, xml.readElementText()};
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural entries hold child elements, which readElementText treats as an error by
            // default. Including them runs the texts of the forms together into one string.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Whatever its value, a type attribute marks the entry as not finished, so its text is
            // dropped. If a key occurs twice, the later entry replaces the earlier.
            table.insert(key, type.isEmpty() ? text : QString());
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("%1: %2").arg(path, xml.errorString());
    return table;
}

QString sourceDir() {
    // The environment variable wins over the path compiled in, so a built test can be pointed at a
    // source tree elsewhere.
    return qEnvironmentVariable("PELMAR_TEST_SOURCE_DIR", QStringLiteral(PELMAR_SOURCE_DIR));
}

// Vietnamese has letters English never uses; a literal with one of them is Vietnamese.
bool isVietnamese(const QString& text) {
    // The range tested below covers the precomposed letters from Ạ to ỹ, so "Tạo" matches through
    // ạ (U+1EA1). A Vietnamese word without such letters, like "Xem", gives false.
    static const QString letters = QStringLiteral("ăâđêôơưĂÂĐÊÔƠƯàáảãạèéẻẽẹìíỉĩịòóỏõọùúủũụỳýỷỹỵ");
    for (const QChar c : text) {
        if (letters.contains(c) || (c.unicode() >= 0x1EA0 && c.unicode() <= 0x1EF9))
            return true;
    }
    return false;
}

} // namespace

// Every text the sources look up (as lupdate finds it) has a finished translation in both
// tables, so no screen shows a literal of the other language.
class TestTextTables : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    Table m_found;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString found = m_dir.filePath(QStringLiteral("found.ts"));
        QProcess lupdate;
        // Puts lupdate's error output into the same stream, so that the failure message for a bad
        // exit code can show it.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // The output file does not exist yet, so lupdate writes each text as unfinished. The alias
        // makes it collect the arguments of localized() as well as those of tr().
        lupdate.start(QStringLiteral(PELMAR_LUPDATE),
                      {QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("-tr-function-alias"), QStringLiteral("tr+=localized"),
                       QDir(sourceDir()).filePath(QStringLiteral("src")), QStringLiteral("-ts"),
                       found});
        // Also false when lupdate could not be started, so that case ends here with the same
        // message.
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
        QString error;
        // Only the keys matter from here on: the values are empty, as nothing in this fresh table
        // is translated.
        m_found = readTable(found, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A sanity check that lupdate read the sources at all.
        QVERIFY2(m_found.size() > 50,
                 qPrintable(QStringLiteral("lupdate found only %1 texts").arg(m_found.size())));
    }

    void everyTextIsTranslated_data() {
        // QtTest runs the test once for each row; the paths are relative to sourceDir().
        QTest::addColumn<QString>("table");
        QTest::newRow("vi") << QStringLiteral("translations/pelmar_vi.ts");
        QTest::newRow("en") << QStringLiteral("translations/pelmar_en.ts");
    }
    void everyTextIsTranslated() {
        QFETCH(QString, table);
        QString error;
        const Table entries = readTable(QDir(sourceDir()).filePath(table), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList missing;
        for (auto it = m_found.cbegin(); it != m_found.cend(); ++it) {
            // value() gives an empty string for an absent key, so a text the table lacks and one
            // left unfinished are caught alike.
            if (entries.value(it.key()).isEmpty())
                missing.append(
                    QStringLiteral("  [%1] \"%2\"").arg(it.key().context, it.key().source));
        }
        // The joined list is put in last: a text such as "%1 keys" would otherwise have its own
        // marker filled by a later arg().
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("%1 has no finished translation of %2 looked-up "
                                           "text(s) (run the update_translations target, then "
                                           "translate them):\n%3")
                                .arg(table)
                                .arg(missing.size())
                                .arg(missing.join(QLatin1Char('\n')))));
    }

    // A Vietnamese literal reads as written in the Vietnamese table.
    void vietnameseTextsKeepTheirWording() {
        QString error;
        const Table vi = readTable(
            QDir(sourceDir()).filePath(QStringLiteral("translations/pelmar_vi.ts")), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList changed;
        for (auto it = m_found.cbegin(); it != m_found.cend(); ++it) {
            // Texts without a finished translation are passed over here, since
            // everyTextIsTranslated reports them.
            const QString translation = vi.value(it.key());
            if (isVietnamese(it.key().source) && !translation.isEmpty() &&
                translation != it.key().source)
                changed.append(
                    QStringLiteral("  \"%1\" → \"%2\"").arg(it.key().source, translation));
        }
        QVERIFY2(changed.isEmpty(),
                 qPrintable(QStringLiteral("Vietnamese texts translated into other wording in "
                                           "pelmar_vi.ts:\n%1")
                                .arg(changed.join(QLatin1Char('\n')))));
    }

    // A text about a count has every plural form of its language filled in: one in Vietnamese,
    // singular and plural in English.
    void pluralEntriesHaveEveryForm_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("forms");
        QTest::newRow("vi") << QStringLiteral("translations/pelmar_vi.ts") << 1;
        QTest::newRow("en") << QStringLiteral("translations/pelmar_en.ts") << 2;
    }
    void pluralEntriesHaveEveryForm() {
        QFETCH(QString, table);
        QFETCH(int, forms);
        QFile file(QDir(sourceDir()).filePath(table));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString source;
        QStringList filled;
        bool numerus = false;
        int plurals = 0;
        QStringList wrong;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"message") {
                // Set afresh for each message, so neither the flag nor the forms of one entry
                // carry over to the next.
                numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
                filled.clear();
            } else if (xml.isStartElement() && xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"numerusform") {
                const QString form = xml.readElementText();
                // Empty forms are not counted: an English entry with only its singular filled in
                // gives 1 where 2 are expected.
                if (!form.isEmpty())
                    filled.append(form);
            } else if (xml.isEndElement() && xml.name() == u"message" && numerus) {
                ++plurals;
                // The size is compared first, so first() is never called on an empty list. Only
                // the first form has to contain %n.
                if (filled.size() != forms || !filled.first().contains(QLatin1String("%n")))
                    wrong.append(QStringLiteral("  \"%1\": %2").arg(source, filled.join(" | ")));
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Without this, a table with no plural entries would pass with nothing checked.
        QVERIFY2(plurals > 0, "no text about a count in the table");
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("%1 plural entries without %2 form(s) using %n:\n%3")
                                .arg(table)
                                .arg(forms)
                                .arg(wrong.join(QLatin1Char('\n')))));
    }
};

// The tests use no widgets, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestTextTables)
#include "tst_TextTables.moc"
