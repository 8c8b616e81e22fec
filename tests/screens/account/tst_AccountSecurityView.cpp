/*
 * Drives the account screen's security tab against a scripted test service and checks which face
 * the panel shows, which buttons are enabled and what the requests carry. A test scripts an answer
 * per method and path, acts through the panel's widgets or the store, then reads the outcome from
 * the panel, the store and the service's request log. An answer has to be set before the action
 * that requests it, and a held one leaves the store loading until release() is called. The screen
 * is rebuilt for every test function and data row.
 */
#include "AccountScreenFixture.h"

#include "AccountButton.h"
#include "AccountSecureField.h"
#include "DSSpinner.h"

#include <QPushButton>

using namespace StoreFixture;

namespace {

const QByteArray securityPath = "/api/admin/security.php";

// Serves as the answer to a load and to a successful confirmation alike. The full address is
// always in it, which gives the tooltip check in statusNeverShowsTheAddress() something to find.
QByteArray securityJson(bool enabled) {
    return QJsonDocument(QJsonObject{{"email", "an@example.com"},
                                     {"emailVerified", true},
                                     {"twoFactorEnabled", enabled}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestAccountSecurityView : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountScreen> s;

    AppState& state() const { return *s->ctx.state; }
    TestService& service() const { return s->ctx.service; }

    // The screen on its security tab, with the security state loaded.
    void openPanel(bool enabled = false) {
        // Signing in and scripting the GET come first because opening the tab starts the load. The
        // last wait lets a test begin with a known state and no request running.
        s->ctx.makeSignedIn();
        service().setAnswer("GET", securityPath, TestService::json(200, securityJson(enabled)));
        s->open(AccountDetailTab::security);
        QVERIFY(s->panel());
        QTRY_VERIFY(state().security() && !state().isSecurityLoading());
    }

    // Counts by method alone, whatever the path, so the sentinel request of the minimise case
    // raises the GET count too.
    int countOf(const QByteArray& method) const {
        int count = 0;
        for (const TestService::Request& request : service().requests())
            count += request.method == method;
        return count;
    }

    // Types the password and presses the toggle; the service answers with a code challenge.
    void askForCode(AccountSecurityView* panel) {
        // The challenge remains the scripted answer to POST after this helper returns, so a test
        // that goes on to confirm has to set another answer first.
        service().setAnswer("POST", securityPath,
                            TestService::json(200, challengeJson("sc-1", false)));
        QTest::keyClicks(panel->passwordField()->lineEdit(), "current-pw");
        QTest::mouseClick(panel->toggleButton(), Qt::LeftButton);
        QTRY_COMPARE(panel->face(), AccountSecurityView::Face::codeEntry);
        QTRY_VERIFY(!state().isSecurityLoading());
    }

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        // Pins the language, since the texts expected below are Vietnamese literals and must not
        // depend on the machine.
        AppLanguage::setPreferredLanguagesOverride(QStringList{"vi-VN"});
    }
    // Runs before each data row as well as each plain test, so pending codes and request counts do
    // not carry over; tests rely on this when they expect exactly one POST.
    void init() { s = std::make_unique<AccountScreen>(); }
    void cleanup() { s.reset(); }

    void facesFollowTheStore() {
        s->ctx.makeSignedIn();
        // Loading with nothing known: title, subtitle and the indicator only.
        TestService::Answer held = TestService::json(500, errorJson("Lỗi."));
        // Holding the answer keeps the request open; otherwise the failure could arrive before the
        // loading face is looked at.
        held.hold = true;
        service().setAnswer("GET", securityPath, held);
        s->open(AccountDetailTab::security);
        AccountSecurityView* panel = s->panel();
        QTRY_COMPARE(countOf("GET"), 1);
        QCOMPARE(panel->face(), AccountSecurityView::Face::loading);
        QVERIFY(panel->progressIndicator()->isVisible());
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 panel->reloadButton(), panel->passwordField(), panel->toggleButton(),
                 panel->codeInput(), panel->confirmButton(), panel->cancelButton()})
            QVERIFY(!hidden->isVisible());

        // A failed load leaves nothing known: the reload face, which loads again.
        service().release();
        QTRY_COMPARE(panel->face(), AccountSecurityView::Face::reload);
        QVERIFY(panel->reloadButton()->isVisible());
        QVERIFY(!panel->progressIndicator()->isVisible());
        // Has to be scripted before the click, or the reload would meet the 500 again.
        service().setAnswer("GET", securityPath, TestService::json(200, securityJson(true)));
        QTest::mouseClick(panel->reloadButton(), Qt::LeftButton);
        QTRY_COMPARE(panel->face(), AccountSecurityView::Face::password);

        // Known: the status row, the password field and the toggle.
        QCOMPARE(panel->statusText(), QStringLiteral("Đã bật"));
        QCOMPARE(panel->statusSymbol(), QStringLiteral("checkmark.shield.fill"));
        QCOMPARE(panel->toggleButton()->title(), QStringLiteral("Tắt xác minh hai bước"));
        QVERIFY(panel->passwordField()->isVisible() && panel->toggleButton()->isVisible());
        QVERIFY(!panel->reloadButton()->isVisible());

        // A pending code: prompt with the hint, code field, confirm and cancel.
        askForCode(panel);
        QCOMPARE(panel->codePrompt(), QStringLiteral("Nhập mã đã gửi đến a***@example.com"));
        QVERIFY(panel->codeInput()->isVisible() && panel->confirmButton()->isVisible() &&
                panel->cancelButton()->isVisible());
        QVERIFY(!panel->passwordField()->isVisible());

        // A load under way keeps the known face and adds the indicator.
        TestService::Answer slow = TestService::json(200, securityJson(true));
        slow.hold = true;
        service().setAnswer("GET", securityPath, slow);
        const int loads = countOf("GET");
        // Started on the store itself rather than through a button. The task is kept so that
        // waitFor() can see it finish before the test ends, and release() has to come before that
        // wait, which would otherwise not return.
        QCoro::Task<> load = state().loadSecurity();
        QTRY_COMPARE(countOf("GET"), loads + 1);
        QCOMPARE(panel->face(), AccountSecurityView::Face::codeEntry);
        QVERIFY(panel->progressIndicator()->isVisible());
        QVERIFY(!panel->confirmButton()->isEnabled());
        service().release();
        QCoro::waitFor(load);
    }

