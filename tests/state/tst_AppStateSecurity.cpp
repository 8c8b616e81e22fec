/*
 * Runs the store's two-step verification calls against a scripted HTTP service: loading the state,
 * starting a switch with the password and confirming it with a code. A test scripts an answer,
 * runs the store's coroutine to its end, then reads the store and the requests that the service
 * recorded. Where a sign-out has to fall in the middle, the answer is held, the test waits for the
 * request to arrive, signs out and then releases the answer.
 */
#include "StoreFixture.h"

using namespace StoreFixture;

namespace {

const QByteArray securityJson = R"({"email":"an@example.com","emailVerified":true,)"
                                R"("twoFactorEnabled":false})";
const QByteArray enabledJson = R"({"email":"an@example.com","emailVerified":true,)"
                               R"("twoFactorEnabled":true})";
// Setup, disable and confirm post to this one path and differ in the route query, so a scripted
// POST answer serves whichever of them comes next. A test that confirms therefore scripts its
// answer after the switch has begun.
const QByteArray securityPath = "/api/admin/security.php";

} // namespace

class TestAppStateSecurity : public StoreTest {
    Q_OBJECT

    void startSwitch(AppState& state) {
        ctx->service.setAnswer("POST", securityPath,
                               TestService::json(200, challengeJson("sc-1", false)));
        run(state.beginSecurityChange(true, "pw"));
        QVERIFY(state.securityChallenge());
        // Forgets the setup request. Otherwise a caller that waits for a count of 1 would be
        // satisfied before its confirmation had been sent.
        ctx->service.clearRequests();
    }

private Q_SLOTS:
    void loadWithoutTokenDoesNothing() {
        AppState& state = ctx->make();
        // The spy shows that the flag did not even flip on and back, which its final value would
        // hide.
        QSignalSpy loading(&state, &AppState::isSecurityLoadingChanged);
        run(state.loadSecurity());
        QCOMPARE(ctx->service.requestCount(), 0);
        QCOMPARE(loading.count(), 0);
    }

    void loadsTheState() {
        AppState& state = ctx->makeSignedIn();
        ctx->service.setAnswer("GET", securityPath, TestService::json(200, securityJson));
        // Seeds an old error, so that the check below proves that a successful load clears it.
        state.setErrorMessage(QStringLiteral("old"));
        QSignalSpy loading(&state, &AppState::isSecurityLoadingChanged);
        run(state.loadSecurity());
        QVERIFY(state.security());
        QCOMPARE(state.security()->email, QStringLiteral("an@example.com"));
        QVERIFY(!state.errorMessage());
        // One change to true when the load starts and one back to false when it ends.
        QCOMPARE(loading.count(), 2);
        QVERIFY(!state.isSecurityLoading());
    }

    void answerAfterSignOutIsDropped() {
        AppState& state = ctx->makeSignedIn();
        TestService::Answer held = TestService::json(200, securityJson);
        held.hold = true;
        ctx->service.setAnswer("GET", securityPath, held);
        // This text is still there at the end, so neither starting the load nor signing out clears
        // an error. The clearing seen in loadsTheState belongs to an answer that is accepted.
        state.setErrorMessage(QStringLiteral("untouched"));
        auto load = state.loadSecurity();
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        state.logout();
        ctx->service.release();
        wait(load);
        QVERIFY(!state.security());
        QCOMPARE(state.errorMessage(), QStringLiteral("untouched"));
        QVERIFY(!state.isSecurityLoading());
    }

    void failureAfterSignOutIsStillShown() {
        AppState& state = ctx->makeSignedIn();
        TestService::Answer held = TestService::json(401, errorJson("expired"));
        held.hold = true;
        ctx->service.setAnswer("GET", securityPath, held);
        auto load = state.loadSecurity();
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        state.logout();
        // A 401 for the live session clears the success message along with the data. This text
        // surviving shows that the late 401 sets its error without going through that sign-out
        // again.
        state.setSuccessMessage(QStringLiteral("kept"));
        ctx->service.release();
        wait(load);
        QCOMPARE(state.errorMessage(), text("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."));
        QCOMPARE(state.successMessage(), QStringLiteral("kept"));
    }

    void beginNeedsThePassword() {
        AppState& state = ctx->makeSignedIn();
        QSignalSpy loading(&state, &AppState::isSecurityLoadingChanged);
        // An empty password is turned down before the loading flag changes or a request is made.
        run(state.beginSecurityChange(true, ""));
        QCOMPARE(state.errorMessage(), text("Nhập mật khẩu hiện tại để tiếp tục."));
        QCOMPARE(ctx->service.requestCount(), 0);
        QCOMPARE(loading.count(), 0);
    }

