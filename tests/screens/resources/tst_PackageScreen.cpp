/*
 * Drives the package management screen through simulated clicks and keystrokes and checks what it
 * shows, what it sends and what it leaves behind. A test prepares a signed-in store with fresh()
 * or ready(), builds the screen over that store and the shared form, and puts it in a window. The
 * list tests hand packages straight to the screen, while the create and save tests work on the
 * store's own packages and read the requests recorded by the scripted service. Answers that differ
 * from the default script must be set after ready() and before the press that triggers them.
 * Closing a sheet depends on asynchronous replies, so those checks poll instead of comparing at
 * once.
 */
#include "ResourceFixture.h"

#include "DSAccentButton.h"
#include "DSText.h"
#include "DSTextButton.h"
#include "FormToggle.h"
#include "PackageDetailSheet.h"
#include "PackageListModel.h"
#include "SwitchPill.h"
#include "TestMain.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSearch.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>

using namespace ResourceFixture;

namespace {
// The rows are built to tell the search and count rules apart. "abc" is found in the name of the
// first and in the link of the second. The first flag is set on Beta and Gói Việt, which gives the
// 2 in the counts text, while the second flag is set on Gói Việt alone, so counting the wrong flag
// would give 1.
QList<AdminPackage> packageScreenSamples() {
    return {
        AdminPackage{1, "Alpha ABC", "tok-1", QString(), false, false, 3, 1},
        AdminPackage{2, "Beta", "tok-2", QStringLiteral("https://abc.example"), true, false, 0, 0},
        AdminPackage{3, QString::fromUtf8("Gói Việt"), "tok-3", QString(), true, true, 1, 1},
        AdminPackage{4, "Delta", "tok-4", QStringLiteral("mailto:x"), false, false, 0, 0},
    };
}

// Reads the rows in model order, so a comparison with an expected list checks the order and the
// number of rows as well as the filter.
QStringList shownNames(const PackageListModel* model) {
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->packageAt(row).name;
    return names;
}
} // namespace

// Qt Test runs the slots on one object, and a slot ending in _data supplies the rows for the slot
// of the same name. Whatever a test changes in a member therefore survives into the next one
// unless init(), fresh() or ready() replaces it.
class TestPackageScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<Context> ctx;
    // The screen gets a pointer to this and writes the typed values into it, so tests can still
    // read it after the create sheet has closed. init() does not touch it; fresh() and ready() do
    // the reset.
    PackageFormData form;

    // A signed-in store whose refresh brought no package: the screen shows the packages the test
    // gives it.
    AppState& fresh() {
        form = PackageFormData{};
        storeSignedInSession(*ctx->tokens, "tok-A", "admin");
        scriptRefresh(ctx->service);
        // Set after scriptRefresh() so that the package list comes back empty while the rest of
        // the refresh keeps its scripted answers.
        ctx->service.setAnswer("GET", path("packages"), TestService::json(200, "[]"));
        AppState& state = ctx->make();
        const bool loaded = run(state.loadAll());
        // QVERIFY cannot be used here: on failure it executes a plain return, which does not
        // compile in a function that returns a reference. The direct call records the failure but
        // lets the function go on.
        QTest::qVerify(loaded, "loadAll()", "refresh without packages", __FILE__, __LINE__);
        // Drops the requests made by loadAll(), so the log starts with whatever the test itself
        // causes.
        ctx->service.clearRequests();
        return state;
    }

    // Used by tests that create or save. They take requests().first() or wait for a request count
    // of 1 right after their press, so the log must be empty when this returns; a request added
    // here would break them.
    AppState& ready() {
        form = PackageFormData{};
        AppState& state = ctx->makeSignedIn();
        scriptResourceActions(ctx->service);
        return state;
    }

    // Opens the detail sheet of the package at `row` by clicking its row.
    PackageDetailSheet* openRow(PackageManagementView* screen, int row) {
        // The click goes through the list view as a user's would, so the sheet opened is the one
        // the screen chose for that row.
        clickRow(screen->listPanel()->view(), row);
        PackageDetailSheet* sheet = screen->detailSheet();
        // A sheet that is not exposed only produces a warning, and a null sheet is returned as it
        // is, because this helper has no way to end the calling test. Callers that need a clear
        // failure check the pointer themselves.
        if (sheet && !QTest::qWaitForWindowExposed(sheet))
            qWarning("the sheet was not exposed");
        return sheet;
    }