    void statusNeverShowsTheAddress_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QByteArray>("route");
        QTest::newRow("off") << false << "Chưa bật"
                             << "shield"
                             << "Bật xác minh hai bước" << QByteArray("route=setup");
        QTest::newRow("on") << true << "Đã bật"
                            << "checkmark.shield.fill"
                            << "Tắt xác minh hai bước" << QByteArray("route=disable");
    }
    void statusNeverShowsTheAddress() {
        QFETCH(bool, enabled);
        QFETCH(QString, status);
        QFETCH(QString, symbol);
        QFETCH(QString, toggle);
        QFETCH(QByteArray, route);
        openPanel(enabled);
        AccountSecurityView* panel = s->panel();
        QCOMPARE(panel->statusText(), status);
        QCOMPARE(panel->statusSymbol(), symbol);
        QCOMPARE(panel->toggleButton()->title(), toggle);
        for (QWidget* child : panel->findChildren<QWidget*>())
            QVERIFY(!child->toolTip().contains("an@example.com"));
        // The toggle asks for the opposite of what is shown, with the password as typed.
        askForCode(panel);
        // Relies on the toggle's POST being the newest request: askForCode() has waited for its
        // answer, and a challenge must not start another load.
        QCOMPARE(service().lastRequest().query(), route);
        QCOMPARE(lastBody(service()).value("password").toString(), QStringLiteral("current-pw"));
        QCOMPARE(panel->password(), QString());
    }

    void theToggleNeedsAPasswordAndNoLoad() {
        openPanel();
        AccountSecurityView* panel = s->panel();
        QVERIFY(!panel->toggleButton()->isEnabled());
        // Blanks count as a password; the store sends them as typed.
        QTest::keyClicks(panel->passwordField()->lineEdit(), "  ");
        QVERIFY(panel->toggleButton()->isEnabled());
        TestService::Answer refused =
            TestService::json(401, errorJson("Sai mật khẩu.", "invalid_credentials"));
        // Held so that the toggle can be checked while the request runs; being disabled then is
        // what keeps a second click from sending another POST.
        refused.hold = true;
        service().setAnswer("POST", securityPath, refused);
        QTest::mouseClick(panel->toggleButton(), Qt::LeftButton);
        QTRY_COMPARE(countOf("POST"), 1);
        QVERIFY(!panel->toggleButton()->isEnabled());
        QCOMPARE(lastBody(service()).value("password").toString(), QStringLiteral("  "));
        // A refused password: still the password face, the field emptied.
        service().release();
        QTRY_VERIFY(!state().isSecurityLoading());
        QTRY_COMPARE(panel->password(), QString());
        QCOMPARE(panel->face(), AccountSecurityView::Face::password);
        QVERIFY(state().errorMessage());
        // Disabled for a different reason than during the request: the store is idle again, but
        // the field is empty.
        QVERIFY(!panel->toggleButton()->isEnabled());
    }

    // Length is counted in characters as a reader sees them, not in UTF-16 units. An e with a
    // combining accent plus 12345 is seven units but six characters, so it enables the button; a 1
    // with an accent plus 2345 is six units but five characters, so it does not. The emoji is a
    // surrogate pair, which again gives seven units and six characters.
    void confirmEnablesAtExactlySixCharacters_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("six digits") << "123456" << true;
        QTest::newRow("five") << "12345" << false;
        QTest::newRow("seven") << "1234567" << false;
        QTest::newRow("six letters") << "abcdef" << true;
        QTest::newRow("leading blank") << " 12345" << true;
        QTest::newRow("combining mark") << QString::fromUtf8("e\u0301") + "12345" << true;
        QTest::newRow("combining mark is no character")
            << QString::fromUtf8("1\u03012345") << false;
        QTest::newRow("emoji") << QString::fromUtf8("😀") + "12345" << true;
    }
    void confirmEnablesAtExactlySixCharacters() {
        QFETCH(QString, code);
        QFETCH(bool, enabled);
        openPanel();
        AccountSecurityView* panel = s->panel();
        askForCode(panel);
        QVERIFY(!panel->confirmButton()->isEnabled());
        // Any text is taken as typed (an input method would deliver the same text).
        panel->codeInput()->setFocus();
        panel->codeInput()->insert(code);
        // The field must keep the text whole. Were seven digits cut to six, the button would be
        // enabled and the "seven" row would fail.
        QCOMPARE(panel->code(), code);
        QCOMPARE(panel->confirmButton()->isEnabled(), enabled);
    }

    // Length is judged before trimming, and the code is sent after it: a blank plus 12345 makes
    // six characters and enables the button, yet the body carries only the five digits.
    void confirmSendsTheTrimmedCodeAndEmptiesTheField() {
        openPanel();
        AccountSecurityView* panel = s->panel();
        askForCode(panel);
        QTest::keyClicks(panel->codeInput(), " 12345");
        QVERIFY(panel->confirmButton()->isEnabled());
        // Replaces the challenge left by askForCode(). The scripted GET still says off, so the
        // status shown as on below has to come from this answer and not from another load.
        service().setAnswer("POST", securityPath, TestService::json(200, securityJson(true)));
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(panel->face(), AccountSecurityView::Face::password);
        QCOMPARE(lastBody(service()).value("code").toString(), QStringLiteral("12345"));
        QCOMPARE(panel->code(), QString());
        QCOMPARE(panel->statusText(), QStringLiteral("Đã bật"));
        QCOMPARE(state().successMessage(),
                 std::optional<QString>(text("Đã cập nhật xác minh hai bước.")));
    }

    void leavingDropsThePendingCodeButMinimisingDoesNot_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("minimised") << "minimise";
        QTest::newRow("other tab") << "tab";
        QTest::newRow("screen closed") << "close";
    }
    // The branch is chosen by the text in the how column, and the last one takes any value that is
    // neither "minimise" nor "tab".
    void leavingDropsThePendingCodeButMinimisingDoesNot() {
        QFETCH(QString, how);
        openPanel();
        AccountSecurityView* panel = s->panel();
        askForCode(panel);
        QTest::keyClicks(panel->codeInput(), "123");
        const int loads = countOf("GET");
        const qsizetype seen = service().requestCount();
        if (how == u"minimise") {
            s->view->showMinimized();
            QTRY_VERIFY(s->view->isMinimized());
            s->view->showNormal();
            QTRY_VERIFY(!s->view->isMinimized());
            // Absence of traffic is shown by sending a sentinel and reading the log from the
            // earlier position up to it: a list with the sentinel alone means that minimising and
            // restoring sent nothing.
            QCOMPARE(requestsUntilSentinel(service(), seen), QStringList{sentinelRequest});
            QVERIFY(state().securityChallenge());
            QCOMPARE(s->panel(), panel);
            QCOMPARE(panel->code(), QStringLiteral("123"));
            QCOMPARE(panel->face(), AccountSecurityView::Face::codeEntry);
            QCOMPARE(countOf("GET"), loads + 1); // the sentinel
        } else if (how == u"tab") {
            chooseTab(s->editor(), AccountDetailTab::account);
            QVERIFY(!state().securityChallenge());
            chooseTab(s->editor(), AccountDetailTab::security);
            // The panel is fetched again after the tab change, and the earlier pointer is not used
            // past it.
            AccountSecurityView* fresh = s->panel();
            QVERIFY(fresh);
            QCOMPARE(fresh->face(), AccountSecurityView::Face::password);
            QCOMPARE(fresh->password(), QString());
            QCOMPARE(fresh->code(), QString());
            // Coming back loads the state again.
            QTRY_COMPARE(countOf("GET"), loads + 1);
        } else {
            // Hiding has to drop the challenge at once, as no wait follows. The panel object
            // outlives the hiding, so its emptied code field can still be read.
            s->view->hide();
            QVERIFY(!state().securityChallenge());
            QCOMPARE(panel->code(), QString());
        }
    }

    void cancelWorksWhileAConfirmationRuns() {
        openPanel();
        AccountSecurityView* panel = s->panel();
        askForCode(panel);
        QTest::keyClicks(panel->codeInput(), "123456");
        TestService::Answer held = TestService::json(200, securityJson(true));
        held.hold = true;
        service().setAnswer("POST", securityPath, held);
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        // The first POST asked for the code; the second is the confirmation, now held open.
        QTRY_COMPARE(countOf("POST"), 2);
        QVERIFY(state().isSecurityLoading());
        QVERIFY(panel->cancelButton()->isEnabled());
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        // No wait here: cancelling takes effect in the store and the panel straight away, although
        // the request is still open.
        QVERIFY(!state().securityChallenge());
        QCOMPARE(panel->face(), AccountSecurityView::Face::password);
        QCOMPARE(panel->code(), QString());
        // The service never hears of the cancel; a success that arrives still applies.
        service().release();
        QTRY_VERIFY(!state().isSecurityLoading());
        // openPanel() loaded the state as off, so on can only stem from the late answer.
        QCOMPARE(panel->statusText(), QStringLiteral("Đã bật"));
        QVERIFY(state().successMessage());
    }
};

// Widgets need the application object that QTEST_MAIN creates. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAccountSecurityView)
#include "tst_AccountSecurityView.moc"
