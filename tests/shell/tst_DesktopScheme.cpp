#include "DS.h"
#include "FakeAppearancePortal.h"
#include "PreferenceNotifier.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include <QApplication>
#include <QPalette>

// The desktop's light or dark choice reaches the console through the appearance portal, which
// the console only asks once its first window has painted: an answer that comes after the
// window is already drawn still turns it, and so does every switch of the desktop afterwards.
class TestDesktopScheme : public QObject {
    Q_OBJECT

    static QColor windowColour() { return QApplication::palette().color(QPalette::Window); }

private Q_SLOTS:
    void followsTheDesktopOnceTheWindowHasPainted() {
        FakeAppearancePortal portal;
        portal.colorScheme = 1;
        QVERIFY(portal.publish());
        // The test program's look is installed, and nothing has asked the portal yet.
        QCOMPARE(PreferenceNotifier::instance()->colorScheme(), ColorScheme::light);
        QCOMPARE(windowColour(), DS::bg().resolve(ColorScheme::light));

        ShellFixture f;
        QVERIFY(f.login());
        QTRY_COMPARE_WITH_TIMEOUT(PreferenceNotifier::instance()->colorScheme(), ColorScheme::dark,
                                  10000);
        QCOMPARE(portal.reads(), 1);
        QCOMPARE(windowColour(), DS::bg().resolve(ColorScheme::dark));
        QCOMPARE(f.login()->palette().color(QPalette::Window), DS::bg().resolve(ColorScheme::dark));

        // A second window asks no second time.
        ContentView* second = f.app->openWindow();
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second));
        QCOMPARE(second->loginView()->palette().color(QPalette::Window),
                 DS::bg().resolve(ColorScheme::dark));
        QCOMPARE(portal.reads(), 1);

        // The desktop switches to light, to dark and back while the console runs: the portal
        // announces each switch from its own connection, and both windows follow it.
        for (const uint desktop : {0U, 1U, 0U}) {
            const ColorScheme scheme = desktop == 1 ? ColorScheme::dark : ColorScheme::light;
            QVERIFY(portal.change(desktop));
            QTRY_COMPARE_WITH_TIMEOUT(windowColour(), DS::bg().resolve(scheme), 10000);
            QCOMPARE(PreferenceNotifier::instance()->colorScheme(), scheme);
            QCOMPARE(f.login()->palette().color(QPalette::Window), DS::bg().resolve(scheme));
            QCOMPARE(second->loginView()->palette().color(QPalette::Window),
                     DS::bg().resolve(scheme));
        }
        QCOMPARE(portal.reads(), 1);
    }
};

PELMAR_TEST_MAIN(TestDesktopScheme)
#include "tst_DesktopScheme.moc"
