/*
 * Checks which interface language is chosen and which text a literal then gives. The choice
 * depends on state shared by the whole process: the preference in QSettings, the override of the
 * system's preferred languages and the root of the translation tables. init puts these back to a
 * known start before each test. A test that changes the preference writes it to QSettings, calls
 * reloadStoredPreference and reads the language after that, in this order.
 */
#include "AppLanguage.h"
#include "AppLocalizer.h"
#include "TestSettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TestAppLocalizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Has to run before init, which clears QSettings: the clearing must hit the isolated store,
    // not the one a default QSettings would otherwise open.
    void initTestCase() { useIsolatedSettings(); }
    void init() {
        QSettings().clear();
        // Follows the clearing, so that a preference stored by the previous test doesn't carry
        // over.
        AppLanguage::reloadStoredPreference();
        // A fixed list keeps the results independent of the language of the machine running the
        // tests.
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("en-US")});
        // Undoes missingTablesShowTheLiteral, which leaves the root at a temporary directory that
        // is gone once it returns.
        AppLocalizer::setResourceRootForTesting({});
    }
    // nullopt removes the override. An empty list would be an override in its own right, as the
    // "none" row of systemResolved_data uses it.
    void cleanupTestCase() { AppLanguage::setPreferredLanguagesOverride(std::nullopt); }

    void rawValues() {
        QCOMPARE(AppLanguage::fromRawValue(QStringLiteral("system")),
                 AppLanguage(AppLanguage::system));
        QCOMPARE(AppLanguage::fromRawValue(QStringLiteral("vi")), AppLanguage(AppLanguage::vi));
        QCOMPARE(AppLanguage::fromRawValue(QStringLiteral("en")), AppLanguage(AppLanguage::en));
        // The match is exact: another letter case, a region suffix or a leading space gives no
        // language. The second argument of QVERIFY2 makes a failure name the text at fault.
        for (const char* raw : {"System", "VI", "en-US", "", " vi"})
            QVERIFY2(!AppLanguage::fromRawValue(QString::fromUtf8(raw)), raw);
        QCOMPARE(AppLanguage::allCases(),
                 (QList<AppLanguage>{AppLanguage::system, AppLanguage::vi, AppLanguage::en}));
        QCOMPARE(AppLanguage(AppLanguage::vi).id(), QStringLiteral("vi"));
        // A language hashes like its raw text.
        QCOMPARE(qHash(AppLanguage(AppLanguage::en)), qHash(QStringLiteral("en")));
    }

    // The first preferred language decides. Vietnamese is recognised there with or without a
    // region and in either letter case; in second place it doesn't count, and the other lists
    // here, the empty one included, give English.
    void systemResolved_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<AppLanguage>("expected");
        QTest::newRow("vi first") << QStringList{"vi-VN", "en-US"} << AppLanguage(AppLanguage::vi);
        QTest::newRow("upper-case VI") << QStringList{"VI"} << AppLanguage(AppLanguage::vi);
        QTest::newRow("vi second only")
            << QStringList{"fr-FR", "vi-VN"} << AppLanguage(AppLanguage::en);
        QTest::newRow("none") << QStringList{} << AppLanguage(AppLanguage::en);
        QTest::newRow("english") << QStringList{"en-GB"} << AppLanguage(AppLanguage::en);
    }
    void systemResolved() {
        QFETCH(QStringList, preferred);
        QFETCH(AppLanguage, expected);
        AppLanguage::setPreferredLanguagesOverride(preferred);
        QCOMPARE(AppLanguage::systemResolved(), expected);
    }

    // With Vietnamese as the system language, a missing, unknown or wrongly cased preference falls
    // back to vi. The "vi" row gives the same result as the fallback, so the "en" row is the one
    // that proves a stored choice wins over the system.
    void currentReadsThePreferenceEveryTime_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppLanguage>("withViSystem");
        QTest::newRow("missing") << QVariant() << AppLanguage(AppLanguage::vi);
        QTest::newRow("system") << QVariant("system") << AppLanguage(AppLanguage::vi);
        QTest::newRow("empty") << QVariant("") << AppLanguage(AppLanguage::vi);
        QTest::newRow("VI") << QVariant("VI") << AppLanguage(AppLanguage::vi);
        QTest::newRow("english") << QVariant("english") << AppLanguage(AppLanguage::vi);
        QTest::newRow("en-US") << QVariant("en-US") << AppLanguage(AppLanguage::vi);
        QTest::newRow("vi") << QVariant("vi") << AppLanguage(AppLanguage::vi);
        QTest::newRow("en") << QVariant("en") << AppLanguage(AppLanguage::en);
    }
    void currentReadsThePreferenceEveryTime() {
        QFETCH(QVariant, stored);
        QFETCH(AppLanguage, withViSystem);
        AppLanguage::setPreferredLanguagesOverride(QStringList{"vi-VN"});
        // An invalid QVariant stands for a missing key: nothing is written, and init has already
        // emptied the store.
        if (stored.isValid())
            QSettings().setValue(AppLanguage::settingsKey, stored);
        AppLanguage::reloadStoredPreference();
        QCOMPARE(AppLanguage::current(), withViSystem);
        // "system" is resolved before it is returned, so callers of current() get a language that
        // has a table.
        QVERIFY(AppLanguage::current() != AppLanguage::system);
    }

    void lookupFollowsTheLanguage() {
        // Vietnamese literals are translated for English, English ones for Vietnamese.
        QCOMPARE(AppLocalizer::localized("Theo hệ thống", AppLanguage::en),
                 QStringLiteral("Follow system"));
        QCOMPARE(AppLocalizer::localized("Theo hệ thống", AppLanguage::vi),
                 QStringLiteral("Theo hệ thống"));
        QCOMPARE(AppLocalizer::localized("Active", AppLanguage::vi), QStringLiteral("Hoạt động"));
        QCOMPARE(AppLocalizer::localized("Active", AppLanguage::en), QStringLiteral("Active"));
        // A literal without an entry comes back unchanged.
        QCOMPARE(AppLocalizer::localized("Không có mục này", AppLanguage::en),
                 QStringLiteral("Không có mục này"));

        // System goes to the table of the first preferred language.
        AppLanguage::setPreferredLanguagesOverride(QStringList{"vi-VN"});
        // Compares the bundles themselves, so the system entry has to lead to the very bundle of
        // the resolved language.
        QCOMPARE(AppLocalizer::localizedBundle(AppLanguage::system),
                 AppLocalizer::localizedBundle(AppLanguage::vi));
        QCOMPARE(AppLocalizer::localized("Active", AppLanguage::system),
                 QStringLiteral("Hoạt động"));

        // The default language is the stored preference at the moment of the call.
        QSettings().setValue(AppLanguage::settingsKey, "en");
        // The key was written behind AppLanguage's back, so it has to be read again before the
        // call that leaves the language out.
        AppLanguage::reloadStoredPreference();
        QCOMPARE(AppLocalizer::localized("Theo hệ thống"), QStringLiteral("Follow system"));
        QSettings().setValue(AppLanguage::settingsKey, "vi");
        AppLanguage::reloadStoredPreference();
        QCOMPARE(AppLocalizer::localized("Theo hệ thống"), QStringLiteral("Theo hệ thống"));
    }

    // The system entry is named in the current interface language, while Vietnamese and English
    // keep their own names under either setting, so users can find their language in a list they
    // can't otherwise read.
    void titles() {
        QSettings().setValue(AppLanguage::settingsKey, "en");
        AppLanguage::reloadStoredPreference();
        QCOMPARE(AppLanguage(AppLanguage::system).title(), QStringLiteral("Follow system"));
        QCOMPARE(AppLanguage(AppLanguage::vi).title(), QStringLiteral("Tiếng Việt"));
        QCOMPARE(AppLanguage(AppLanguage::en).title(), QStringLiteral("English"));
        QSettings().setValue(AppLanguage::settingsKey, "vi");
        AppLanguage::reloadStoredPreference();
        QCOMPARE(AppLanguage(AppLanguage::system).title(), QStringLiteral("Theo hệ thống"));
        QCOMPARE(AppLanguage(AppLanguage::en).title(), QStringLiteral("English"));
    }

    void missingTablesShowTheLiteral() {
        // Holds no tables. The directory is deleted when this object goes out of scope, so it has
        // to outlive the lookups below.
        QTemporaryDir empty;
        AppLocalizer::setResourceRootForTesting(empty.path());
        // In a full run an earlier test has already found the English text for this literal, so
        // tables loaded from the previous root must not answer here. Without a bundle the lookup
        // returns the literal instead of failing.
        QCOMPARE(AppLocalizer::localizedBundle(AppLanguage::en), nullptr);
        QCOMPARE(AppLocalizer::localized("Theo hệ thống", AppLanguage::en),
                 QStringLiteral("Theo hệ thống"));
    }
};

QTEST_GUILESS_MAIN(TestAppLocalizer)
#include "tst_AppLocalizer.moc"
