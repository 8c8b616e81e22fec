/*
 * Changes the language while two windows of one app are open and reads back their count lines,
 * sidebar counts and dialog button texts. Each test starts from a fresh fixture with 1200 keys,
 * signs in, then opens a section by clicking its sidebar row. The language is kept in QSettings,
 * which outlasts the fixture, so cleanup clears it and sends the notification before the next
 * test. The expected texts are literals, and the first test needs the app to start in Vietnamese.
 */
#include "AppSettingsContent.h"
#include "DSText.h"
#include "PickerKeys.h"
#include "PreferenceNotifier.h"
#include "ShellFixture.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "WorkspaceSearch.h"
#include "WorkspaceSidebar.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

// A change of the language reaches what is already on screen: counts and numbers are written
// again in the new language, and so are Qt's own dialog texts.
class TestLanguageSwitch : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // A failed comparison returns from this helper only, so the calling test runs on with whatever
    // section is shown.
    static void open(ContentView* window, SidebarSection section) {
        QTest::mouseClick(window->sidebar()->row(section), Qt::LeftButton);
        QTRY_COMPARE(window->selectedSection(), section);
    }
    static QString keysCount(ContentView* window) {
        return window->sidebar()->row(SidebarSection::keys)->countText();
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<ShellFixture>();
        // More keys than a thousand, so that the digits are grouped.
        f->service.scaleTo(1200);
    }
    void cleanup() {
        f.reset();
        // Cleared before the notification, so whoever reads the language on that signal finds no
        // stored choice.
        QSettings().clear();
        PreferenceNotifier::instance()->notifyLanguageChanged();
    }

    void countsAndQtTextsFollowALiveSwitch() {
        ContentView* second = f->app->openWindow();
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second));
        f->signInAsAdmin();
        f->state()->clearMessages();
        QCOMPARE(f->state()->keys().size(), 1200);

        // The first window shows the keys with their count line; the second the settings.
        open(f->window, SidebarSection::keys);
        // Held across both switches: the same label has to be rewritten in place, not replaced by
        // a new one.
        auto* count = f->window->sectionScreen()->findChild<DSText*>("keyCount");
        QVERIFY(count);
        QCOMPARE(count->shownText(), QStringLiteral("1.200 Key"));
        QCOMPARE(keysCount(f->window), QStringLiteral("1.200"));
        // Built while Vietnamese is in force and never shown; the same two buttons are read again
        // after each switch.
        QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Hủy"));
        QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Mở"));

        open(second, SidebarSection::settings);
        auto* card = second->sectionScreen()->findChild<AppSettingsContent*>();
        QVERIFY(card);
        // The choice is made in the second window, yet the first window's label is compared
        // without waiting.
        chooseByKeyboard(card->languagePicker(), 2); // English
        QCOMPARE(count->shownText(), QStringLiteral("1,200 Keys"));
        QCOMPARE(keysCount(f->window), QStringLiteral("1,200"));
        QCOMPARE(keysCount(second), QStringLiteral("1,200"));
        // Qt's widgets take the new table up as the event loop runs.
        QTRY_COMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
        QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Open"));

        // One key found: the singular.
        auto* search = f->window->sectionScreen()->findChild<WorkspaceSearch*>("keySearch");
        // A whole key code matches one key of the 1200, so the line drops from 1,200 to 1 while
        // the sidebar keeps the total.
        QTest::keyClicks(search->lineEdit(), f->state()->keys().first().code.toString());
        QCOMPARE(count->shownText(), QStringLiteral("1 Key"));

        chooseByKeyboard(card->languagePicker(), 1); // Tiếng Việt
        // Vietnamese uses the same word for one and many, so this line reads alike in both
        // languages; the sidebar's 1.200 shows that the switch happened.
        QCOMPARE(count->shownText(), QStringLiteral("1 Key"));
        QCOMPARE(keysCount(f->window), QStringLiteral("1.200"));
        QTRY_COMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Hủy"));
    }

    void packageCountsUseThePluralForms() {
        // Stored and announced before signing in, without the picker.
        QSettings().setValue("Pelmar.language", "en");
        PreferenceNotifier::instance()->notifyLanguageChanged();
        f->signInAsAdmin();
        f->state()->clearMessages();
        open(f->window, SidebarSection::packages);
        const QList<AdminPackage> packages = f->state()->packages();
        const auto maintained =
            std::count_if(packages.begin(), packages.end(),
                          [](const AdminPackage& package) { return package.maintenanceEnabled; });
        QWidget* screen = f->window->sectionScreen();
        QCOMPARE(screen->findChild<DSText*>("packageCount")->shownText(),
                 QStringLiteral("%1 Packages").arg(packages.size()));
        // Plain digits match only below a thousand: 1200 would be shown as 1,200.
        QCOMPARE(screen->findChild<DSText*>("maintenanceCount")->shownText(),
                 QStringLiteral("%1 in maintenance").arg(maintained));
        QCOMPARE(f->window->sidebar()->row(SidebarSection::packages)->countText(),
                 QString::number(packages.size()));
    }
};

PELMAR_TEST_MAIN(TestLanguageSwitch)
#include "tst_LanguageSwitch.moc"
