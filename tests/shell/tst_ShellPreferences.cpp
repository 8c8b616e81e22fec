/*
 * Checks how the stored language and appearance become what the shell works with: the raw value,
 * the view language and the locale code. It needs no window and runs on isolated settings, which
 * are emptied before each test. The language is held in memory apart from the settings, so a test
 * that writes the setting directly has to ask for a reload before it reads the new value.
 */
#include "ShellPreferences.h"
#include "TestSettings.h"

#include <QSettings>
#include <QTest>

class TestShellPreferences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() {
        QSettings().clear();
        AppLanguage::reloadStoredPreference();
    }
    // The override is static and outlives the test that set it; the locale rows leave theirs in
    // place, so it is taken off once at the end.
    void cleanupTestCase() { AppLanguage::setPreferredLanguagesOverride(std::nullopt); }

    void absentPreferencesReadAsSystem() {
        QCOMPARE(ShellPreferences::languageRaw(), QStringLiteral("system"));
        QCOMPARE(ShellPreferences::appearanceRaw(), QStringLiteral("system"));
        QSettings().setValue("Pelmar.appearance", "dark");
        QSettings().setValue("Pelmar.language", "fr");
        AppLanguage::reloadStoredPreference();
        QCOMPARE(ShellPreferences::appearanceRaw(), QStringLiteral("dark"));
        QCOMPARE(ShellPreferences::languageRaw(), QStringLiteral("fr"));
        // An unknown language such as "fr" is still returned raw as it was stored, but the view
        // language falls back to following the system.
        QCOMPARE(ShellPreferences::viewLanguage(), AppLanguage(AppLanguage::system));
    }

    // Read once and kept, as every text looks it up: a write through the shell is seen at once,
    // one behind its back after the reload its writer asks for.
    void languageIsKeptUntilReloaded() {
        QCOMPARE(ShellPreferences::languageRaw(), QStringLiteral("system"));
        QSettings().setValue("Pelmar.language", "en");
        QCOMPARE(ShellPreferences::languageRaw(), QStringLiteral("system"));
        AppLanguage::reloadStoredPreference();
        QCOMPARE(ShellPreferences::languageRaw(), QStringLiteral("en"));
        QCOMPARE(ShellPreferences::viewLanguage(), AppLanguage(AppLanguage::en));
        ShellPreferences::setLanguageRaw(QStringLiteral("vi"));
        QCOMPARE(ShellPreferences::languageRaw(), QStringLiteral("vi"));
        QCOMPARE(ShellPreferences::viewLanguage(), AppLanguage(AppLanguage::vi));
        QCOMPARE(QSettings().value("Pelmar.language").toString(), QStringLiteral("vi"));
    }

    void locale_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("code");
        QTest::addColumn<AppLanguage>("viewLanguage");
        QTest::newRow("vi") << "vi" << QStringList{"en-US"} << "vi" << AppLanguage(AppLanguage::vi);
        QTest::newRow("en") << "en" << QStringList{"vi-VN"} << "en" << AppLanguage(AppLanguage::en);
        // The preferred list is matched without regard to case or region: "VI-vn" comes first, so
        // the code is "vi". Stored values are matched exactly, which is why "EN" further down
        // counts as unknown and takes "vi" from its preferred list.
        QTest::newRow("system, Vietnamese first")
            << "system" << QStringList{"VI-vn", "en"} << "vi" << AppLanguage(AppLanguage::system);
        QTest::newRow("empty, English system")
            << "" << QStringList{"en-GB"} << "en" << AppLanguage(AppLanguage::system);
        // With neither a known stored language nor a preferred one, the code ends at "en".
        QTest::newRow("fr, no preferred languages")
            << "fr" << QStringList{} << "en" << AppLanguage(AppLanguage::system);
        QTest::newRow("upper-case EN is unknown")
            << "EN" << QStringList{"vi"} << "vi" << AppLanguage(AppLanguage::system);
    }
    void locale() {
        QFETCH(QString, stored);
        QFETCH(QStringList, preferred);
        QFETCH(QString, code);
        QFETCH(AppLanguage, viewLanguage);
        AppLanguage::setPreferredLanguagesOverride(preferred);
        QCOMPARE(ShellPreferences::localeCode(stored), code);
        QCOMPARE(ShellPreferences::viewLanguage(stored), viewLanguage);
    }
};

QTEST_GUILESS_MAIN(TestShellPreferences)
#include "tst_ShellPreferences.moc"