    void beginSendsThePasswordAsTyped_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("switch on") << true << QByteArray("/api/admin/security.php?route=setup");
        QTest::newRow("switch off") << false << QByteArray("/api/admin/security.php?route=disable");
    }
    void beginSendsThePasswordAsTyped() {
        QFETCH(bool, enabled);
        QFETCH(QByteArray, target);
        AppState& state = ctx->makeSignedIn();
        ctx->service.setAnswer("POST", securityPath,
                               TestService::json(200, challengeJson("sc-1", false)));
        state.setErrorMessage(QStringLiteral("old"));
        // Three blanks count as a password and arrive unchanged. Trimming them would break
        // passwords that begin or end with a space.
        run(state.beginSecurityChange(enabled, "   "));
        QCOMPARE(ctx->service.lastRequest().target, target);
        QCOMPARE(lastBody(ctx->service).value("password").toString(), QStringLiteral("   "));
        QCOMPARE(state.securityChallenge()->challengeId, QStringLiteral("sc-1"));
        QVERIFY(!state.errorMessage() && !state.successMessage());
        QVERIFY(!state.isSecurityLoading());
    }

    void confirmWithoutChallengeDoesNothing() {
        AppState& state = ctx->makeSignedIn();
        run(state.confirmSecurityChange("123456"));
        QCOMPARE(ctx->service.requestCount(), 0);
    }

    void confirmCompletesTheSwitch() {
        AppState& state = ctx->makeSignedIn();
        startSwitch(state);
        ctx->service.setAnswer("POST", securityPath, TestService::json(200, enabledJson));
        // The code, unlike the password, is trimmed: " 12AB34\n" is sent as "12AB34". The
        // challenge id comes from the pending challenge, not from the caller.
        run(state.confirmSecurityChange(" 12AB34\n"));
        QCOMPARE(ctx->service.lastRequest().target,
                 QByteArray("/api/admin/security.php?route=confirm"));
        QCOMPARE(lastBody(ctx->service).value("code").toString(), QStringLiteral("12AB34"));
        QCOMPARE(lastBody(ctx->service).value("challengeId").toString(), QStringLiteral("sc-1"));
        // No state was loaded before, so this value comes from the body of the confirm answer.
        QVERIFY(state.security()->twoFactorEnabled);
        QVERIFY(!state.securityChallenge() && !state.errorMessage());
        QCOMPARE(state.successMessage(), text("Đã cập nhật xác minh hai bước."));
        QVERIFY(!state.isSecurityLoading());
    }

    void wrongCodeKeepsTheSwitchPending() {
        AppState& state = ctx->makeSignedIn();
        startSwitch(state);
        // The message shown follows the error code invalid_code; the server's own text "x" is not
        // used.
        ctx->service.setAnswer("POST", securityPath,
                               TestService::json(400, errorJson("x", "invalid_code")));
        run(state.confirmSecurityChange("000000"));
        QCOMPARE(state.errorMessage(), text("Mã xác thực không đúng. Vui lòng thử lại."));
        QCOMPARE(state.securityChallenge()->challengeId, QStringLiteral("sc-1"));
        // The second try needs no new password, because the challenge sc-1 outlived the first
        // refusal. It is refused as well, since the scripted answer is unchanged.
        run(state.confirmSecurityChange("111111"));
        QCOMPARE(lastBody(ctx->service).value("challengeId").toString(), QStringLiteral("sc-1"));
        QCOMPARE(lastBody(ctx->service).value("code").toString(), QStringLiteral("111111"));
        QVERIFY(!state.isSecurityLoading());
    }

    void confirmationAfterSignOutSetsNoSuccess() {
        AppState& state = ctx->makeSignedIn();
        startSwitch(state);
        TestService::Answer held = TestService::json(200, enabledJson);
        held.hold = true;
        ctx->service.setAnswer("POST", securityPath, held);
        auto confirmation = state.confirmSecurityChange("12AB34");
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        state.logout();
        ctx->service.release();
        wait(confirmation);
        // Applying the late answer would put account data and a success message into a store that
        // is already signed out.
        QVERIFY(!state.successMessage());
        QVERIFY(!state.security());
        QVERIFY(!state.isSecurityLoading());
    }
};

QTEST_GUILESS_MAIN(TestAppStateSecurity)
#include "tst_AppStateSecurity.moc"
