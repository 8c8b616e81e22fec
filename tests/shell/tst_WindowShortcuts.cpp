/*
 * Presses each shortcut of one shared table on a window and checks its effect in three situations:
 * a signed-in window with nothing over it, one covered by a sheet or an alert, and one signed out.
 * In the first the key must do what its row says, in the others nothing at all. A spy on the
 * loading signal reveals reloads, and a second window shows whether closing or quitting reached
 * further than it should. The tool tips are then compared with the same keys.
 */
#include "DSAccentButton.h"
#include "DSIconButton.h"
#include "MessageAlert.h"
#include "ShellFixture.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeaderBar.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSearch.h"
#include "WorkspaceSidebar.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>

// The keyboard commands of a workspace window, pressed on the window as a person does.
class TestWindowShortcuts : public QObject {
    Q_OBJECT

public:
    // What a key does to a signed-in window showing the key list with nothing over it.
    enum Effect {
        focusesSearch,
        reloads,
        showsSettings,
        showsDashboard,
        showsUsers,
        showsSecurity,
        staysOnKeys,
        closesWindow,
        quitsAll
    };
    // Registers the enum with Qt's meta-object system, which lets it be the type of a test data
    // column.
    Q_ENUM(Effect)

private:
    std::unique_ptr<ShellFixture> f;
    // Turns null by itself when a key closes the window, so it can be tested, and deleted in
    // cleanup, after that.
    QPointer<ContentView> m_second;

    // Null when no section screen is up or the screen has no search, so callers poll it before
    // using it.
    WorkspaceSearch* search() const {
        return f->window->sectionScreen()
                   ? f->window->sectionScreen()->findChild<WorkspaceSearch*>()
                   : nullptr;
    }