private Q_SLOTS:
    // Runs before each data row too, so scripted answers and recorded requests never carry over
    // from one row to the next.
    void init() { ctx = std::make_unique<Context>(); }
    // The test's local Window has already been destroyed when this runs, so the context outlives
    // the window that used it.
    void cleanup() { ctx.reset(); }

    void searchMatchesNameOrLinkAndCountsStayTotal_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        const QString viet = QString::fromUtf8("Gói Việt");
        QTest::newRow("empty") << "" << QStringList{"Alpha ABC", "Beta", viet, "Delta"};
        QTest::newRow("lower case, name or link") << "abc" << QStringList{"Alpha ABC", "Beta"};
        // The search text is not trimmed: "Delta" has no blank after it, so nothing matches.
        QTest::newRow("trailing blank kept") << "Delta " << QStringList{};
        // Matches across the word boundary, on the last letter of "Alpha", the blank and the first
        // letter of "ABC".
        QTest::newRow("inner blank") << "a a" << QStringList{"Alpha ABC"};
        // Plain "goi" must not find "Gói": case is ignored, accents are not.
        QTest::newRow("diacritics count") << "goi" << QStringList{};
        // The letter is typed as E followed by a combining dot below and a combining circumflex.
        // It is canonically equivalent to the single accented letter, so the match needs Unicode
        // normalization as well as case folding.
        QTest::newRow("decomposed Vietnamese")
            << QString::fromUtf8("VIE\u0323\u0302T") << QStringList{viet};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void searchMatchesNameOrLinkAndCountsStayTotal() {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        AppState& state = fresh();
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        // Bypasses the store, which holds no packages after fresh().
        screen->setPackages(packageScreenSamples());
        typeText(screen->searchField()->lineEdit(), search);
        QCOMPARE(shownNames(screen->model()), names);
        // The same text is expected for every search row, including those that match nothing,
        // because the counts cover the whole list and not the filtered one.
        QCOMPARE(screen->countsText(), QString::fromUtf8("4 Package|2 đang bảo trì"));
        QCOMPARE(screen->listPanel()->showsEmpty(), names.isEmpty());
        if (names.isEmpty()) {
            // A search without a match has its own wording, different from that of a list with no
            // packages, which emptyStateWithoutPackages() checks.
            QCOMPARE(screen->listPanel()->emptyTitle(), QStringLiteral("No matching packages"));
            QCOMPARE(screen->listPanel()->emptyMessage(), QStringLiteral("Try another search."));
        }
    }

    // A refresh that removes rows under a shown list (here: all of them).
    void refreshWithFewerPackages() {
        AppState& state = fresh();
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        screen->setPackages(packageScreenSamples());
        QCOMPARE(screen->model()->rowCount(), 4);
        // mid(3) keeps the entries from index 3 on, so four rows shrink to Delta alone before the
        // next step removes that one too.
        screen->setPackages(packageScreenSamples().mid(3));
        QCOMPARE(shownNames(screen->model()), QStringList{"Delta"});
        screen->setPackages({});
        QVERIFY(screen->listPanel()->showsEmpty());
    }

    void emptyStateWithoutPackages() {
        AppState& state = fresh();
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        QVERIFY(screen->listPanel()->showsEmpty());
        QCOMPARE(screen->listPanel()->emptyTitle(), QStringLiteral("Chưa có package nào."));
        QCOMPARE(screen->listPanel()->emptyMessage(),
                 QStringLiteral("Create a package to start managing keys."));
        QCOMPARE(screen->countsText(), QString::fromUtf8("0 Package|0 đang bảo trì"));
    }

    void createSendsTheFormAndResets() {
        AppState& state = ready();
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        // Plants a leftover error so the check after the click proves that opening the create
        // sheet clears it.
        state.setErrorMessage(QStringLiteral("old"));
        click(screen->heading()->actionButton());
        QVERIFY(!state.errorMessage());
        WorkspaceForm* sheet = screen->createSheet();
        QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet));
        auto* button = sheet->findChild<DSActionButton*>("createPackageButton");
        QVERIFY(!button->isEnabled());
        auto* name = sheet->findChild<QLineEdit*>("createPackageName");
        // These two blanks stay in the field, so the name that is finally sent starts with them.
        QTest::keyClicks(name, "  ");
        QVERIFY(!button->isEnabled()); // blanks only
        QTest::keyClicks(name, "Gamma ");
        QTest::keyClicks(sheet->findChild<QLineEdit*>("createPackageLink"), "https://g.example");
        click(sheet->findChild<FormToggle*>("createPackageGuest"));
        QVERIFY(button->isEnabled());
        click(button);
        QTRY_VERIFY(!screen->createSheet());
        // The creation must come first in the log; the refresh requests follow it.
        const TestService::Request request = ctx->service.requests().first();
        QCOMPARE(request.method + ' ' + request.target, QByteArray("POST /api/admin/packages"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // Blanks are ignored when deciding whether the button is enabled, but the name is sent
        // exactly as typed.
        QCOMPARE(body.value("name").toString(), QStringLiteral("  Gamma "));
        QCOMPARE(body.value("contact_link").toString(), QStringLiteral("https://g.example"));
        QCOMPARE(body.value("guest_mode_enabled").toBool(), true);
        QCOMPARE(body.value("maintenance_enabled").toBool(), false);
        // The form outlives the sheet, so it has to be reset explicitly or the next opening would
        // show the old values.
        QCOMPARE(form.name, QString());
        QCOMPARE(form.guestModeEnabled, false);
        // Opened again: empty fields.
        click(screen->heading()->actionButton());
        QCOMPARE(screen->createSheet()->findChild<QLineEdit*>("createPackageName")->text(),
                 QString());
    }

    void failedCreateKeepsTheSheetAndValues() {
        AppState& state = ready();
        // Replaces the successful answer that ready() scripted for the creation.
        ctx->service.setAnswer("POST", path("packages"),
                               TestService::json(422, errorJson("Tên đã tồn tại.")));
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        click(screen->heading()->actionButton());
        WorkspaceForm* sheet = screen->createSheet();
        QTest::keyClicks(sheet->findChild<QLineEdit*>("createPackageName"), "Alpha");
        auto* button = sheet->findChild<DSActionButton*>("createPackageButton");
        click(button);
        // The error is shown inside the sheet. Once it appears, the button must be idle again and
        // the typed name still in the form, so the user can correct it and retry.
        QTRY_COMPARE(sheet->shownErrorMessage(), QStringLiteral("Tên đã tồn tại."));
        QVERIFY(sheet->isVisible());
        QVERIFY(!button->isLoading());
        QCOMPARE(form.name, QStringLiteral("Alpha"));
    }

    // The service created the package but the refresh after it failed: the form must not offer
    // the same creation again.
    void createdButRefreshFailedStillClosesAndResets() {
        AppState& state = ready();
        // The creation itself still succeeds; one failing request of the refresh is enough to make
        // the refresh fail, and its text becomes the store's error in place of a success message.
        ctx->service.setAnswer("GET", path("keys"), TestService::json(500, errorJson("down")));
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        click(screen->heading()->actionButton());
        WorkspaceForm* sheet = screen->createSheet();
        QTest::keyClicks(sheet->findChild<QLineEdit*>("createPackageName"), "Gamma");
        click(sheet->findChild<DSActionButton*>("createPackageButton"));
        QTRY_VERIFY(!screen->createSheet());
        QCOMPARE(form.name, QString());
        QCOMPARE(state.errorMessage(), QStringLiteral("down"));
        QVERIFY(!state.successMessage());
    }

    void saveSendsEditsWithOrWithoutDays_data() {
        QTest::addColumn<QString>("days");
        // An invalid QVariant stands for a missing member, which keeps "nothing entered" apart
        // from an explicit 0.
        QTest::addColumn<QVariant>("sent"); // invalid: no "add_days" member
        QTest::newRow("empty") << "" << QVariant();
        QTest::newRow("blanks") << "  " << QVariant();
        // Unlike the name, the days text is accepted with blanks around it: " 30 " is sent as 30.
        QTest::newRow("number in blanks") << " 30 " << QVariant(30);
        QTest::newRow("plus sign") << "+7" << QVariant(7);
        QTest::newRow("negative") << "-5" << QVariant(-5);
        // Zero is a value and is sent; only an empty or blank text leaves the member out.
        QTest::newRow("zero") << "0" << QVariant(0);
    }
    void saveSendsEditsWithOrWithoutDays() {
        QFETCH(QString, days);
        QFETCH(QVariant, sent);
        AppState& state = ready();
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        PackageDetailSheet* sheet = openRow(screen, 0);
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Alpha"));
        QLineEdit* name = sheet->findChild<QLineEdit*>("packageName");
        // Selecting first makes the typed text replace "Alpha" instead of being added to it.
        name->selectAll();
        QTest::keyClicks(name, " Alpha 2 ");
        click(sheet->findChild<SwitchPill*>("maintenancePill"));
        typeText(sheet->findChild<QLineEdit*>("addDays"), days);
        // The sheet is destroyed when it closes, so the raw pointer must not be used afterwards.
        // QPointer turns null at that moment and gives the test something to wait for.
        QPointer<PackageDetailSheet> alive(sheet);
        click(sheet->findChild<DSActionButton*>("savePackage"));
        QTRY_VERIFY(!alive);
        const TestService::Request request = ctx->service.requests().first();
        QCOMPARE(request.method + ' ' + request.target, QByteArray("PATCH /api/admin/packages/1"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("name").toString(), QStringLiteral(" Alpha 2 "));
        QCOMPARE(body.value("maintenance_enabled").toBool(), true);
        const QString daysKey = QStringLiteral("add_days");
        // Presence is checked separately because reading a missing member as an integer gives 0,
        // which would look the same as the "zero" row.
        QCOMPARE(body.contains(daysKey), sent.isValid());
        if (sent.isValid())
            QCOMPARE(body.value(daysKey).toInteger(), sent.toLongLong());
    }

    // A days text that is not a whole number is refused in the sheet; nothing is sent.
    // The correction is typed, or set by an assistive tool through the accessibility interface.
    void unparsableDaysAreRefused_data() {
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("correctedByTool");
        // Each refused text runs twice, once per way of correcting it; the suffix in the tag keeps
        // the rows distinguishable.
        for (const bool tool : {false, true}) {
            const char* how = tool ? "assistive tool" : "typed";
            QTest::addRow("unit, %s", how) << QString::fromUtf8("30 ngày") << tool;
            QTest::addRow("decimal, %s", how) << "1.5" << tool;
            QTest::addRow("lone sign, %s", how) << "+" << tool;
            QTest::addRow("inner blank, %s", how) << "1 0" << tool;
            // This is 2^63, one more than the largest signed 64-bit integer, so it consists of
            // digits only and still has to be refused.
            QTest::addRow("beyond 64 bits, %s", how) << "9223372036854775808" << tool;
        }
    }
    void unparsableDaysAreRefused() {
        QFETCH(QString, days);
        QFETCH(bool, correctedByTool);
        AppState& state = ready();
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        PackageDetailSheet* sheet = openRow(screen, 0);
        auto* days_ = sheet->findChild<QLineEdit*>("addDays");
        typeText(days_, days);
        click(sheet->findChild<DSActionButton*>("savePackage"));
        // The expected list holds nothing but the sentinel's entry, so a save request caused by
        // the press would appear beside it and fail the comparison.
        QCOMPARE(requestsUntilSentinel(ctx->service), QStringList{sentinelRequest});
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->isSaving());
        QVERIFY(!sheet->daysMessage().isEmpty());
        QVERIFY(!state.successMessage());
        // Editing the text clears the message.
        if (correctedByTool) {
            // This path replaces the whole text, from 0 to the character count, without key
            // events. Clearing the message must therefore follow the change of text and not the
            // keystrokes.
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(days_);
            field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(),
                                                        QStringLiteral("30"));
        } else {
            days_->selectAll();
            QTest::keyClicks(days_, "30");
        }
        QVERIFY(sheet->daysMessage().isEmpty());
    }

    // The days were added even though the refresh after it failed: the sheet closes, so the
    // same days are not sent twice by a second press.
    void savedButRefreshFailedClosesTheSheet() {
        AppState& state = ready();
        ctx->service.setAnswer("GET", path("dashboard"), TestService::json(500, errorJson("down")));
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        PackageDetailSheet* sheet = openRow(screen, 0);
        QPointer<PackageDetailSheet> alive(sheet);
        QTest::keyClicks(sheet->findChild<QLineEdit*>("addDays"), "30");
        click(sheet->findChild<DSActionButton*>("savePackage"));
        QTRY_VERIFY(!alive);
        QCOMPARE(state.errorMessage(), QStringLiteral("down"));
        // The log also contains the refresh requests, so only the save entries are counted.
        QCOMPARE(methodsAndPaths(ctx->service).count("PATCH /api/admin/packages/1"), 1);
    }

    void failedSaveKeepsTheSheetOpenAndIdle() {
        AppState& state = ready();
        // Set after ready() so that the failure replaces the scripted success for this package.
        ctx->service.setAnswer("PATCH", path("packages/1"),
                               TestService::json(500, errorJson("Lỗi máy chủ.")));
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        PackageDetailSheet* sheet = openRow(screen, 0);
        QTest::keyClicks(sheet->findChild<QLineEdit*>("addDays"), "5");
        auto* save = sheet->findChild<DSActionButton*>("savePackage");
        click(save);
        // A failed save is reported through the store, whereas a failed creation is read from the
        // sheet's own message.
        QTRY_COMPARE(state.errorMessage(), QStringLiteral("Lỗi máy chủ."));
        QVERIFY(sheet->isVisible());
        // Polled because the saving state may end slightly after the error text is set; the button
        // is checked only once it has ended.
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY(!save->isLoading());
        QCOMPARE(sheet->findChild<QLineEdit*>("addDays")->text(), QStringLiteral("5"));
    }

    void whileSavingOnlyTheSaveButtonIsBusy() {
        AppState& state = ready();
        TestService::Answer held = TestService::json(200, R"({"id":1,"name":"A"})");
        // The reply is withheld until release(), which keeps the save in progress long enough to
        // inspect the buttons.
        held.hold = true;
        ctx->service.setAnswer("PATCH", path("packages/1"), held);
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        PackageDetailSheet* sheet = openRow(screen, 0);
        auto* save = sheet->findChild<DSActionButton*>("savePackage");
        auto* remove = sheet->findChild<DSActionButton*>("deletePackage");
        click(save);
        QTRY_VERIFY(save->isLoading());
        QVERIFY(!remove->isLoading());
        QVERIFY(sheet->isSaving());
        QPointer<PackageDetailSheet> alive(sheet);
        // Makes sure the request has reached the service before the held reply is let go.
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        ctx->service.release();
        QTRY_VERIFY(!alive);
    }

    // A save that finishes after the user moved on to another package's sheet closes only the
    // sheet it came from.
    void successClosesOnlyItsOwnSheet() {
        AppState& state = ready();
        TestService::Answer held = TestService::json(200, R"({"id":1,"name":"A"})");
        held.hold = true;
        ctx->service.setAnswer("PATCH", path("packages/1"), held);
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        PackageDetailSheet* first = openRow(screen, 0);
        click(first->findChild<DSActionButton*>("savePackage"));
        // The save must be under way before its sheet is closed, otherwise there would be no late
        // reply to test.
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        click(first->closeButton());
        // Accepts either no sheet or a different one, since all that matters is that the first is
        // no longer the current sheet.
        QTRY_VERIFY(!screen->detailSheet() || screen->detailSheet() != first);
        PackageDetailSheet* second = openRow(screen, 1);
        QVERIFY(second);
        QLineEdit* name = second->findChild<QLineEdit*>("packageName");
        // Typed without selecting, so it is appended and "Beta" becomes "Beta (edited)". The
        // unsaved edit shows later that the second sheet was neither closed nor refilled.
        QTest::keyClicks(name, " (edited)");
        ctx->service.release();
        // The store sets the message last; the flow that closes the sheet resumes from it in the
        // same turn, so nothing is left to wait for.
        QTRY_VERIFY(state.successMessage().has_value());
        QVERIFY(second->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Beta (edited)"));
    }

    // The pill and the fields hold edits local to the sheet: flipping the pill changes its text at
    // once, but the value is sent only with a save, as saveSendsEditsWithOrWithoutDays() shows by
    // finding the PATCH first in the log.
    void sheetShowsThePackageAsOpened() {
        AppState& state = ready();
        auto* screen = packagesScreen(&state, &form);
        Window window(screen);
        PackageDetailSheet* sheet = openRow(screen, 0);
        auto* pill = sheet->findChild<SwitchPill*>("maintenancePill");
        QCOMPARE(pill->shownText(), QStringLiteral("Bảo trì: OFF"));
        click(pill);
        QCOMPARE(pill->shownText(), QStringLiteral("Bảo trì: ON"));
        // A reload does not change the open sheet.
        QVERIFY(run(state.loadAll()));
        QCOMPARE(sheet->package().name, QStringLiteral("Alpha"));
        QCOMPARE(sheet->findChild<QLineEdit*>("packageName")->text(), QStringLiteral("Alpha"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc file has to be included
// after it; without that include its meta-object code would be missing at link time.
PELMAR_TEST_MAIN(TestPackageScreen)
#include "tst_PackageScreen.moc"
