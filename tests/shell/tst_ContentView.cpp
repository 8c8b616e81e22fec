/*
 * Drives the console's main window end to end against a local test service: sign-in, sidebar,
 * header bar, section screens, alerts, preferences, session storage and quitting. Each test gets a
 * new ShellFixture, which holds the service, the token store, the application and its first
 * window; tests act through clicks, keys or the shared state and then read the widgets. Much of
 * the window's work happens in later event loop turns, so checks that wait use the QTRY macros,
 * while plain checks right after an action require an immediate effect. Tests that change the
 * language or appearance settings remove them again and notify the windows.
 */
#include "AccountAvatar.h"
#include "AppSettingsContent.h"
#include "DS.h"
#include "DSIconButton.h"
#include "DSPlainButton.h"
#include "DSSegmentedControl.h"
#include "DSText.h"
#include "DashboardView.h"
#include "FontWarmUp.h"
#include "KeyManagementView.h"
#include "MessageAlert.h"
#include "PickerKeys.h"
#include "PreferenceNotifier.h"
#include "ShellFixture.h"
#include "ShellPreferences.h"
#include "ShellStyle.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "TestService.h"
#include "WorkspaceHeaderBar.h"
#include "WorkspaceSidebar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The fixture is replaced around each test function and each data row, so widgets and state do not
// carry over from one to the next.
class TestContentView : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // Looked up on each call instead of being stored, because signing out takes the workspace down
    // and the next sign-in shows another.
    WorkspaceSidebar* sidebar() const { return f->window->sidebar(); }
    // The shown sections without those of the account group, in the order of the sidebar, so a
    // comparison with a list checks the order as well.
    QList<SidebarSection> workspaceRows() const {
        QList<SidebarSection> rows;
        for (SidebarSection section : sidebar()->shownSections()) {
            if (!SidebarSection::accountSections().contains(section))
                rows.append(section);
        }
        return rows;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
    // Tears the application down here, before the next init(), and not at some later point in the
    // run.
    void cleanup() { f.reset(); }

    void windowOpensAtTheDefaultSize() {
        QCOMPARE(f->window->size(), QSize(1240, 820));
        QCOMPARE(f->app->windows().size(), 1);
    }

    void sidebarFollowsTheRole_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("showsUsers");
        QTest::addColumn<QString>("roleCaption");
        QTest::newRow("admin") << "admin" << true << vi("Administrator");
        QTest::newRow("user") << "user" << false << vi("User");
    }
    void sidebarFollowsTheRole() {
        QFETCH(QString, account);
        QFETCH(bool, showsUsers);
        QFETCH(QString, roleCaption);
        f->signIn(account, f->service.passwordFor(account));
        // The sign-in and the first load are answered by the service through the event loop, so
        // nothing about the rows can be read before this.
        QTRY_VERIFY_WITH_TIMEOUT(f->workspaceLoaded(), 10000);
        QList<SidebarSection> expected{SidebarSection::dashboard, SidebarSection::packages,
                                       SidebarSection::keys, SidebarSection::devices};
        if (showsUsers)
            expected.append(SidebarSection::users);
        // Compares the full list: a missing, additional or misplaced row fails, not just the users
        // row.
        QCOMPARE(workspaceRows(), expected);
        QCOMPARE(sidebar()->row(SidebarSection::users)->isVisible(), showsUsers);
        QCOMPARE(sidebar()->footerName(), account);
        QCOMPARE(sidebar()->footerRole(), roleCaption);
        QCOMPARE(sidebar()->footerAvatar()->username(), account);

        // Counts follow the store's lists; the other rows show none.
        QCOMPARE(sidebar()->row(SidebarSection::packages)->countText(),
                 QString::number(f->state()->packages().size()));
        QCOMPARE(sidebar()->row(SidebarSection::devices)->countText(),
                 QString::number(f->state()->devices().size()));
        // Compared for the plain user too: the row is hidden then, but its text must still match
        // the store's list.
        QCOMPARE(sidebar()->row(SidebarSection::users)->countText(),
                 QString::number(f->state()->adminUsers().size()));
        for (SidebarSection section : {SidebarSection::dashboard, SidebarSection::account,
                                       SidebarSection::security, SidebarSection::settings})
            QCOMPARE(sidebar()->row(section)->countText(), QString());
        QVERIFY(sidebar()->row(SidebarSection::dashboard)->isSelected());
        QVERIFY(!sidebar()->row(SidebarSection::keys)->isSelected());
    }

    void rowsSelectSectionsAndBuildFreshScreens() {
        f->signInAsAdmin();
        QWidget* dashboard = f->window->sectionScreen();
        QTest::mouseClick(sidebar()->row(SidebarSection::keys), Qt::LeftButton);
        QCOMPARE(f->window->selectedSection(), SidebarSection(SidebarSection::keys));
        QVERIFY(sidebar()->row(SidebarSection::keys)->isSelected());
        QVERIFY(!sidebar()->row(SidebarSection::dashboard)->isSelected());
        // The earlier pointer is only compared, not followed, since the screen it named has been
        // replaced.
        QVERIFY(f->window->sectionScreen() != dashboard);
        // Clicking the selected row keeps it selected and builds the screen anew.
        QWidget* keys = f->window->sectionScreen();
        QTest::mouseClick(sidebar()->row(SidebarSection::keys), Qt::LeftButton);
        QVERIFY(sidebar()->row(SidebarSection::keys)->isSelected());
        QVERIFY(f->window->sectionScreen() != keys);

        // The footer and the header avatar open the account section.
        QTest::mouseClick(sidebar()->footerButton(), Qt::LeftButton);
        QCOMPARE(f->window->selectedSection(), SidebarSection(SidebarSection::account));
        // Leaves the account section first, so that the avatar click has a change of section to
        // cause.
        f->window->setSelectedSection(SidebarSection::settings);
        QTest::mouseClick(f->window->headerBar()->avatarButton(), Qt::LeftButton);
        QCOMPARE(f->window->selectedSection(), SidebarSection(SidebarSection::account));
        QCOMPARE(f->window->headerBar()->avatarButton()->toolTip(), vi("Thông tin tài khoản"));
    }

    void draftsOutliveSectionsAndSessions() {
        f->signInAsAdmin();
        const QDateTime expiry = f->window->keyForm().staticExpiryDate;
        // The draft was made a moment before this line, so its date is compared with now plus 30
        // days within a minute instead of exactly.
        QVERIFY(qAbs(expiry.secsTo(QDateTime::currentDateTime().addDays(30))) < 60);
        QCOMPARE(f->window->keyForm().type, LicenseKey::KeyType(LicenseKey::KeyType::Dynamic));
        QCOMPARE(f->window->keyForm().maxDevices, 1);
        QCOMPARE(f->window->keyForm().dynamicDays, 30);
        // No package is chosen in a new draft; the identifier is an empty optional or its like,
        // tested as a truth value.
        QVERIFY(!f->window->keyForm().packageID);
        f->window->packageForm().name = QStringLiteral("Draft package");
        f->window->setSelectedSection(SidebarSection::packages);
        f->window->setSelectedSection(SidebarSection::dashboard);
        // The window stays the same through the sign-out and the second sign-in, which is why
        // drafts kept by the window can survive both.
        f->state()->logout();
        QVERIFY(f->login());
        f->signInAsAdmin();
        QCOMPARE(f->window->packageForm().name, QStringLiteral("Draft package"));
        // An exact comparison this time: a draft built again at the second sign-in would carry a
        // later date and fail.
        QCOMPARE(f->window->keyForm().staticExpiryDate, expiry);
    }

    void signOutShowsAFreshSignInScreen() {
        // The QPointer turns null once the view is destroyed, which lets the test prove below that
        // the first sign-in screen is gone and not merely hidden.
        QPointer<LoginView> first = f->login();
        QVERIFY(first);
        // Switches the picker to its second segment and back, so the sign-in below starts from a
        // screen whose mode has been changed and restored.
        QTest::mouseClick(f->find<DSSegmentedControl>("loginModePicker")->segment(1),
                          Qt::LeftButton);
        QTest::mouseClick(f->find<DSSegmentedControl>("loginModePicker")->segment(0),
                          Qt::LeftButton);
        f->signInAsAdmin();
        // Waits, because the old view may be destroyed in a later turn than the one that shows the
        // workspace.
        QTRY_VERIFY(!first);
        // Selects the administrators' section now, so that the plain user who signs in later
        // inherits a selection without a visible row.
        QTest::mouseClick(sidebar()->row(SidebarSection::users), Qt::LeftButton);
        f->state()->clearMessages();
        f->state()->logout();
        QVERIFY(!f->window->workspace());
        QVERIFY(f->login());
        QVERIFY(!f->login()->isRegistering());
        // The new screen offers the last user name again but not the password.
        QCOMPARE(f->find<QLineEdit>("loginIdentifier")->text(), QStringLiteral("admin"));
        QCOMPARE(f->find<QLineEdit>("loginPassword")->text(), QString());

        // A non-administrator keeps the selected section but has no "Users" row.
        f->signIn("user", f->service.passwordFor("user"));
        QTRY_VERIFY_WITH_TIMEOUT(f->workspaceLoaded(), 10000);
        QCOMPARE(f->window->selectedSection(), SidebarSection(SidebarSection::users));
        QVERIFY(!workspaceRows().contains(SidebarSection::users));
        // The selection has no row to mark, and no other row may be marked in its place.
        for (SidebarSection section : workspaceRows())
            QVERIFY(!sidebar()->row(section)->isSelected());
        QVERIFY(f->state()->adminUsers().isEmpty());
    }

    void expiredSessionReturnsToSignIn() {
        f->signInAsAdmin();
        f->state()->clearMessages();
        f->service.expireTokens();
        // The expired token is noticed only when a request carries it, so the reload is what
        // brings the sign-in screen back.
        QTest::mouseClick(f->window->headerBar()->reloadButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->login(), 10000);
        // The message survives the change of screen, so the user can read why the session ended.
        QVERIFY(f->state()->errorMessage());
    }

    void reloadIsDisabledWhileLoading() {
        f->signInAsAdmin();
        WorkspaceHeaderBar* header = f->window->headerBar();
        QVERIFY(header->reloadButton()->isEnabled());
        QVERIFY(!header->isShowingSpinner());
        QCOMPARE(header->reloadButton()->accessibleName(), vi("Reload"));
        QCOMPARE(header->sidebarToggle()->accessibleName(), vi("Toggle sidebar"));
        QTest::mouseClick(header->reloadButton(), Qt::LeftButton);
        // Checked without waiting: the click itself has to start the load and update the header,
        // or a second click could start another one.
        QVERIFY(f->state()->isLoading());
        QVERIFY(!header->reloadButton()->isEnabled());
        QVERIFY(header->isShowingSpinner());
        // Once the load has ended, the button and the spinner must already be back in their idle
        // state, as the next two checks do not wait.
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading(), 10000);
        QVERIFY(header->reloadButton()->isEnabled());
        QVERIFY(!header->isShowingSpinner());
    }

    void windowAndHeaderBarSizes() {
        QCOMPARE(f->window->minimumSize(),
                 QSize(PelmarApp::minimumWidth, PelmarApp::minimumHeight));
        f->signInAsAdmin();
        f->state()->clearMessages();
        QCOMPARE(f->window->headerBar()->height(), 50);
        // The header keeps its 50 pixels at the smallest size as well, so shrinking the window
        // takes height from the content below it.
        f->window->resize(f->window->minimumSize());
        QTRY_COMPARE(f->window->size(), f->window->minimumSize());
        QCOMPARE(f->window->headerBar()->height(), 50);
    }

    // Every section title reads whole, selected (semibold) too, in both languages, also in a
    // short window where the list scrolls.
    void sectionTitlesReadWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("switchTo");
        QTest::addColumn<bool>("shortWindow");
        for (const char* language : {"vi", "en"}) {
            QTest::addRow("%s", language) << language << QString() << false;
            QTest::addRow("%s, short window", language) << language << QString() << true;
        }
        // Opens in one language and changes to the other with the workspace already on screen,
        // which the rows above do not cover.
        QTest::newRow("en, then vi") << "en"
                                     << "vi" << false;
    }
    void sectionTitlesReadWhole() {
        QFETCH(QString, language);
        QFETCH(QString, switchTo);
        QFETCH(bool, shortWindow);
        // The test writes the setting directly, so it has to call the notifier itself for open
        // windows to take the new language.
        QSettings().setValue("Pelmar.language", language);
        PreferenceNotifier::instance()->notifyLanguageChanged();
        f->signInAsAdmin();
        f->state()->clearMessages();
        if (!switchTo.isEmpty()) {
            QSettings().setValue("Pelmar.language", switchTo);
            PreferenceNotifier::instance()->notifyLanguageChanged();
            // The column widens to the new titles once the change has gone round.
            const auto titlesWhole = [this] {
                for (SidebarSection section : SidebarSection::allCases()) {
                    const SidebarRow* row = sidebar()->row(section);
                    // Hidden rows are skipped, since only a title on screen needs room.
                    if (!row->isHidden() && row->isTitleElided())
                        return false;
                }
                return true;
            };
            QTRY_VERIFY(titlesWhole());
        }
        if (shortWindow) {
            // The smallest height leaves too little room for the rows, which makes the scroll bar
            // appear and take width from the titles.
            f->window->resize(f->window->minimumSize());
            QScrollBar* bar = sidebar()->sectionList()->verticalScrollBar();
            QTRY_VERIFY(bar->isVisible());
            // A slim bar without arrow buttons.
            QVERIFY(bar->width() <= ShellStyle::slimScrollBarWidth);
        }
        for (SidebarSection section : SidebarSection::allCases()) {
            // Selecting each section in turn measures its title in the wider semibold face.
            f->window->setSelectedSection(section);
            // Lets the pending layout and style updates run before the title is measured.
            QCoreApplication::processEvents();
            SidebarRow* row = sidebar()->row(section);
            if (row->isHidden())
                continue;
            QVERIFY2(!row->isTitleElided(), qPrintable(row->shownTitle()));
            // The tool tip names the row's keys only.
            QVERIFY2(row->toolTip().startsWith(row->shownTitle() + QStringLiteral(" (Ctrl+")),
                     qPrintable(row->toolTip()));
        }
        // Room for the titles may come from a wider column only up to this limit.
        QVERIFY(sidebar()->width() <= WorkspaceSidebar::maximumColumnWidth);
        // Squeezed, a cut title shows whole in its tool tip.
        SidebarRow* account = sidebar()->row(SidebarSection::account);
        // A width of 100 pixels is set past the layout to force the cut; the shown title must
        // remain the full text for the tool tip check.
        account->resize(100, account->height());
        QVERIFY(account->isTitleElided());
        QVERIFY2(account->toolTip().startsWith(account->shownTitle() + QStringLiteral(" (")),
                 qPrintable(account->toolTip()));
        // Settings outlive the fixture, so the language is removed again for the tests that
        // follow.
        QSettings().remove("Pelmar.language");
        PreferenceNotifier::instance()->notifyLanguageChanged();
    }

    // The sidebar keeps one width in every language, so the detail column stays where it is when
    // the language changes, and the titles still read whole.
    void sidebarWidthDoesNotFollowTheLanguage_data() {
        QTest::addColumn<QString>("openIn");
        QTest::addColumn<QString>("switchTo");
        QTest::newRow("en, then vi") << "en"
                                     << "vi";
        QTest::newRow("vi, then en") << "vi"
                                     << "en";
    }
    void sidebarWidthDoesNotFollowTheLanguage() {
        QFETCH(QString, openIn);
        QFETCH(QString, switchTo);
        QSettings().setValue("Pelmar.language", openIn);
        PreferenceNotifier::instance()->notifyLanguageChanged();
        f->signInAsAdmin();
        f->state()->clearMessages();
        f->window->setSelectedSection(SidebarSection::account);
        const int width = sidebar()->width();
        // The column opens at its ideal width, so the comparisons after the switch start from a
        // settled layout.
        QCOMPARE(width, sidebar()->idealWidth());
        QSettings().setValue("Pelmar.language", switchTo);
        PreferenceNotifier::instance()->notifyLanguageChanged();
        // Whatever follows a change of language is queued behind it.
        QCoreApplication::processEvents();
        // The first round runs what the change has queued; the second runs what those handlers
        // queued in turn.
        QCoreApplication::processEvents();
        // Both widths are compared: the ideal one shows that the calculation ignores the language,
        // the actual one that the layout did not move.
        QCOMPARE(sidebar()->idealWidth(), width);
        QCOMPARE(sidebar()->width(), width);
        for (SidebarSection section : sidebar()->shownSections())
            QVERIFY2(!sidebar()->row(section)->isTitleElided(),
                     qPrintable(sidebar()->row(section)->shownTitle()));
        QSettings().remove("Pelmar.language");
        PreferenceNotifier::instance()->notifyLanguageChanged();
    }

    // Tab visits the rows, the footer and the header bar's controls, each drawing its focus;
    // the scroll areas are no stops.
    void everyTabStopShowsTheFocus() {
        f->signInAsAdmin();
        f->state()->clearMessages();
        // An open message box would hold the focus, so the test waits until it has gone.
        QTRY_VERIFY(!f->window->alert()->box());
        f->window->setSelectedSection(SidebarSection::settings);
        // Keyboard focus is given to widgets of the active window only, so the window is activated
        // before the first key.
        QApplication::setActiveWindow(f->window);
        QVERIFY(QTest::qWaitForWindowActive(f->window));
        SidebarRow* first = sidebar()->row(SidebarSection::dashboard);
        first->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(first->hasFocus());

        QList<QWidget*> stops;
        QWidget* current = first;
        // The walk ends at the first widget met twice; 40 only bounds it. With stops A, B and C
        // and a start at A, the list grows to B, C, A, and the next Tab reaches B again and ends
        // the loop.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(current, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            // A Tab that leaves the focus where it was, or loses it, would be a trap for keyboard
            // users and fails here.
            QVERIFY(next && next != current);
            if (stops.contains(next))
                break;
            // Focused now: the ring shows; the picture without it comes after the next Tab.
            stops.append(next);
            current = next;
        }
        // The start is not put in the list by hand, so finding it there proves that the Tab order
        // leads back round to it.
        QVERIFY(stops.contains(first));
        // The base class covers list, text and table views as well as plain scroll areas.
        for (QWidget* stop : std::as_const(stops))
            QVERIFY2(!qobject_cast<QAbstractScrollArea*>(stop), stop->metaObject()->className());
        QList<QWidget*> expected;
        for (SidebarSection section : sidebar()->shownSections())
            expected.append(sidebar()->row(section));
        expected << sidebar()->footerButton() << f->window->headerBar()->sidebarToggle()
                 << f->window->headerBar()->reloadButton()
                 << f->window->headerBar()->avatarButton();
        for (QWidget* widget : std::as_const(expected))
            QVERIFY2(stops.contains(widget), qPrintable(widget->objectName()));

        // Each stop looks different while it holds the focus.
        for (QWidget* stop : std::as_const(stops)) {
            // The reason matters: a widget may draw its ring only for focus that came from the
            // keyboard.
            stop->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(stop->hasFocus());
            const QImage focused = stop->grab().toImage();
            // Tab takes the focus away, so the second picture shows the same widget without it;
            // two equal pictures mean that the ring is not drawn.
            QTest::keyClick(stop, Qt::Key_Tab);
            QTRY_VERIFY(!stop->hasFocus());
            QVERIFY2(stop->grab().toImage() != focused,
                     qPrintable(QStringLiteral("%1 %2 shows no focus")
                                    .arg(QString::fromLatin1(stop->metaObject()->className()),
                                         stop->objectName())));
        }
    }

    void sidebarToggleHidesAndShowsTheSidebar() {
        f->signInAsAdmin();
        QVERIFY(sidebar()->isVisible());
        const int width = sidebar()->width();
        QCOMPARE(width, sidebar()->idealWidth());
        QWidget* toggle = f->window->headerBar()->sidebarToggle();
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The visibility names the goal and changes with the click, while the sidebar itself
        // follows over the length of the slide.
        QCOMPARE(f->window->columnVisibility(), ContentView::ColumnVisibility::detailOnly);
        // The sidebar slides shut: still there right after the click, gone at the end.
        QVERIFY(f->window->isSidebarAnimating());
        QVERIFY(sidebar()->isVisible());
        QTRY_VERIFY(!sidebar()->isVisible());
        QVERIFY(!f->window->isSidebarAnimating());

        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(f->window->columnVisibility(), ContentView::ColumnVisibility::all);
        QVERIFY(sidebar()->isVisible());
        QTRY_VERIFY(!f->window->isSidebarAnimating());
        // Hiding must not lose the width: the sidebar returns to the one it had before the first
        // click.
        QCOMPARE(sidebar()->width(), width);
        // The slide must leave the column's usual lower limit in force afterwards. The cast gives
        // QCOMPARE an int on both sides.
        QCOMPARE(sidebar()->minimumWidth(), int(WorkspaceSidebar::minimumColumnWidth));

        // Turned back while it slides, it ends open at the same width.
        QTest::mouseClick(toggle, Qt::LeftButton);
        // Follows the click before it without a wait, so it arrives while the sidebar is still
        // closing.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(f->window->columnVisibility(), ContentView::ColumnVisibility::all);
        QTRY_VERIFY(!f->window->isSidebarAnimating());
        QVERIFY(sidebar()->isVisible());
        QCOMPARE(sidebar()->width(), width);
    }

    // After a sign-in the workspace comes in turns, its screen last; a section's screen is built
    // when the section is first shown, from the store's data and in the language of that moment.
    // The sign-in's alert opens in a turn of its own once the lists are shown.
    void screensAreBuiltWhenFirstShown() {
        // Starts as true so that the check below also fails when the success message never
        // arrives.
        bool alertOpenAtSuccess = true;
        connect(f->state(), &AppState::successMessageChanged, this, [&] {
            // Notes whether the box was open at the moment the message was set; clearing the
            // message raises the signal too and must not overwrite the answer.
            if (f->state()->successMessage())
                alertOpenAtSuccess = f->window->alert()->box() != nullptr;
        });
        f->signIn(QStringLiteral("admin"), f->service.passwordFor(QStringLiteral("admin")));
        QTRY_VERIFY_WITH_TIMEOUT(f->window->alert()->box(), 10000);
        QVERIFY(!alertOpenAtSuccess);
        QVERIFY(qobject_cast<DashboardView*>(f->window->sectionScreen()));
        // The count is already there when the alert appears, which shows that the lists came
        // first.
        QVERIFY(!sidebar()->row(SidebarSection::keys)->countText().isEmpty());
        QMessageBox* box = f->window->alert()->box();
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), vi("Thành công"));
        QCOMPARE(box->informativeText(), vi("Đăng nhập thành công."));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!f->window->alert()->box());
        // Closing the alert and loading the lists must not have built the keys screen, which has
        // not been shown yet.
        QVERIFY(!f->window->findChild<KeyManagementView*>());

        // The store and the language change while the keys were never shown.
        f->service.scaleTo(1200);
        QTest::mouseClick(f->window->headerBar()->reloadButton(), Qt::LeftButton);
        // Being idle is not enough: the list must also hold the 1200 keys, or the old data could
        // pass as the result.
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading() && f->state()->keys().size() == 1200,
                                 10000);
        ShellPreferences::setLanguageRaw(QStringLiteral("en"));
        QVERIFY(!f->window->findChild<KeyManagementView*>());

        QTest::mouseClick(sidebar()->row(SidebarSection::keys), Qt::LeftButton);
        auto* keys = qobject_cast<KeyManagementView*>(f->window->sectionScreen());
        QVERIFY(keys);
        // The comma in the number is the English grouping, so one text proves both the new data
        // and the new language.
        QTRY_COMPARE(keys->countText(), QStringLiteral("1,200 Keys"));

        QSettings().remove("Pelmar.language");
        PreferenceNotifier::instance()->notifyLanguageChanged();
    }

    // The alert is built while the window waits, not in the turn of the first message, and every
    // later message shows that same alert again.
    void theAlertIsBuiltAheadAndShownAgain() {
        // Runs the event loop without any message set, which gives the window the idle time in
        // which it builds the box.
        QTRY_VERIFY(f->window->findChild<QMessageBox*>(QStringLiteral("messageAlert")));
        // A QPointer, so that a box deleted between two messages shows up as null instead of as a
        // dangling pointer.
        const QPointer<QMessageBox> built =
            f->window->findChild<QMessageBox*>(QStringLiteral("messageAlert"));
        QVERIFY(!built->isVisible());
        // The box exists but is not reported by the alert, whose box() stands for an open box
        // only.
        QVERIFY(!f->window->alert()->box());

        // One message and the key that closes it; the empty optional clears the other kind.
        struct Step {
            std::optional<QString> error;
            std::optional<QString> success;
            Qt::Key closeKey;
        };
        for (const Step& step : {Step{std::nullopt, QStringLiteral("One."), Qt::Key_Return},
                                 Step{QStringLiteral("Two."), std::nullopt, Qt::Key_Escape},
                                 Step{std::nullopt, QStringLiteral("Three."), Qt::Key_Return}}) {
            f->state()->setErrorMessage(step.error);
            f->state()->setSuccessMessage(step.success);
            QTRY_VERIFY(f->window->alert()->box());
            QCOMPARE(f->window->alert()->box(), built.data());
            QVERIFY(built->isVisible());
            // Takes the error if there is one and otherwise the success text: the second step
            // gives "Two.", the first and third their success texts.
            QCOMPARE(built->informativeText(), step.error.value_or(step.success.value_or("")));
            QTest::keyClick(built, step.closeKey);
            // Both messages are cleared by the key press itself, whereas the box may take another
            // turn to close, so only the latter is waited for.
            QVERIFY(!f->state()->errorMessage() && !f->state()->successMessage());
            QTRY_VERIFY(!f->window->alert()->box());
            QVERIFY(built && !built->isVisible());
        }
        // Three messages later there is still a single box under this name in the window.
        QCOMPARE(f->window->findChildren<QMessageBox*>(QStringLiteral("messageAlert")).size(), 1);
    }

    // The fonts set up before the sign-in are the ones the first sidebar draws its text in.
    void theSidebarsFontsAreSetUpAhead() {
        QStringList ahead;
        // The keys are collected before the sign-in, because a font's key() describes the font and
        // can be compared with those of the real texts later.
        for (const QFont& font : FontWarmUp::workspaceFonts())
            ahead.append(font.key());
        f->signInAsAdmin();
        QTRY_VERIFY(sidebar());
        const QList<DSText*> texts = sidebar()->findChildren<DSText*>();
        // Without this the loop below would pass on a sidebar that holds no texts.
        QVERIFY(!texts.isEmpty());
        for (DSText* text : texts)
            QVERIFY2(ahead.contains(text->font().key()), qPrintable(text->font().toString()));
    }

    void alertShowsTheErrorFirstAndOkClearsBoth() {
        f->state()->setSuccessMessage(QStringLiteral("Done."));
        // The error is set second and its text contains markup: it must win over the success
        // message and appear with its tags as plain characters.
        f->state()->setErrorMessage(QStringLiteral("<b>Bad</b> request"));
        // The alert opens in a turn of its own.
        QTRY_VERIFY(f->window->alert()->box());
        QMessageBox* box = f->window->alert()->box();
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), vi("Lỗi"));
        // Service texts are shown as sent, never as markup.
        QCOMPARE(box->informativeText(), QStringLiteral("<b>Bad</b> request"));
        // This is the object name QMessageBox gives its informative label, which has no accessor
        // of its own.
        auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        // One press clears the success message as well, although only the error was shown.
        QVERIFY(!f->state()->errorMessage());
        QVERIFY(!f->state()->successMessage());
        QTRY_VERIFY(!f->window->alert()->box());

        f->state()->setSuccessMessage(QStringLiteral("Đã tạo package."));
        QTRY_VERIFY(f->window->alert()->box());
        box = f->window->alert()->box();
        QCOMPARE(box->text(), vi("Thành công"));
        QCOMPARE(box->informativeText(), QStringLiteral("Đã tạo package."));
        // Escape has to act like OK, otherwise the box would close and leave the message in the
        // state.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!f->state()->successMessage());
    }

    void quittingRightAfterSigningInKeepsTheSession() {
        // A keychain that takes its time: the session is still being saved when the user quits.
        f->tokens->holdWrites = true;
        f->signIn(QStringLiteral("admin"), f->service.passwordFor(QStringLiteral("admin")));
        QTRY_VERIFY(!f->state()->session().bearerToken.isEmpty());
        const QString token = f->state()->session().bearerToken;
        // Confirms the starting point: the state has the new token while the token store does not
        // have it yet.
        QVERIFY(f->tokens->stored != token);
        // The keychain answers only once quitting has begun.
        QTimer::singleShot(0, [tokens = f->tokens] { tokens->holdWrites = false; });
        // Returns only after the waiting write is through, as the next line reads the stored token
        // without waiting.
        f->app.reset();
        QCOMPARE(f->tokens->stored, token);
        QSettings settings;
        // The flag tells the next launch to look for the token in the keychain instead of in the
        // saved session.
        QCOMPARE(settings.value(QStringLiteral("Pelmar.session.keychain")).toBool(), true);
        QCOMPARE(
            QJsonDocument::fromJson(settings.value(QStringLiteral("Pelmar.session")).toByteArray())
                .object()
                .value(QStringLiteral("username"))
                .toString(),
            QStringLiteral("admin"));
        // The next launch is signed in.
        f->start();
        QCOMPARE(f->state()->session().bearerToken, token);
    }

    void quittingEndsTheRequestsStillWaiting() {
        TestService service;
        QVERIFY(service.start());
        // A held answer keeps the request open, so the refresh is certain to be waiting when the
        // application quits.
        TestService::Answer held;
        held.hold = true;
        service.setFallbackAnswer(held);
        // A restored session, so a refresh can start.
        f->app.reset();
        // Token and settings have to be in place before the AppState is made, because it restores
        // the session while it is being built. The saved session has an empty token, so "tok" can
        // come only from the token store.
        f->tokens->stored = QStringLiteral("tok");
        QSettings().setValue(QStringLiteral("Pelmar.session"),
                             QByteArray(R"({"username":"admin","password":"","bearerToken":"",)"
                                        R"("role":"admin"})"));
        QSettings().setValue(QStringLiteral("Pelmar.session.keychain"), true);
        // Built by hand instead of by the fixture, so that the client talks to the local service
        // that holds its answers.
        auto app = std::make_unique<PelmarApp>(std::make_unique<AppState>(
            APIClient(service.url(QStringLiteral("/api/admin"))), f->tokens));
        QCOMPARE(app->appState()->session().bearerToken, QStringLiteral("tok"));
        // The task is kept in a variable so that its end can still be examined once the
        // application is gone.
        QCoro::Task<bool> refresh = app->appState()->loadAll();
        QTRY_COMPARE(service.requestCount(), 1);
        app.reset();
        // The refresh ended (and with it every coroutine frame it held), without an answer.
        QVERIFY(refresh.isReady());
        // The service notices the closed connection in a turn of its own, hence the wait.
        QTRY_COMPARE(service.abandonedCount(), 1);
        // Still one: quitting did not lead to another attempt.
        QCOMPARE(service.requestCount(), 1);
    }

    void longMessagesAreCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Every expectation is worked out from this limit, so the rows stay right when it changes.
        const qsizetype max = MessageAlert::maxMessageLength;
        const QString fits(max, u'a');
        QTest::newRow("short") << QStringLiteral("Đã tạo package.")
                               << QStringLiteral("Đã tạo package.");
        QTest::newRow("at the limit") << fits << fits;
        // One character too many costs two: max - 1 letters and the ellipsis make exactly max
        // again.
        QTest::newRow("one over") << fits + u'b' << QString(max - 1, u'a') + u'…';
        QTest::newRow("1 MiB") << QString(1 << 20, u'x') << QString(max - 1, u'x') + u'…';
        const QString smile = QStringLiteral("\U0001F600");
        // The emoji takes two UTF-16 units, so a cut after max - 1 would split it. It is dropped
        // whole, and the result is one short of the limit: max - 2 letters and the ellipsis.
        QTest::newRow("pair at the cut")
            << QString(max - 2, u'a') + smile + u'b' << QString(max - 2, u'a') + u'…';
        // A cut after max - 1 would leave two of the three spaces before the ellipsis. They are
        // dropped, which gives max - 3 letters and the ellipsis.
        QTest::newRow("spaces at the cut")
            << QString(max - 3, u'a') + QStringLiteral("   tail") << QString(max - 3, u'a') + u'…';
    }
    void longMessagesAreCut() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // The text goes through the error and then the success argument, as both have to be cut
        // alike.
        QCOMPARE(MessageAlert::message(text, std::nullopt), shown);
        QCOMPARE(MessageAlert::message(std::nullopt, text), shown);
        QVERIFY(MessageAlert::message(text, std::nullopt).size() <= MessageAlert::maxMessageLength);
        f->state()->setErrorMessage(text);
        QTRY_VERIFY(f->window->alert()->box());
        QMessageBox* box = f->window->alert()->box();
        QCOMPARE(box->informativeText(), shown);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QVERIFY(!f->state()->errorMessage());
    }

    void everyWindowShowsTheAlertAndOneOkClearsAll() {
        // The second window shares the application and its state, so a message set once concerns
        // both windows.
        ContentView* second = f->app->openWindow();
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second));
        QCOMPARE(second->size(), QSize(1240, 820));
        f->state()->setErrorMessage(QStringLiteral("Không kết nối được máy chủ."));
        QTRY_VERIFY(f->window->alert()->box());
        QTRY_VERIFY(second->alert()->box());
        // Pressed in the second window: clearing the shared message has to close the first
        // window's box too.
        QTest::mouseClick(second->alert()->box()->button(QMessageBox::Ok), Qt::LeftButton);
        QVERIFY(!f->state()->errorMessage());
        QTRY_VERIFY(!f->window->alert()->box());

        // Each window keeps its own selection.
        f->signInAsAdmin();
        f->state()->clearMessages();
        f->window->setSelectedSection(SidebarSection::keys);
        QCOMPARE(second->selectedSection(), SidebarSection(SidebarSection::dashboard));
    }

    void preferencesReachEveryWindow() {
        // Fixes the system scheme to light, so the dark colours below can come only from the
        // picker and not from the desktop that runs the tests.
        PreferenceNotifier::instance()->setSystemColorSchemeOverride(ColorScheme::light);
        ContentView* second = f->app->openWindow();
        second->show();
        f->signInAsAdmin();
        f->state()->clearMessages();
        f->window->setSelectedSection(SidebarSection::settings);
        auto* card = f->window->sectionScreen()->findChild<AppSettingsContent*>();
        QVERIFY(card);
        QVERIFY(card->maximumWidth() <= 650);
        QCOMPARE(f->window->locale().language(), QLocale::Vietnamese);

        // Language: the locale of every window, and the card's own texts, change at once.
        chooseByKeyboard(card->languagePicker(), 2);
        QCOMPARE(QSettings().value("Pelmar.language").toString(), QStringLiteral("en"));
        QCOMPARE(f->window->locale().language(), QLocale::English);
        QCOMPARE(second->locale().language(), QLocale::English);
        // The open card takes the new language in place; it is not built again for this.
        QCOMPARE(card->languagePicker()->itemText(0), QStringLiteral("Follow system"));

        // Appearance: every window turns dark.
        chooseByKeyboard(card->appearancePicker(), 2);
        // Resolved for dark explicitly, so the expected colour does not depend on the scheme in
        // force at this moment.
        const QColor dark = DS::bg().resolve(ColorScheme::dark);
        // Waits for the palette, which may reach the windows a turn later, whereas the locale
        // above is checked at once.
        QTRY_COMPARE(f->window->palette().color(QPalette::Window), dark);
        QTRY_COMPARE(second->palette().color(QPalette::Window), dark);
        QTRY_COMPARE(f->window->sectionScreen()->palette().color(QPalette::Window), dark);

        QSettings().remove("Pelmar.language");
        QSettings().remove("Pelmar.appearance");
        // The settings were removed behind the application's back, so both kinds of listeners are
        // told, and the locale falls back to Vietnamese.
        PreferenceNotifier::instance()->notifyLanguageChanged();
        PreferenceNotifier::instance()->notifyAppearanceChanged();
        QCOMPARE(f->window->locale().language(), QLocale::Vietnamese);
    }

    void restoredSessionLoadsAtOnce() {
        f->signInAsAdmin();
        f->state()->clearMessages();
        // The token is saved after the sign-in has already succeeded; starting again sooner could
        // find nothing to restore.
        QTRY_VERIFY(f->tokens->stored.has_value());
        f->start();
        // No wait here: a restored session must show the workspace straight away, with its lists
        // still on their way.
        QVERIFY(f->window->workspace());
        QVERIFY(!f->login());
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->packages().isEmpty(), 10000);

        // Without a saved token the sign-in screen shows and nothing loads.
        f->state()->logout();
        // Removing the token takes its time as well, and a new start before that would restore the
        // session again.
        QTRY_VERIFY(!f->tokens->stored.has_value());
        f->start();
        QVERIFY(f->login());
        QVERIFY(!f->state()->isLoading());
    }

    // The console sets the allocator up for lists that come and go whole: a block as large as a
    // list's array is mapped on its own, even after one as large was freed.
    void largeBlocksAreMappedOnTheirOwn() {
#if !defined(__GLIBC__)
        QSKIP("The allocator settings are glibc's.");
#elif defined(__SANITIZE_ADDRESS__)
        QSKIP("The address sanitizer's allocator takes the place of glibc's.");
#else
        QVERIFY(f->app);
        // 8 MiB lies far above glibc's initial mapping threshold and below the 64-bit ceiling up
        // to which the threshold may grow by itself.
        const size_t bytes = 8 * 1024 * 1024;
        size_t mappedGrowth = 0;
        std::thread worker([&mappedGrowth, bytes] {
            void* first = malloc(bytes);
            // The empty statement makes the compiler treat the block as used; otherwise it may
            // remove the allocation together with its free.
            asm volatile("" : : "r"(first) : "memory");
            // By default glibc raises its threshold to the size of a mapped block when that block
            // is freed, and the next one as large would come from the heap. A threshold set
            // explicitly turns this off, which is what the second allocation measures.
            free(first);
            const size_t mappedBefore = mallinfo2().hblkhd;
            void* second = malloc(bytes);
            asm volatile("" : : "r"(second) : "memory");
            // hblkhd counts the bytes in mapped blocks, so the difference taken before the free is
            // the part due to the second block.
            mappedGrowth = mallinfo2().hblkhd - mappedBefore;
            free(second);
        });
        // The result is read only after the worker has ended, so the plain variable needs no lock.
        worker.join();
        // At least, not equal: a mapping also holds the block's header and is rounded up to whole
        // pages.
        QVERIFY(mappedGrowth >= bytes);
#endif
    }
};

PELMAR_TEST_MAIN(TestContentView)
#include "tst_ContentView.moc"
