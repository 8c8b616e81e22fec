/*
 * Drives the key management screen through its own controls against a scripted service, then
 * checks what the widgets show, what the key form holds and which requests went out. A test calls
 * ready() before it builds a screen, because ready() supplies the signed-in state, the scripted
 * answers and a fresh form. The screen gets the addresses of that state and form, so the tests
 * read the form directly to see what a control wrote. openRow() and openCreate() then open the
 * sheets, and the requests recorded by the service show what a click sent.
 */
#include "ResourceFixture.h"

#include "DSAccentButton.h"
#include "DSInfoChip.h"
#include "DSSegmentedControl.h"
#include "DSTextButton.h"
#include "DateDisplay.h"
#include "KeyCreateForm.h"
#include "KeyDetailSheet.h"
#include "KeyListModel.h"
#include "PackagePicker.h"
#include "TestMain.h"
#include "WorkspaceFilter.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSearch.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using namespace ResourceFixture;

namespace {
// Texts, tooltips, accessible names and titles of a widget tree.
QStringList widgetStrings(QWidget* root) {
    QStringList strings;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() returns descendants only, so without this the root's own title and tooltip
    // would go unsearched.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        strings << w->toolTip() << w->accessibleName() << w->accessibleDescription()
                << w->windowTitle() << w->statusTip() << w->whatsThis();
        // The three casts are separate tests over a flat list of widgets. Text that an item view
        // paints from its model belongs to no widget and is not collected.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            strings << edit->text();
        if (auto* label = qobject_cast<QLabel*>(w))
            strings << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            strings << button->text();
    }
    return strings;
}

// The match is case-sensitive, and an empty needle would match the first string in the list.
bool anyContains(const QStringList& strings, const QString& needle) {
    for (const QString& s : strings)
        if (s.contains(needle))
            return true;
    return false;
}
} // namespace

class TestKeyScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<Context> ctx;
    // Screens keep writing here through a pointer, so it is a member that outlives the locals of a
    // test. One object runs the whole class, which means values also survive from one test to the
    // next until ready() replaces them.
    KeyFormData form;

    // Resets the form before the state is made. No package is chosen, so a test that later finds
    // one knows the screen put it there. The fixed UTC instant is what the New York expiry test
    // converts.
    AppState& ready() {
        form = KeyFormData{std::nullopt, LicenseKey::KeyType::Dynamic, 1,
                           QDateTime(QDate(2026, 7, 1), QTime(14, 0), QTimeZone::utc()), 30};
        AppState& state = ctx->makeSignedIn();
        scriptResourceActions(ctx->service);
        return state;
    }

    // Returns whatever sheet the screen reports after the click, which can be null. Waiting for
    // exposure lets later clicks reach a window that is really on screen; a timeout only logs a
    // warning and does not fail the test.
    KeyDetailSheet* openRow(KeyManagementView* screen, int row) {
        clickRow(screen->listPanel()->view(), row);
        KeyDetailSheet* sheet = screen->detailSheet();
        if (sheet && !QTest::qWaitForWindowExposed(sheet))
            qWarning("the sheet was not exposed");
        return sheet;
    }

    // The creation counterpart of openRow(): it goes through the heading's action button, with the
    // same null result and the same warning on a timeout.
    WorkspaceForm* openCreate(KeyManagementView* screen) {
        click(screen->heading()->actionButton());
        WorkspaceForm* sheet = screen->createSheet();
        if (sheet && !QTest::qWaitForWindowExposed(sheet))
            qWarning("the sheet was not exposed");
        return sheet;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so recorded
    // requests and changed answers do not leak between rows.
    void init() { ctx = std::make_unique<Context>(); }
    // Runs after the test body has returned, so its local Window is gone before the state and
    // service are destroyed.
    void cleanup() { ctx.reset(); }

    void emptyStates_data() {
        QTest::addColumn<bool>("keys");
        QTest::addColumn<bool>("packages");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << false << false << ""
                                 << "No keys yet"
                                 << "Create a package before issuing keys.";
        QTest::newRow("packages only") << false << true << ""
                                       << "No keys yet"
                                       << "Create your first key to grant access.";
        QTest::newRow("no match") << true << true << "zzz"
                                  << "Không có key nào khớp."
                                  << "Try another search.";
        // Title and message are chosen separately: the search decides the title, while the lack of
        // packages decides the message. Here keys exist but "zzz" matches none, so the title
        // speaks of no match and the message still asks for a package.
        QTest::newRow("no match, no packages") << true << false << "zzz"
                                               << "Không có key nào khớp."
                                               << "Create a package before issuing keys.";
    }
    void emptyStates() {
        QFETCH(bool, keys);
        QFETCH(bool, packages);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QString, message);
        AppState& state = ready();
        auto* screen = new KeyManagementView(&state, &form, {});
        Window window(screen);
        // The lists are set by hand so that keys and packages can be missing independently of what
        // the state holds.
        screen->setKeys(keys ? state.keys() : QList<LicenseKey>{});
        screen->setPackages(packages ? state.packages() : QList<AdminPackage>{});
        // For the rows with an empty search this types nothing.
        QTest::keyClicks(screen->searchField()->lineEdit(), search);
        QVERIFY(screen->listPanel()->showsEmpty());
        QCOMPARE(screen->listPanel()->emptyTitle(), title);
        QCOMPARE(screen->listPanel()->emptyMessage(), message);
        QCOMPARE(screen->countText(), QString());
    }

    void filtersAreDrivenThroughTheControls() {
        AppState& state = ready();
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        QCOMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(screen->countText(), "1 " + text("Keys"));
        // Package filter: "Tất cả", then the packages in store order.
        PackagePicker* filter = screen->packageFilter();
        // Three entries: the one for all packages, then Alpha and Beta.
        QCOMPARE(filter->count(), 3);
        QCOMPARE(filter->itemText(0), text("Tất cả"));
        filter->setCurrentIndex(2); // Beta
        // Setting the index from code is not a user's choice, so the signal that stands for one is
        // emitted by hand.
        Q_EMIT filter->activated(2);
        QCOMPARE(screen->model()->rowCount(), 0);
        QCOMPARE(screen->listPanel()->emptyTitle(), QStringLiteral("Không có key nào khớp."));
        // A refresh keeps the chosen package.
        QVERIFY(run(state.loadAll()));
        // Index and package ID agree only because entry 0 stands for all packages, which puts the
        // package with ID 2 at index 2.
        QCOMPARE(filter->currentIndex(), 2);
        QCOMPARE(screen->model()->packageID(), 2);
        // The package filter is cleared first; with Beta still chosen, the empty list under Locked
        // would prove nothing about the status filter.
        filter->setCurrentIndex(0);
        Q_EMIT filter->activated(0);
        QCOMPARE(screen->model()->rowCount(), 1);
        // Status filter through its segments.
        click(screen->statusFilter()->segment(2)); // Locked
        // The fixture's only key is unlocked, so Locked hides it and Active brings it back.
        QCOMPARE(screen->model()->rowCount(), 0);
        click(screen->statusFilter()->segment(1)); // Active
        QCOMPARE(screen->model()->rowCount(), 1);
        // Typed in lower case while Active is still chosen, so the row has to pass both filters.
        QTest::keyClicks(screen->searchField()->lineEdit(), "k-1");
        QCOMPARE(screen->model()->rowCount(), 1);
    }

    void noKeyCodeInWidgets() {
        AppState& state = ready();
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        QVERIFY(!anyContains(widgetStrings(&window.window), "K-10"));
        screen->listPanel()->view()->keyboardSearch("K");
        KeyDetailSheet* sheet = openRow(screen, 0);
        QVERIFY(sheet);
        // The first search ran before the sheet was opened, so the sheet's tree is collected
        // separately.
        QVERIFY(!anyContains(widgetStrings(sheet), "K-10"));
    }

    // The picker shows the first package when none was chosen: the form holds it, and the key
    // is created for it.
    void createWithThePackageThePickerShows() {
        AppState& state = ready();
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        WorkspaceForm* sheet = openCreate(screen);
        QVERIFY(sheet);
        // ready() left the package unset, so opening the form is what wrote 1.
        QCOMPARE(form.packageID, std::optional<qint64>(1));
        QCOMPARE(screen->createForm()->packagePicker()->currentText(), QStringLiteral("Alpha"));
        auto* devices = sheet->findChild<QSpinBox*>("keyFormMaxDevices");
        // Selecting first makes the typed 3 replace the seeded 1; otherwise the digit would join
        // the text already there.
        devices->selectAll();
        QTest::keyClicks(devices, "3");
        click(sheet->findChild<DSActionButton*>("createKeyButton"));
        // The answer arrives through the event loop. The sheet closing is the sign of success, so
        // the request is read only after that.
        QTRY_VERIFY(!screen->createSheet());
        const TestService::Request request = ctx->service.requests().first();
        QCOMPARE(request.method + ' ' + request.target, QByteArray("POST /api/admin/keys"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("package_id").toInteger(), 1);
        QCOMPARE(body.value("max_devices").toInteger(), 3);
        QCOMPARE(body.value("type").toString(), QStringLiteral("dynamic"));
        // The key form keeps its values.
        QCOMPARE(form.maxDevices, 3);
        QCOMPARE(form.packageID, std::optional<qint64>(1));
    }

    // Packages arriving while the form is open: the picker and the form agree.
    void packagesArrivingWhileTheFormIsOpen() {
        AppState& state = ready();
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        screen->setPackages({});
        WorkspaceForm* sheet = openCreate(screen);
        // With no packages there is nothing to choose from: the form hides its fields and leaves
        // the package unset.
        QVERIFY(!screen->createForm()->showsFields());
        QVERIFY(!form.packageID);
        screen->setPackages(state.packages());
        QVERIFY(screen->createForm()->showsFields());
        QCOMPARE(form.packageID, std::optional<qint64>(1));
        QCOMPARE(screen->createForm()->packagePicker()->currentText(), QStringLiteral("Alpha"));
        // Choosing another package writes it.
        screen->createForm()->packagePicker()->setCurrentIndex(1);
        // This picker has no entry for all packages, so index 1 is the package with ID 2, unlike
        // in the screen's filter.
        Q_EMIT screen->createForm()->packagePicker()->activated(1);
        QCOMPARE(form.packageID, std::optional<qint64>(2));
        QVERIFY(sheet->isVisible());
    }

    // Covers both sides of daylight saving time. In July New York is four hours behind UTC, in
    // December five, so a fixed offset would fail one of the two checks.
    void staticKeyExpiryIsNewYorkTime() {
        AppState& state = ready();
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        WorkspaceForm* sheet = openCreate(screen);
        click(screen->createForm()->typePicker()->segment(0)); // Static
        QCOMPARE(form.type, LicenseKey::KeyType(LicenseKey::KeyType::Static));
        auto* expiry = sheet->findChild<QDateTimeEdit*>("keyFormExpiry");
        QVERIFY(expiry->isVisible());
        // The days field is hidden, not removed: findChild() still has to find it for this call to
        // work.
        QVERIFY(!sheet->findChild<QSpinBox*>("keyFormDays")->isVisible());
        // The seeded draft (14:00 UTC on 1 July) shows as 10:00 in New York.
        QCOMPARE(expiry->dateTime().time(), QTime(10, 0));
        // Written like every date with a time: the system's locale, not the language's.
        QCOMPARE(expiry->displayFormat(), DateDisplay::dateTimeFormat(QLocale::system()));
        QCOMPARE(expiry->locale(), QLocale::system());
        // The 10:00 counts as New York wall-clock time although the value is labelled UTC. With
        // December's five hours it is sent as 15:00.
        expiry->setDateTime(QDateTime(QDate(2026, 12, 24), QTime(10, 0), QTimeZone::utc()));
        click(sheet->findChild<DSActionButton*>("createKeyButton"));
        QTRY_VERIFY(!screen->createSheet());
        const QJsonObject body =
            QJsonDocument::fromJson(ctx->service.requests().first().body).object();
        QCOMPARE(body.value("type").toString(), QStringLiteral("static"));
        const QString expires = body.value("static_expiry_date").toString();
        QVERIFY2(expires.startsWith(QLatin1String("2026-12-24T15:00:00")), qPrintable(expires));
    }

    void steppersKeepToTheirRanges() {
        AppState& state = ready();
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        WorkspaceForm* sheet = openCreate(screen);
        auto* devices = sheet->findChild<QSpinBox*>("keyFormMaxDevices");
        auto* days = sheet->findChild<QSpinBox*>("keyFormDays");
        QCOMPARE(devices->minimum(), 1);
        QCOMPARE(devices->maximum(), 10);
        QCOMPARE(days->minimum(), 1);
        QCOMPARE(days->maximum(), 365);
        // A spin box clamps a value set from code, so 400 becomes the maximum of 365.
        days->setValue(400);
        QCOMPARE(days->value(), 365);
    }

    void failedCreateKeepsTheFormOpenAndIdle() {
        AppState& state = ready();
        ctx->service.setAnswer("POST", path("keys"),
                               TestService::json(422, errorJson("Hết quota.")));
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        WorkspaceForm* sheet = openCreate(screen);
        auto* button = sheet->findChild<DSActionButton*>("createKeyButton");
        click(button);
        // The wait has to come first: the sheet is visible before the answer too, so the checks
        // below mean something only once the error is shown.
        QTRY_COMPARE(sheet->shownErrorMessage(), QStringLiteral("Hết quota."));
        QVERIFY(sheet->isVisible());
        QVERIFY(!button->isLoading());
    }

    // The first column is the object name of the button to click. Lock and unlock share one
    // button, and the key's state decides which request it sends.
    void detailActions_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("request");
        QTest::newRow("lock") << "toggleLock" << false << "POST /api/admin/keys/10/lock";
        QTest::newRow("unlock") << "toggleLock" << true << "POST /api/admin/keys/10/unlock";
        QTest::newRow("reset") << "resetKey" << false << "POST /api/admin/keys/10/reset-device";
        QTest::newRow("save time") << "saveTime" << false << "PATCH /api/admin/keys/10";
    }
    void detailActions() {
        QFETCH(QString, button);
        QFETCH(bool, locked);
        QFETCH(QString, request);
        AppState& state = ready();
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        QList<LicenseKey> keys = state.keys();
        // Changes a copy: writing to the list detaches it from the state's own. Only the screen
        // sees the key as locked, which is enough to choose the button's action.
        keys[0].isLocked = locked;
        screen->setKeys(keys);
        KeyDetailSheet* sheet = openRow(screen, 0);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<DSInfoChip*>("statusChip")->value(),
                 locked ? QStringLiteral("Locked") : QStringLiteral("Active"));
        // The badge is tested for existence, not visibility: an unlocked key's sheet has no such
        // widget.
        QCOMPARE(sheet->findChild<QWidget*>("lockBadge") != nullptr, locked);
        auto* toggle = sheet->findChild<DSActionButton*>("toggleLock");
        QCOMPARE(toggle->title(),
                 locked ? QStringLiteral("Unlock Key") : QStringLiteral("Lock Key"));
        // Turns null when the sheet is destroyed, which is how the test sees the action end. The
        // raw pointer must not be used after that wait.
        QPointer<KeyDetailSheet> alive(sheet);
        click(sheet->findChild<DSActionButton*>(qPrintable(button)));
        QTRY_VERIFY(!alive);
        // Takes the first request, so any that follow the action do not matter.
        QCOMPARE(methodsAndPaths(ctx->service).first(), request);
        if (button == "saveTime") {
            // Untouched, the key's own expiry goes back.
            const QJsonObject body =
                QJsonDocument::fromJson(ctx->service.requests().first().body).object();
            QCOMPARE(body.value("expires_at").toString(), QStringLiteral("2030-01-01T00:00:00Z"));
        }
    }

    void failedActionKeepsTheSheetOpenAndIdle() {
        AppState& state = ready();
        ctx->service.setAnswer("POST", path("keys/10/reset-device"),
                               TestService::json(500, errorJson("Không reset được.")));
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        KeyDetailSheet* sheet = openRow(screen, 0);
        auto* reset = sheet->findChild<DSActionButton*>("resetKey");
        click(reset);
        // A failed action reports through the state, whereas a failed creation shows its message
        // in the form's own sheet.
        QTRY_COMPARE(state.errorMessage(), QStringLiteral("Không reset được."));
        QVERIFY(sheet->isVisible());
        // Waited for, so the test does not depend on whether the error is set before or after the
        // sheet stops saving.
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY(!reset->isLoading());
    }

    void whileBusyDeleteStaysUsable() {
        AppState& state = ready();
        TestService::Answer held = TestService::json(200, "");
        // The answer is kept back until release(), which freezes the sheet in its busy state for
        // the checks below.
        held.hold = true;
        ctx->service.setAnswer("POST", path("keys/10/lock"), held);
        auto* screen = keysScreen(&state, &form);
        Window window(screen);
        KeyDetailSheet* sheet = openRow(screen, 0);
        click(sheet->findChild<DSActionButton*>("toggleLock"));
        // Once the service has the request, the lock is known to be under way.
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        // One running action marks the other buttons as loading too, not just the one clicked;
        // delete is the exception.
        QVERIFY(sheet->findChild<DSActionButton*>("saveTime")->isLoading());
        QVERIFY(sheet->findChild<DSActionButton*>("resetKey")->isLoading());
        auto* remove = sheet->findChild<DSActionButton*>("deleteKey");
        QVERIFY(!remove->isLoading());
        click(remove);
        QVERIFY(confirmation(sheet));
        QVERIFY(sheet->expiryEditor()->isEnabled());
        // The sheet's editor writes the date as the creation form does.
        QCOMPARE(sheet->expiryEditor()->displayFormat(),
                 DateDisplay::dateTimeFormat(QLocale::system()));
        // Lets the held answer go before cleanup() destroys the service. Nothing is checked about
        // what the sheet does next.
        ctx->service.release();
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file, and the
// generated code needs the full class definition.
PELMAR_TEST_MAIN(TestKeyScreen)
#include "tst_KeyScreen.moc"