    // The workspace on the key list, another window open beside it, and this one active.
    void showKeys() {
        f->signInAsAdmin();
        // The sign-in's own alert is closed, as the person who signed in does.
        QTRY_VERIFY(f->window->alert()->box() && f->window->alert()->box()->isVisible());
        f->window->alert()->box()->accept();
        QTRY_VERIFY(!f->window->alert()->box() || !f->window->alert()->box()->isVisible());
        f->window->setSelectedSection(SidebarSection::keys);
        QTRY_VERIFY(search() && search()->isVisible());
        // With two windows open, closing one can be told from quitting: the first must leave this
        // window visible, the second must take both.
        m_second = f->app->openWindow();
        m_second->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_second));
        // A window's first showing loads the store once more.
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading(), 10000);
        // Showing the second window may have moved the activation there, and window shortcuts
        // answer in the active window, so the first is made active again.
        activate(f->window);
    }

    static void activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    static void press(QWidget* target, const QKeySequence& key) {
        // The key goes to the given widget, and one round of events lets what it queued run before
        // the caller looks at the result.
        QTest::keySequence(target, key);
        QCoreApplication::processEvents();
    }

    struct Shortcut {
        const char* name;
        QKeySequence key;
        Effect effect;
    };
    // The standard Find and Close keys follow the platform, so the plain Ctrl+F and Ctrl+W are
    // listed beside them. Ctrl with a digit picks the sidebar row of that number: for an admin 1
    // is the dashboard, 5 the users and 8 the settings, while 9 has no row and leaves the
    // selection alone. The tests under a cover and signed out use the name and key but not the
    // effect.
    static QList<Shortcut> shortcuts() {
        return {
            {"Find", QKeySequence::Find, focusesSearch},
            {"Ctrl+F", Qt::CTRL | Qt::Key_F, focusesSearch},
            {"F5", Qt::Key_F5, reloads},
            {"Ctrl+R", Qt::CTRL | Qt::Key_R, reloads},
            {"Ctrl+,", Qt::CTRL | Qt::Key_Comma, showsSettings},
            {"Ctrl+1", Qt::CTRL | Qt::Key_1, showsDashboard},
            {"Ctrl+5", Qt::CTRL | Qt::Key_5, showsUsers},
            {"Ctrl+7", Qt::CTRL | Qt::Key_7, showsSecurity},
            {"Ctrl+8", Qt::CTRL | Qt::Key_8, showsSettings},
            {"Ctrl+9, past the rows", Qt::CTRL | Qt::Key_9, staysOnKeys},
            {"Close", QKeySequence::Close, closesWindow},
            {"Ctrl+W", Qt::CTRL | Qt::Key_W, closesWindow},
            {"Ctrl+Q", Qt::CTRL | Qt::Key_Q, quitsAll},
        };
    }

    // Nothing of what any key may do has happened.
    void verifyUntouched(const QSignalSpy& loads) {
        // The windows are checked first, because the checks below reach through them; a failure
        // returns from here before a null pointer is used.
        QVERIFY(f->window);
        QVERIFY(m_second);
        QVERIFY(f->window->isVisible());
        QCOMPARE(f->window->selectedSection(), std::optional<SidebarSection>(SidebarSection::keys));
        QCOMPARE(loads.count(), 0);
        QVERIFY(!search()->lineEdit()->hasFocus());
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() {
        // The second window is deleted before the fixture that holds the application; if it has
        // already closed, the pointer is null and the delete does nothing.
        delete m_second.data();
        f.reset();
    }

    void actOnTheWindow_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<Effect>("effect");
        for (const Shortcut& shortcut : shortcuts())
            QTest::newRow(shortcut.name) << shortcut.key << shortcut.effect;
    }
    void actOnTheWindow() {
        QFETCH(QKeySequence, key);
        QFETCH(Effect, effect);
        showKeys();
        // The spy starts after showKeys() has waited for loading to end, so it counts what the key
        // causes and not the loads of signing in.
        QSignalSpy loads(f->state(), &AppState::isLoadingChanged);
        // A pointer of the test's own, which turns null when this window is destroyed and so shows
        // that it has closed.
        QPointer<ContentView> window = f->window;
        press(window, key);
        switch (effect) {
        case focusesSearch:
            QTRY_VERIFY(search()->lineEdit()->hasFocus());
            QVERIFY(search()->showsFocusRing());
            break;
        case reloads:
            // Loading must begin during the key press itself, so the count is not polled; the end
            // of the load is awaited before the fixture goes.
            QVERIFY(loads.count() > 0);
            QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading(), 10000);
            break;
        case showsSettings:
        case showsDashboard:
        case showsUsers:
        case showsSecurity:
        case staysOnKeys: {
            // Ctrl+8 and Ctrl+, share the settings effect, and staysOnKeys falls through to the
            // last choice, the section that was already selected.
            const SidebarSection expected = effect == showsSettings    ? SidebarSection::settings
                                            : effect == showsDashboard ? SidebarSection::dashboard
                                            : effect == showsUsers     ? SidebarSection::users
                                            : effect == showsSecurity  ? SidebarSection::security
                                                                       : SidebarSection::keys;
            QCOMPARE(window->selectedSection(), std::optional<SidebarSection>(expected));
            QVERIFY(window->sidebar()->row(expected)->isSelected());
            break;
        }
        case closesWindow:
            // A hidden window would not do: it must be destroyed, while the other one stays
            // visible.
            QTRY_VERIFY(!window);
            QVERIFY(m_second && m_second->isVisible());
            break;
        case quitsAll:
            // Both windows must go, and the application's own list must be empty as well.
            QTRY_VERIFY(!window && !m_second);
            QVERIFY(f->app->windows().isEmpty());
            break;
        }
    }

    // A sheet or an alert open over the window holds every key back, even while the window
    // itself is the active one.
    void waitWhileASheetOrAlertIsOpen_data() {
        QTest::addColumn<bool>("alert");
        QTest::newRow("sheet") << false;
        QTest::newRow("alert") << true;
    }
    void waitWhileASheetOrAlertIsOpen() {
        QFETCH(bool, alert);
        showKeys();
        QWidget* cover = nullptr;
        if (alert) {
            // Setting the message on the state is enough to raise the alert; no failing request is
            // needed.
            f->state()->setErrorMessage(QStringLiteral("Nope"));
            QTRY_VERIFY(f->window->alert()->box() && f->window->alert()->box()->isVisible());
            cover = f->window->alert()->box();
        } else {
            QTest::mouseClick(
                f->window->sectionScreen()->findChild<WorkspaceHeading*>()->actionButton(),
                Qt::LeftButton);
            // The assignment is intended: the macro evaluates its expression again until it is
            // true, so the search is repeated and cover ends up pointing at the form.
            QTRY_VERIFY(cover = f->window->findChild<WorkspaceForm*>());
            QTRY_VERIFY(cover->isVisible());
        }
        // The sheet or alert may have taken the activation, so the window gets it back; otherwise
        // the keys might fail to act merely because the window was inactive.
        activate(f->window);
        QSignalSpy loads(f->state(), &AppState::isLoadingChanged);
        for (const Shortcut& shortcut : shortcuts()) {
            // The key is tried on the window underneath and on the cover, as the focus could be in
            // either.
            press(f->window, shortcut.key);
            press(cover, shortcut.key);
            verifyUntouched(loads);
            // A failed check in verifyUntouched() leaves that function but not this loop, so the
            // failure is asked for here and the key is named.
            if (QTest::currentTestFailed())
                QFAIL(shortcut.name);
            QVERIFY2(cover->isVisible(), shortcut.name);
        }
    }

    void doNothingSignedOut() {
        QPointer<ContentView> window = f->window;
        QVERIFY(f->login());
        // The selection a sign-in comes back to: no key may move it.
        window->setSelectedSection(SidebarSection::keys);
        activate(window);
        // One spy serves the whole loop and is not reset, so its count must still be zero after
        // the last key.
        QSignalSpy loads(f->state(), &AppState::isLoadingChanged);
        for (const Shortcut& shortcut : shortcuts()) {
            press(window, shortcut.key);
            press(f->find("loginIdentifier"), shortcut.key);
            // The pointer is tested before it is used, because a key that closed the window would
            // have made it null.
            QVERIFY2(window && window->isVisible(), shortcut.name);
            QVERIFY(window->loginView());
            QCOMPARE(loads.count(), 0);
            QCOMPARE(window->selectedSection(),
                     std::optional<SidebarSection>(SidebarSection::keys));
            // The message alert is built ahead, hidden; no dialog may show.
            for (const QDialog* dialog : window->findChildren<QDialog*>())
                QVERIFY2(!dialog->isVisible(), shortcut.name);
        }
    }

    // The buttons and rows the keys stand for name them in their tool tips.
    void toolTipsNameTheKeys_data() {
        QTest::addColumn<QString>("role");
        QTest::newRow("admin") << "admin";
        QTest::newRow("user") << "user";
    }
    void toolTipsNameTheKeys() {
        QFETCH(QString, role);
        // The role doubles as the user name, as the sample service has an account called after
        // each of the two.
        f->signIn(role, f->service.passwordFor(role));
        QTRY_VERIFY_WITH_TIMEOUT(f->workspaceLoaded(), 10000);
        const QString reloadTip = f->window->headerBar()->reloadButton()->toolTip();
        // The tip must open with the translated word and a bracket; the two keys may then come in
        // either order.
        QVERIFY2(reloadTip.startsWith(vi("Reload") + QStringLiteral(" (")), qPrintable(reloadTip));
        QVERIFY2(reloadTip.contains(QStringLiteral("F5")) &&
                     reloadTip.contains(QStringLiteral("Ctrl+R")),
                 qPrintable(reloadTip));
        const QList<SidebarSection> order = f->window->sidebar()->shownSections();
        // The users row is the difference: eight rows for an admin, seven for a user.
        QCOMPARE(order.size(), role == u"admin" ? 8 : 7);
        for (int row = 0; row < order.size(); ++row) {
            SidebarRow* shown = f->window->sidebar()->row(order.at(row));
            // The digit follows the rows shown and is not fixed to a section. Index 7 gives Ctrl+8
            // for an admin's last row, while a user's last row has index 6 and so Ctrl+7. Settings
            // names its second key too, as in "(Ctrl+8, Ctrl+,)".
            QString expected = QStringLiteral("%1 (Ctrl+%2").arg(shown->shownTitle()).arg(row + 1);
            expected += order.at(row) == SidebarSection::settings ? QStringLiteral(", Ctrl+,)")
                                                                  : QStringLiteral(")");
            QCOMPARE(shown->toolTip(), expected);
        }
    }
};

PELMAR_TEST_MAIN(TestWindowShortcuts)
#include "tst_WindowShortcuts.moc"
