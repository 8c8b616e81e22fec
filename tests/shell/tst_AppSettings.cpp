/*
 * Checks the settings sheet's language and appearance pickers against QSettings: what they show
 * for missing, unknown and chosen values, and how a choice relabels or recolours what is open. The
 * system language and colour scheme are pinned once for the whole run, so "system" has a known
 * result. Each test opens its own sheet, and the cleanup after it clears the stored choices and
 * announces that, so the next one starts from the system items.
 */
#include "AppLanguage.h"
#include "AppLocalizer.h"
#include "AppSettingsContent.h"
#include "AppSettingsView.h"
#include "DS.h"
#include "DSStyle.h"
#include "PickerKeys.h"
#include "PreferenceNotifier.h"
#include "TestRegistry.h"
#include "TestSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

class TestAppSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<AppSettingsView> sheet;

    // open() does not block, so the wait is what ensures the sheet is on screen before a test
    // sends it clicks or keys.
    void openSheet() {
        sheet = std::make_unique<AppSettingsView>();
        sheet->open();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
    }
    QComboBox* language() const { return sheet->content()->languagePicker(); }
    QComboBox* appearance() const { return sheet->content()->appearancePicker(); }

private Q_SLOTS:
    // Pins what "system" resolves to; otherwise the expected Vietnamese labels would depend on the
    // machine running the tests.
    void initTestCase() {
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("vi-VN")});
        PreferenceNotifier::instance()->setSystemColorSchemeOverride(ColorScheme::light);
    }
    // The order matters: the sheet goes first so that it does not react to the reset, and the
    // notices come after the clear so that listeners find the settings already empty.
    void cleanup() {
        sheet.reset();
        QSettings().clear();
        PreferenceNotifier::instance()->notifyLanguageChanged();
        PreferenceNotifier::instance()->notifyAppearanceChanged();
    }

    void showsTheStoredValuesWithoutWritingThem() {
        openSheet();
        QCOMPARE(sheet->size(), QSize(500, 340));
        QCOMPARE(sheet->windowTitle(), AppLocalizer::localized("Settings", AppLanguage::vi));
        auto* close = sheet->findChild<QAbstractButton*>("settingsClose");
        QCOMPARE(close->text(), QStringLiteral("Đóng"));
        // An item's data is the value that gets stored and its text is the label, so the data
        // reads "system" in either language.
        QCOMPARE(language()->currentData().toString(), QStringLiteral("system"));
        QCOMPARE(appearance()->currentData().toString(), QStringLiteral("system"));
        QCOMPARE(language()->itemText(0), QStringLiteral("Theo hệ thống"));
        QCOMPARE(language()->itemText(1), QStringLiteral("Tiếng Việt"));
        QCOMPARE(language()->itemText(2), QStringLiteral("English"));
        QCOMPARE(appearance()->itemText(1), QStringLiteral("Sáng"));
        QCOMPARE(appearance()->itemText(2), QStringLiteral("Tối"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        // Opening and closing the sheet must not turn the default into a stored choice, so both
        // keys are still absent.
        QVERIFY(!QSettings().contains("Pelmar.language"));
        QVERIFY(!QSettings().contains("Pelmar.appearance"));
    }

    void unknownStoredValuesShowTheSystemItems() {
        // Neither value belongs to an item: "fr" is not offered, and "Dark" differs from the
        // stored form "dark" by its capital, so both pickers fall back to index 0.
        QSettings().setValue("Pelmar.language", "fr");
        QSettings().setValue("Pelmar.appearance", "Dark");
        // The value was written straight to QSettings, past the pickers, so the preference has to
        // be read again before the sheet is built.
        AppLanguage::reloadStoredPreference();
        openSheet();
        QCOMPARE(language()->currentIndex(), 0);
        QCOMPARE(appearance()->currentIndex(), 0);
        QCOMPARE(QSettings().value("Pelmar.language").toString(), QStringLiteral("fr"));
    }

    void choosingEnglishRelabelsAtOnce() {
        openSheet();
        AppSettingsContent other; // the same card on the Settings page follows too
        // Item 2 is English and item 1 Vietnamese; item 0 follows the system.
        chooseByKeyboard(language(), 2);
        QCOMPARE(QSettings().value("Pelmar.language").toString(), QStringLiteral("en"));
        // The system item is looked up; the two language names read the same everywhere.
        QCOMPARE(language()->itemText(0), QStringLiteral("Follow system"));
        QCOMPARE(language()->itemText(1), QStringLiteral("Tiếng Việt"));
        QCOMPARE(appearance()->itemText(0), QStringLiteral("Follow system"));
        QCOMPARE(other.languagePicker()->currentData().toString(), QStringLiteral("en"));
        QCOMPARE(other.languagePicker()->itemText(0), QStringLiteral("Follow system"));
        // Going back shows that relabelling works in both directions and that the second card
        // follows each change, not just the first.
        chooseByKeyboard(language(), 1);
        QCOMPARE(QSettings().value("Pelmar.language").toString(), QStringLiteral("vi"));
        QCOMPARE(language()->itemText(0), QStringLiteral("Theo hệ thống"));
        QCOMPARE(other.languagePicker()->currentData().toString(), QStringLiteral("vi"));
    }

    void choosingDarkTurnsTheSheetDark() {
        openSheet();
        chooseByKeyboard(appearance(), 2);
        QCOMPARE(QSettings().value("Pelmar.appearance").toString(), QStringLiteral("dark"));
        QCOMPARE(PreferenceNotifier::instance()->colorScheme(), ColorScheme::dark);
        // The setting and the scheme are compared at once, but the palette may reach the sheet on
        // a later turn of the event loop, so this comparison retries.
        QTRY_COMPARE(sheet->palette().color(QPalette::Window), DS::bg().resolve(ColorScheme::dark));
        // Light is also the pinned system scheme, yet choosing it must store "light" explicitly.
        chooseByKeyboard(appearance(), 1);
        QCOMPARE(QSettings().value("Pelmar.appearance").toString(), QStringLiteral("light"));
        QTRY_COMPARE(sheet->palette().color(QPalette::Window),
                     DS::bg().resolve(ColorScheme::light));
    }
};

PELMAR_TEST_RUNNER(TestAppSettings) {
    QApplication app(argc, argv);
    // Has to precede the tests, whose cleanup empties QSettings entirely.
    useIsolatedSettings();
    DSStyle::install(app);
    // Declared after the application, so it is destroyed before it, along with any sheet it still
    // owns; widgets must not outlive QApplication.
    TestAppSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_AppSettings.moc"
