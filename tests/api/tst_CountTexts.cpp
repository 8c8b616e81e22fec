/*
 * Checks how NumberDisplay::format writes numbers and how AppLocalizer::localizedCount puts a
 * count into a text. The two table-driven tests pass the language explicitly;
 * numbersFollowThePreference leaves it out and changes the stored preference between calls. Before
 * each test the settings are emptied and Vietnamese is made the system language.
 */
#include "AppLanguage.h"
#include "AppLocalizer.h"
#include "NumberDisplay.h"
#include "TestSettings.h"

#include <QSettings>
#include <QTest>

// Numbers and texts about counts, with the application's own tables: digits grouped the way the
// interface language writes them, and the plural form the count asks for.
class TestCountTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Comes before the first init, so that the clearing there works on isolated settings.
    void initTestCase() { useIsolatedSettings(); }
    void init() {
        QSettings().clear();
        // Decides the "system" row and the calls without a language while no preference is stored,
        // whatever the machine's own language is.
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("vi-VN")});
        AppLocalizer::setResourceRootForTesting({});
    }
    void cleanupTestCase() { AppLanguage::setPreferredLanguagesOverride(std::nullopt); }

    void numbers_data() {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("shown");
        const AppLanguage vi = AppLanguage::vi;
        const AppLanguage en = AppLanguage::en;
        QTest::newRow("vi zero") << vi << qint64(0) << "0";
        // The longest number without a separator; the next row, 1000, is the first to get one.
        QTest::newRow("vi hundreds") << vi << qint64(999) << "999";
        QTest::newRow("vi thousands") << vi << qint64(1000) << "1.000";
        QTest::newRow("vi hundred thousand") << vi << qint64(100000) << "100.000";
        // This is 2^33, whose low 32 bits are all zero: a value cut to 32 bits would be shown as
        // 0.
        QTest::newRow("vi beyond 32 bits") << vi << qint64(8589934592) << "8.589.934.592";
        QTest::newRow("vi negative") << vi << qint64(-1234) << "-1.234";
        QTest::newRow("en hundreds") << en << qint64(999) << "999";
        QTest::newRow("en thousands") << en << qint64(1000) << "1,000";
        QTest::newRow("en hundred thousand") << en << qint64(100000) << "100,000";
        QTest::newRow("en negative") << en << qint64(-1234) << "-1,234";
        // The system entry writes as the system's language (Vietnamese here).
        QTest::newRow("system") << AppLanguage(AppLanguage::system) << qint64(100000) << "100.000";
    }
    void numbers() {
        QFETCH(AppLanguage, language);
        QFETCH(qint64, value);
        QFETCH(QString, shown);
        QCOMPARE(NumberDisplay::format(value, language), shown);
    }

    // Goes from Vietnamese to English and back within one process, so a number format or table
    // kept from the earlier language would be noticed.
    void numbersFollowThePreference() {
        // Nothing is stored yet, so the system language set in init decides.
        QCOMPARE(NumberDisplay::format(100000), QStringLiteral("100.000"));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("en"));
        AppLanguage::reloadStoredPreference();
        QCOMPARE(NumberDisplay::format(100000), QStringLiteral("100,000"));
        // The macro marks the text for the translation tools and leaves the literal as it is; the
        // lookup happens at run time. The literal is written in the plural, so even English needs
        // its table to get "1 Key".
        QCOMPARE(AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Keys"), 1),
                 QStringLiteral("1 Key"));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
        QCOMPARE(NumberDisplay::format(100000), QStringLiteral("100.000"));
        // The same result as in English, because Vietnamese uses one form for all counts. The
        // number above is what tells the two languages apart.
        QCOMPARE(AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Keys"), 1),
                 QStringLiteral("1 Key"));
    }

    void plurals_data() {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("shown");
        const AppLanguage vi = AppLanguage::vi;
        const AppLanguage en = AppLanguage::en;
        // One entry serves both languages: the same text and count, with the result expected in
        // each.
        struct Row {
            const char* name;
            const char* text;
            qint64 count;
            const char* english;
            const char* vietnamese;
        };
        // English takes the singular for 1 and the plural for the other counts here, 0 included.
        // Vietnamese keeps one form throughout, so "%n Devices" gives "0 Device" and "2 Device".
        const Row rows[] = {
            {"devices 0", "%n Devices", 0, "0 Devices", "0 Device"},
            {"devices 1", "%n Devices", 1, "1 Device", "1 Device"},
            {"devices 2", "%n Devices", 2, "2 Devices", "2 Device"},
            {"devices 1000", "%n Devices", 1000, "1,000 Devices", "1.000 Device"},
            {"packages 1", "%n Packages", 1, "1 Package", "1 Package"},
            {"packages 12", "%n Packages", 12, "12 Packages", "12 Package"},
            {"keys 1", "%n Keys", 1, "1 Key", "1 Key"},
            {"keys 100000", "%n Keys", 100000, "100,000 Keys", "100.000 Key"},
            {"maintenance 1", "%n in maintenance", 1, "1 in maintenance", "1 đang bảo trì"},
            {"maintenance 3", "%n in maintenance", 3, "3 in maintenance", "3 đang bảo trì"},
            // A device usage: the active devices, read first, choose the form; the caller fills
            // in the limit (%1).
            {"devices in use 1", "%n/%1 Devices", 1, "1/%1 Device", "1/%1 Device"},
            {"devices in use 4", "%n/%1 Devices", 4, "4/%1 Devices", "4/%1 Device"},
            // A quota: the limit chooses the form; the caller fills in the used count (%1).
            {"key limit 1", "%1/%n Keys", 1, "%1/1 Key", "%1/1 Key"},
            {"key limit 10000", "%1/%n Keys", 10000, "%1/10,000 Keys", "%1/10.000 Key"},
            // A text without a table entry is used as written, its count still grouped.
            {"no entry", "%n widgets", 2500, "2,500 widgets", "2.500 widgets"},
        };
        for (const Row& row : rows) {
            // The language in front keeps row names distinct, since each entry is added twice.
            // fromUtf8 is needed because some of the expected texts hold Vietnamese letters.
            QTest::addRow("en %s", row.name)
                << en << QString::fromUtf8(row.text) << row.count << QString::fromUtf8(row.english);
            QTest::addRow("vi %s", row.name) << vi << QString::fromUtf8(row.text) << row.count
                                             << QString::fromUtf8(row.vietnamese);
        }
    }
    void plurals() {
        QFETCH(AppLanguage, language);
        QFETCH(QString, text);
        QFETCH(qint64, count);
        QFETCH(QString, shown);
        // Owns the bytes that constData() points to, so it has to stay alive during the call.
        const QByteArray literal = text.toUtf8();
        // Just %n is filled in. For "%1/%n Keys" and 10000 in English the result is "%1/10,000
        // Keys", with %1 still open for the caller's arg().
        QCOMPARE(AppLocalizer::localizedCount(literal.constData(), count, language), shown);
    }

    // The unlimited key usage has no count to choose a form by: it reads as many.
    void unlimitedUsage() {
        // Uses the plain lookup, as there is no %n to fill. arg(3) puts in the used count after
        // the text has been chosen, so that count has no influence on the form.
        QCOMPARE(AppLocalizer::localized("%1/∞ Keys", AppLanguage::en).arg(3),
                 QString::fromUtf8("3/∞ Keys"));
        QCOMPARE(AppLocalizer::localized("%1/∞ Keys", AppLanguage::vi).arg(3),
                 QString::fromUtf8("3/∞ Key"));
    }
};

QTEST_GUILESS_MAIN(TestCountTexts)
#include "tst_CountTexts.moc"
