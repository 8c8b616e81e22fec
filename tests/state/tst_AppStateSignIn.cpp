/*
 * Drives AppState through sign-in, registration and the code challenges against a scripted
 * service, then compares the requests sent with the state left behind. Each test takes a
 * signed-out state, scripts the answer the service is to give, runs one call to its end and reads
 * the messages, session and challenge. Answers belong to a method and path and the latest one set
 * counts, so a test can replace the login answer between two steps. Tests about codes first go
 * through startChallenge, which leaves a pending challenge and an empty request log.
 */
#include "StoreFixture.h"

using namespace StoreFixture;

class TestAppStateSignIn : public StoreTest {
    Q_OBJECT

    AppState& signedOut() {
        // The refresh answers are scripted here because a completed sign-in loads the lists
        // straight away. A test that wants one of them to fail replaces that answer afterwards.
        scriptRefresh(ctx->service);
        return ctx->make();
    }

    // Serves both the password step and the two-step code, since AppState posts both to login.php.
    // A test scripts it again after startChallenge to choose what the code gets.
    void scriptLogin(int status, const QByteArray& body) {
        ctx->service.setAnswer("POST", path("login.php"), TestService::json(status, body));
    }

    // Leaves `state` waiting on challenge "ch-1" for user "an", with an empty password. The two
    // kinds are reached by different ways: a two-step challenge answers a password sign-in, an
    // e-mail verification answers a registration.
    void startChallenge(AppState& state, bool twoFactor) {
        if (twoFactor) {
            scriptLogin(200, challengeJson("ch-1", true));
            state.setUsername("an");
            state.setPassword("pw");
            run(state.authenticate());
        } else {
            // The answer is set for the path without its query, so it serves the register,
            // verify-email and resend-verification routes alike until it is replaced.
            ctx->service.setAnswer("POST", "/api/app/index.php",
                                   TestService::json(200, challengeJson("ch-1", false)));
            // "twelve-bytes" is exactly 12 bytes long, the shortest password that registration
            // accepts.
            run(state.registerAccount({.username = "an",
                                       .email = "an@example.com",
                                       .password = "twelve-bytes",
                                       .confirmation = "twelve-bytes"}));
        }
        QVERIFY(state.authChallenge());
        // Dropping the request that raised the challenge lets callers count from zero and take the
        // first request as their own.
        ctx->service.clearRequests();
    }

private Q_SLOTS:
    void emptyInputSendsNothing_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::newRow("no user name") << ""
                                      << "pw";
        // The name is trimmed before it is checked, so white space alone counts as no name.
        QTest::newRow("spaces only") << " \t\n "
                                     << "pw";
        QTest::newRow("no password") << "an"
                                     << "";
    }
    void emptyInputSendsNothing() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        AppState& state = signedOut();
        state.setUsername(username);
        state.setPassword(password);
        // The spy is made after the fields are set, so it counts what authenticate() itself emits.
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        run(state.authenticate());
        QCOMPARE(state.errorMessage(), text("Bạn cần nhập username và password."));
        QCOMPARE(ctx->service.requestCount(), 0);
        // The input is checked before loading begins, so the form does not flicker into its busy
        // state and back.
        QCOMPARE(loading.count(), 0);
    }

    void signInTrimsTheNameButNotThePassword() {
        AppState& state = signedOut();
        scriptLogin(200, signedInJson("tok-1", "An", "admin"));
        state.setUsername("  an \n");
        // Two spaces are a valid password here: neither trimmed nor taken for empty, unlike the
        // same input in the name field.
        state.setPassword("  ");
        run(state.authenticate());
        // The sign-in is the first request; the refresh that follows it adds more, so the last one
        // would be the wrong one to look at.
        const TestService::Request login = ctx->service.requests().first();
        const QJsonObject body = QJsonDocument::fromJson(login.body).object();
        QCOMPARE(body.value("username").toString(), QStringLiteral("an"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("  "));
        // The name the service answered replaces the typed one.
        QCOMPARE(state.session(), (SessionState{"An", "", "tok-1", "admin"}));
    }

    void completedSignInLoadsAndSaves() {
        AppState& state = signedOut();
        scriptLogin(200, signedInJson("tok-1"));
        state.setUsername("an");
        state.setPassword("secret-pw");
        // A message left from before shows that a successful sign-in clears it.
        state.setErrorMessage(QStringLiteral("old"));
        run(state.authenticate());
        // The login has to come first, because the token it returns is what the session goes on
        // with. The comparison fixes the order of the six loads as well, so reordering the refresh
        // fails here.
        QCOMPARE(
            requestedPaths(ctx->service),
            (QStringList{"POST /api/admin/login.php", "GET /api/admin/dashboard",
                         "GET /api/admin/packages", "GET /api/admin/keys", "GET /api/admin/devices",
                         "GET /api/admin/me", "GET /api/admin/users"}));
        QCOMPARE(state.successMessage(), text("Đăng nhập thành công."));
        QVERIFY(!state.errorMessage());
        QVERIFY(!state.isLoading());
        QCOMPARE(state.packages().size(), 2);
        // Saving goes on after authenticate() has ended, so the token store and the preferences
        // can be looked at once the save is over.
        run(state.waitUntilSessionSaved());
        QCOMPARE(ctx->tokens->stored, QStringLiteral("tok-1"));
        const QByteArray record = QSettings().value(SessionPersistence::recordKey).toByteArray();
        // The token belongs in the token store, and the password is not stored at all, so neither
        // may turn up in the preferences record.
        QVERIFY(!record.contains("tok-1") && !record.contains("secret-pw"));
    }

    void signInWithFailedRefreshStaysSignedIn() {
        AppState& state = signedOut();
        scriptLogin(200, signedInJson("tok-1"));
        // Replaces one of the refresh answers: the login succeeds and a later load fails.
        ctx->service.setAnswer("GET", path("keys"), TestService::json(500, errorJson("down")));
        state.setUsername("an");
        state.setPassword("pw");
        run(state.authenticate());
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-1"));
        // The failed load shows the service's own text and takes the place of the success message,
        // but it does not undo the sign-in: the token stays.
        QCOMPARE(state.errorMessage(), QStringLiteral("down"));
        QVERIFY(!state.successMessage());
        QVERIFY(!state.isLoading());
    }

    void challengeKeepsTheUserSignedOut() {
        AppState& state = signedOut();
        state.setErrorMessage(QStringLiteral("old"));
        startChallenge(state, true);
        QCOMPARE(state.authChallenge()->challengeId, QStringLiteral("ch-1"));
        QVERIFY(state.authChallenge()->twoFactorRequired);
        // The password is dropped as soon as the service asks for a code, and the name stays. With
        // no token and the role "user", the state is still signed out.
        QCOMPARE(state.session(), (SessionState{"an", "", "", "user"}));
        QVERIFY(!state.errorMessage());
        QVERIFY(!state.isLoading());
    }

    void failedSignInKeepsThePassword() {
        AppState& state = signedOut();
        // The error code picks the message shown: "invalid_credentials" gives the translated text,
        // and the "x" sent along with it is not displayed.
        scriptLogin(401, errorJson("x", "invalid_credentials"));
        state.setUsername("an");
        state.setPassword("wrong-pw");
        run(state.authenticate());
        QCOMPARE(state.errorMessage(), text("Không tìm thấy tài khoản hoặc sai mật khẩu."));
        // A refused password stays in the form so that the user can correct it, whereas a
        // challenge or a success clears it.
        QCOMPARE(state.session().password, QStringLiteral("wrong-pw"));
        QVERIFY(!state.isLoading());
    }

    // A completed sign-in without a token would leave the user signed out without a word.
    void signedInAnswerWithoutTokenIsAnError() {
        AppState& state = signedOut();
        scriptLogin(200, signedInJson(""));
        state.setUsername("an");
        state.setPassword("pw");
        run(state.authenticate());
        QCOMPARE(state.errorMessage(), text("Server trả về dữ liệu không hợp lệ."));
        // The answer is refused as a whole: neither its name nor its role reaches the session, and
        // the typed password stays for another try.
        QCOMPARE(state.session(), (SessionState{"an", "pw", "", "user"}));
        // One request means that the refresh was not started without a token.
        QCOMPARE(ctx->service.requestCount(), 1);
        QVERIFY(!state.isLoading());
    }

    // The length limits count UTF-8 bytes, not characters, and both ends, 12 and 72, are allowed.
    void registrationChecks_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message"); // empty: the request is sent
        const QString tooShort = text("Mật khẩu cần dài từ 12 đến 72 byte.");
        const QString threeBytes = QString::fromUtf8("ệ");
        // "short" is also below 12 bytes, so this row shows that the mismatch is reported ahead of
        // the length.
        QTest::newRow("mismatch before length") << "short"
                                                << "shorT" << text("Mật khẩu nhập lại không khớp.");
        QTest::newRow("11 bytes") << QString(11, 'a') << QString(11, 'a') << tooShort;
        QTest::newRow("12 bytes") << QString(12, 'a') << QString(12, 'a') << QString();
        QTest::newRow("72 bytes") << QString(72, 'a') << QString(72, 'a') << QString();
        QTest::newRow("73 bytes") << QString(73, 'a') << QString(73, 'a') << tooShort;
        // Four characters make 4 x 3 = 12 bytes and pass, though counting characters would refuse
        // them.
        QTest::newRow("4 chars of 3 bytes")
            << threeBytes.repeated(4) << threeBytes.repeated(4) << QString();
        // 25 characters make 25 x 3 = 75 bytes, over the limit of 72, though 25 characters alone
        // would fit.
        QTest::newRow("25 chars of 3 bytes")
            << threeBytes.repeated(25) << threeBytes.repeated(25) << tooShort;
    }
    void registrationChecks() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        AppState& state = signedOut();
        // Accepted rows need an answer that registration can use, or they would end with an error
        // message of their own.
        ctx->service.setAnswer("POST", "/api/app/index.php",
                               TestService::json(200, challengeJson("ch-9", false)));
        run(state.registerAccount({.username = "an",
                                   .email = "an@example.com",
                                   .password = password,
                                   .confirmation = confirmation}));
        if (message.isEmpty()) {
            QCOMPARE(ctx->service.requestCount(), 1);
            QVERIFY(!state.errorMessage());
        } else {
            // A refused password is stopped before anything is sent.
            QCOMPARE(ctx->service.requestCount(), 0);
            QCOMPARE(state.errorMessage(), message);
        }
    }

    void registrationStartsEmailVerification() {
        AppState& state = signedOut();
        ctx->service.setAnswer("POST", "/api/app/index.php",
                               TestService::json(200, challengeJson("ch-9", false)));
        // A password typed into the sign-in form beforehand shows that starting the verification
        // clears it.
        state.setPassword("typed");
        // Name and e-mail are trimmed before sending. The password keeps its outer spaces, 14
        // bytes in all, and goes out as typed.
        run(state.registerAccount({.username = "  new-user ",
                                   .email = " new@example.com\n",
                                   .password = " pass word 12 ",
                                   .confirmation = " pass word 12 "}));
        const QJsonObject body = lastBody(ctx->service);
        QCOMPARE(ctx->service.lastRequest().target,
                 QByteArray("/api/app/index.php?route=register"));
        QCOMPARE(body.value("username").toString(), QStringLiteral("new-user"));
        QCOMPARE(body.value("email").toString(), QStringLiteral("new@example.com"));
        QCOMPARE(body.value("password").toString(), QStringLiteral(" pass word 12 "));
        QCOMPARE(state.authChallenge()->challengeId, QStringLiteral("ch-9"));
        // The registered name moves into the sign-in form, ready for the sign-in that follows the
        // verification.
        QCOMPARE(state.session(), (SessionState{"new-user", "", "", "user"}));
        QVERIFY(!state.errorMessage() && !state.successMessage() && !state.isLoading());
    }

    void failedRegistrationChangesNothingElse() {
        AppState& state = signedOut();
        ctx->service.setAnswer("POST", "/api/app/index.php",
                               TestService::json(409, errorJson("x", "account_exists")));
        // These differ from the registered name and password, so an overwrite by the failed
        // registration would show.
        state.setUsername("typed name");
        state.setPassword("typed pw");
        run(state.registerAccount({.username = "an",
                                   .email = "an@example.com",
                                   .password = "twelve-bytes",
                                   .confirmation = "twelve-bytes"}));
        QCOMPARE(state.errorMessage(), text("Username hoặc email này đã được sử dụng."));
        // The session takes over the registration's name when a challenge comes back, not when the
        // request fails.
        QCOMPARE(state.session(), (SessionState{"typed name", "typed pw", "", "user"}));
        QVERIFY(!state.authChallenge() && !state.isLoading());
    }

    // Without a pending challenge there is no id to send, so both calls return before they touch
    // the loading state or the service.
    void codeWithoutChallengeDoesNothing() {
        AppState& state = signedOut();
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        run(state.submitAuthCode("123456"));
        run(state.resendVerification());
        QCOMPARE(ctx->service.requestCount(), 0);
        QCOMPARE(loading.count(), 0);
    }

    void twoStepCodeCompletesTheSignIn() {
        AppState& state = signedOut();
        startChallenge(state, true);
        // Replaces the challenge answer that startChallenge scripted, so that the code now
        // completes the sign-in.
        scriptLogin(200, signedInJson("tok-2"));
        run(state.submitAuthCode("  AB12CD\n"));
        // The code is the first request since the log was cleared; the requests after it belong to
        // the refresh.
        const QJsonObject body =
            QJsonDocument::fromJson(ctx->service.requests().first().body).object();
        QCOMPARE(body.value("challengeId").toString(), QStringLiteral("ch-1"));
        QCOMPARE(body.value("code").toString(), QStringLiteral("AB12CD"));
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-2"));
        QVERIFY(!state.authChallenge());
        QCOMPARE(state.successMessage(), text("Đăng nhập thành công."));
        QVERIFY(!state.isLoading());
    }

    void twoStepCodeMayAskAgain() {
        AppState& state = signedOut();
        startChallenge(state, true);
        // The service may answer a code with another challenge. Its id replaces the old one, so
        // the next code goes to "ch-2", and the user stays signed out.
        scriptLogin(200, challengeJson("ch-2", true));
        run(state.submitAuthCode("AB12CD"));
        QCOMPARE(state.authChallenge()->challengeId, QStringLiteral("ch-2"));
        QVERIFY(state.session().bearerToken.isEmpty());
    }

    void wrongCodeKeepsTheChallenge_data() {
        QTest::addColumn<bool>("twoFactor");
        QTest::newRow("two-step") << true;
        QTest::newRow("e-mail verification") << false;
    }
    void wrongCodeKeepsTheChallenge() {
        QFETCH(bool, twoFactor);
        AppState& state = signedOut();
        startChallenge(state, twoFactor);
        // Both endpoints refuse the code, so the same body serves either kind of challenge,
        // whichever endpoint it posts to.
        const auto wrong = TestService::json(400, errorJson("x", "invalid_code"));
        scriptLogin(400, errorJson("x", "invalid_code"));
        ctx->service.setAnswer("POST", "/api/app/index.php", wrong);
        run(state.submitAuthCode("000000"));
        QCOMPARE(state.errorMessage(), text("Mã xác thực không đúng. Vui lòng thử lại."));
        QCOMPARE(state.authChallenge()->challengeId, QStringLiteral("ch-1"));
        QVERIFY(!state.isLoading());
        // A second try must still reach the service with the first id, so a wrong code must not
        // use up the challenge on this side.
        run(state.submitAuthCode("111111"));
        QCOMPARE(ctx->service.requestCount(), 2);
        QCOMPARE(lastBody(ctx->service).value("challengeId").toString(), QStringLiteral("ch-1"));
    }

    void emailCodeConfirmsTheAccount() {
        AppState& state = signedOut();
        startChallenge(state, false);
        ctx->service.setAnswer("POST", "/api/app/index.php", TestService::json(200, ""));
        run(state.submitAuthCode(" QW12ER "));
        QCOMPARE(ctx->service.lastRequest().target,
                 QByteArray("/api/app/index.php?route=verify-email"));
        QCOMPARE(lastBody(ctx->service).value("code").toString(), QStringLiteral("QW12ER"));
        QVERIFY(!state.authChallenge());
        QVERIFY(!state.errorMessage());
        QCOMPARE(state.successMessage(), text("Email đã được xác thực. Bạn có thể đăng nhập."));
        // Confirming the e-mail does not sign the user in: the token stays empty, and the password
        // has to be typed again.
        QCOMPARE(state.session(), (SessionState{"an", "", "", "user"}));
        QVERIFY(!state.isLoading());
    }

    void resendOnlyForEmailVerification() {
        AppState& state = signedOut();
        // A two-step challenge has no e-mail to send again, so the call must leave the service
        // alone.
        startChallenge(state, true);
        run(state.resendVerification());
        QCOMPARE(ctx->service.requestCount(), 0);

        // Registering from the same state replaces the pending two-step challenge with an e-mail
        // one.
        startChallenge(state, false);
        ctx->service.setAnswer("POST", "/api/app/index.php",
                               TestService::json(200, challengeJson("ch-new", false)));
        run(state.resendVerification());
        QCOMPARE(ctx->service.lastRequest().target,
                 QByteArray("/api/app/index.php?route=resend-verification"));
        // The request names the challenge being replaced, "ch-1", and the state then holds the
        // answered "ch-new". Keeping the old id would send the next code to the wrong challenge.
        QCOMPARE(lastBody(ctx->service).value("challengeId").toString(), QStringLiteral("ch-1"));
        QCOMPARE(state.authChallenge()->challengeId, QStringLiteral("ch-new"));
        QVERIFY(!state.successMessage());
    }

    void cancelReturnsToTheSignInForm() {
        AppState& state = signedOut();
        startChallenge(state, true);
        // Text typed during the challenge is cleared too, so cancelling does not bring back a
        // half-entered password.
        state.setPassword("retyped");
        state.setErrorMessage(QStringLiteral("e"));
        state.setSuccessMessage(QStringLiteral("s"));
        state.cancelAuthentication();
        QVERIFY(!state.authChallenge() && !state.errorMessage() && !state.successMessage());
        QCOMPARE(state.session(), (SessionState{"an", "", "", "user"}));
        // Cancelling is local; the service is not told.
        QCOMPARE(ctx->service.requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAppStateSignIn)
#include "tst_AppStateSignIn.moc"
