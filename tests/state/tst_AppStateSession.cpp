#include "StoreFixture.h"

using namespace StoreFixture;

// Lets QTest hold an Answer in a data column and QFETCH read it back. It has to stand at global
// scope, ahead of its use in handleError_data.
Q_DECLARE_METATYPE(TestService::Answer)

class TestAppStateSession : public StoreTest {
    Q_OBJECT

private Q_SLOTS:
    void newStoreStartsEmpty() {
        AppState& state = ctx->make();
        // The fields are username, password, token and role; a store with no record starts with
        // the role "user".
        QCOMPARE(state.session(), (SessionState{"", "", "", "user"}));
        QCOMPARE(state.dashboard().packageCount, 0);
        QVERIFY(state.packages().isEmpty() && state.keys().isEmpty() && state.devices().isEmpty());
        QVERIFY(state.users().isEmpty() && state.adminUsers().isEmpty());
        QVERIFY(!state.currentAvatarData() && !state.errorMessage() && !state.successMessage());
        QVERIFY(!state.authChallenge() && !state.security() && !state.securityChallenge());
        QVERIFY(!state.isLoading() && !state.isSecurityLoading());
        QCOMPARE(ctx->service.requestCount(), 0);
        // Building a store with nothing to restore must not write a record.
        QVERIFY(!QSettings().contains(SessionPersistence::recordKey));
    }

    void restoresTheSavedSession() {
        storeSignedInSession(*ctx->tokens, "tok-A", "admin", "an");
        AppState& state = ctx->make();
        // By default the token is read while the store is built, so the session is complete
        // without a further call.
        QCOMPARE(state.session(), (SessionState{"an", "", "tok-A", "admin"}));
        QCOMPARE(ctx->service.requestCount(), 0);
    }

    // Restoring may leave the keychain for later: the store then starts with the saved name
    // and role, reads the token only when asked, and saves nothing before it knows the token.
    void restoresTheTokenOnlyWhenAsked_data() {
        QTest::addColumn<bool>("itemStored");
        QTest::addColumn<QString>("expectedToken");
        QTest::newRow("token in the keychain") << true << QStringLiteral("tok-A");
        QTest::newRow("keychain item gone") << false << QString();
    }
    void restoresTheTokenOnlyWhenAsked() {
        QFETCH(bool, itemStored);
        QFETCH(QString, expectedToken);
        storeSignedInSession(*ctx->tokens, "tok-A", "admin", "an");
        // Removes the keychain item but leaves the settings flag at true, so the store still
        // expects a token and finds none.
        if (!itemStored)
            ctx->tokens->stored.reset();
        AppState state(ctx->client(), ctx->tokens, nullptr, AppState::TokenRestore::whenAsked);
        QVERIFY(state.isRestoringSession());
        QCOMPARE(state.session(), (SessionState{"an", "", "", "admin"}));
        QCOMPARE(ctx->tokens->reads, 0);
        QVERIFY(ctx->tokens->writeLog.isEmpty());
        // The token is still unknown here. Saving now would record the session as having none and
        // lose a token that is in the keychain.
        QCOMPARE(QSettings().value(SessionPersistence::keychainFlagKey).toBool(), true);

        QSignalSpy restored(&state, &AppState::isRestoringSessionChanged);
        // The result tells whether a token was found; restoring is over in both cases.
        QCOMPARE(run(state.finishRestoringSession()), itemStored);
        QCOMPARE(restored.count(), 1);
        QVERIFY(!state.isRestoringSession());
        QCOMPARE(state.session(), (SessionState{"an", "", expectedToken, "admin"}));
        QCOMPARE(ctx->tokens->reads, 1);
        run(state.waitUntilSessionSaved());
        // A token found is not written back; a missing one leaves the session signed out.
        QCOMPARE(QSettings().value(SessionPersistence::keychainFlagKey).toBool(), itemStored);
        // A second call has nothing left to restore. It returns false even in the row where the
        // token was found, and does not read the keychain again.
        QVERIFY(!run(state.finishRestoringSession()));
        QCOMPARE(ctx->tokens->reads, 1);
        QCOMPARE(ctx->service.requestCount(), 0);
    }

    void olderRecordMovesItsTokenToTheKeychain() {
        // The older form of the record, with the password and the token inside it. No keychain
        // flag is set, so the token can come from nowhere but the record.
        QSettings().setValue(SessionPersistence::recordKey,
                             QByteArray(R"({"username":"an","password":"old-pass",)"
                                        R"("bearerToken":"tok-old","role":"user"})"));
        AppState& state = ctx->make();
        // The token is taken over at once, while the password "old-pass" is dropped rather than
        // loaded.
        QCOMPARE(state.session(), (SessionState{"an", "", "tok-old", "user"}));
        run(state.waitUntilSessionSaved());
        QCOMPARE(ctx->tokens->stored, QStringLiteral("tok-old"));
        QCOMPARE(QSettings().value(SessionPersistence::keychainFlagKey).toBool(), true);
        const QByteArray record = QSettings().value(SessionPersistence::recordKey).toByteArray();
        // The record has to be rewritten, not just left beside the keychain item, or both secrets
        // would stay readable in the settings.
        QVERIFY(!record.contains("tok-old"));
        QVERIFY(!record.contains("old-pass"));
    }

    void refusedKeychainKeepsTheTokenForThisRunOnly() {
        ctx->tokens->refuseWrites = true;
        ctx->service.setAnswer("POST", path("login.php"),
                               TestService::json(200, signedInJson("tok-new")));
        scriptRefresh(ctx->service);
        AppState& state = ctx->make();
        state.setUsername("an");
        state.setPassword("pw");
        run(state.authenticate());
        run(state.waitUntilSessionSaved());
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-new"));
        // With the keychain refusing, the token must not fall back to the settings. The flag stays
        // false, so the next start does not look for an item that was not written.
        QVERIFY(
            !QSettings().value(SessionPersistence::recordKey).toByteArray().contains("tok-new"));
        QCOMPARE(QSettings().value(SessionPersistence::keychainFlagKey).toBool(), false);

        // The next store knows the name and role but has no token: the user has to sign in again.
        AppState next(ctx->client(), ctx->tokens);
        QCOMPARE(next.session(), (SessionState{"an", "", "", "admin"}));
    }

    // A previous run was killed after the token of a sign-in reached the keychain and before
    // the session record did: the next start deletes the token nobody can use.
    void restartDeletesAnOrphanedToken_data() {
        QTest::addColumn<bool>("earlierRecord");
        QTest::newRow("first sign-in") << false;
        QTest::newRow("signed out before") << true;
    }
    void restartDeletesAnOrphanedToken() {
        QFETCH(bool, earlierRecord);
        // In the first row there is neither record nor flag; in the second both exist and the flag
        // is false. Either way the settings claim no token.
        if (earlierRecord) {
            QSettings().setValue(SessionPersistence::recordKey,
                                 SessionPersistence::encodeRecord({"an", "", "", "admin"}));
            QSettings().setValue(SessionPersistence::keychainFlagKey, false);
        }
        // Put into the storage directly, without a store, as a run that ended halfway through its
        // save would leave it.
        ctx->tokens->stored = QStringLiteral("tok-orphan");
        AppState& state = ctx->make();
        run(state.waitUntilSessionSaved());
        QVERIFY(!ctx->tokens->stored);
        QVERIFY(state.session().bearerToken.isEmpty());
        QCOMPARE(ctx->service.requestCount(), 0);
    }

    // The store goes away between writing the token and writing the record: the save still
    // ends, so the next start finds the session whole rather than an orphaned token.
    void storeGoneMidSaveLeavesNoOrphan() {
        ctx->service.setAnswer("POST", path("login.php"),
                               TestService::json(200, signedInJson("tok-new")));
        scriptRefresh(ctx->service);
        AppState& state = ctx->make();
        // Held after the store is built and before the sign-in, so that the save stops at the
        // write of the new token.
        ctx->tokens->holdWrites = true;
        state.setUsername("an");
        state.setPassword("pw");
        // The sign-in ends although the write is still held, so it does not wait for the save.
        run(state.authenticate());
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-new"));
        QVERIFY(ctx->tokens->writeLog.contains(QStringLiteral("tok-new")));
        // The flag is set after the token is written. In the other order, an interruption would
        // leave a flag with no token behind it.
        QVERIFY(!QSettings().value(SessionPersistence::keychainFlagKey).toBool());
        ctx->state.reset();

        ctx->tokens->release();
        // Polls the settings, since the store whose waitUntilSessionSaved could be awaited is
        // gone.
        QTRY_VERIFY(QSettings().value(SessionPersistence::keychainFlagKey).toBool());
        QCOMPARE(ctx->tokens->stored, QStringLiteral("tok-new"));
        ctx->tokens->holdWrites = false;
        AppState next(ctx->client(), ctx->tokens);
        QCOMPARE(next.session(), (SessionState{"an", "", "tok-new", "admin"}));
    }

    // A refresh that leaves the session as it was writes neither the keychain nor the
    // preferences.
    void refreshWithoutSessionChangeWritesNothing() {
        AppState& state = ctx->makeSignedIn();
        // Lets the save from signing in end first; a late write would otherwise be blamed on the
        // refresh.
        run(state.waitUntilSessionSaved());
        const QString stamp = settingsFileStamp();
        const QStringList writes = ctx->tokens->writeLog;
        const int reads = ctx->tokens->reads;
        QVERIFY(run(state.loadAll()));
        run(state.waitUntilSessionSaved());
        // A full refresh makes six requests, which proves that it ran to its end and did not
        // merely skip the writes by stopping early.
        QCOMPARE(ctx->service.requestCount(), 6);
        QCOMPARE(settingsFileStamp(), stamp);
        QCOMPARE(ctx->tokens->writeLog, writes);
        QCOMPARE(ctx->tokens->reads, reads);
    }

    // Every error of a request while signed in, and what it does to the session.
    void handleError_data() {
        QTest::addColumn<TestService::Answer>("answer");
        QTest::addColumn<bool>("signsOut");
        QTest::addColumn<QString>("message");
        QTest::newRow("401 without a code")
            << TestService::json(401, errorJson("expired")) << true
            << text("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.");
        // The code picks the message, but the status decides about the session: a 401 signs out
        // even when its code speaks of something else.
        QTest::newRow("401 with another known code")
            << TestService::json(401, errorJson("x", "rate_limited")) << true
            << text("Bạn đã thử quá nhiều lần. Vui lòng thử lại sau.");
        // The exception among the 401 rows: wrong credentials say nothing about the token, so the
        // session stays.
        QTest::newRow("401 invalid_credentials")
            << TestService::json(401, errorJson("x", "invalid_credentials")) << false
            << text("Không tìm thấy tài khoản hoặc sai mật khẩu.");
        // Without a known code the server's own text is shown for a 403, whereas the 401 above
        // replaces "expired" with the store's text.
        QTest::newRow("403") << TestService::json(403, errorJson("Không có quyền")) << false
                             << QStringLiteral("Không có quyền");
        QTest::newRow("500 HTML") << TestService::Answer{500, {}, {}, "<html>", {}, 0, false, true}
                                  << false
                                  << text("Máy chủ trả về lỗi. Vui lòng thử lại.") +
                                         QStringLiteral(" (HTTP 500)");
        // A 200 whose body lacks the expected fields fails the refresh but leaves the user signed
        // in.
        QTest::newRow("undecodable success")
            << TestService::json(200, "{}") << false << text("Server trả về dữ liệu không hợp lệ.");
    }
    void handleError() {
        QFETCH(TestService::Answer, answer);
        QFETCH(bool, signsOut);
        QFETCH(QString, message);
        AppState& state = ctx->makeSignedIn();
        state.setSuccessMessage(QStringLiteral("earlier success"));
        // The dashboard is the first request of a refresh, so the error under test is the first
        // answer that the store sees.
        ctx->service.setAnswer("GET", path("dashboard"), answer);
        QVERIFY(!run(state.loadAll()));
        QCOMPARE(state.errorMessage(), message);
        QCOMPARE(state.session().bearerToken.isEmpty(), signsOut);
        // Name and role outlive the sign-out. Token, lists and success message go together, which
        // is why signsOut decides the three checks around these two.
        QCOMPARE(state.session().username, QStringLiteral("an"));
        QCOMPARE(state.session().role, QStringLiteral("admin"));
        QCOMPARE(state.packages().isEmpty(), signsOut);
        QCOMPARE(state.successMessage().has_value(), !signsOut);
        QVERIFY(!state.isLoading());
    }

    void unreachableServerIsAConnectionMessage() {
        storeSignedInSession(*ctx->tokens, "tok-A");
        // Relies on nothing listening on port 1 of this machine, so that the connection fails
        // without an HTTP answer. A failure of that kind must not cost the user the token.
        AppState state(APIClient(QStringLiteral("http://127.0.0.1:1/api/admin")), ctx->tokens);
        QVERIFY(!run(state.loadAll()));
        QCOMPARE(state.errorMessage(),
                 text("Không kết nối được máy chủ. Kiểm tra kết nối mạng và thử lại."));
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-A"));
    }

    void failedSignInNeverSignsOut() {
        // This 401 has no code, just as in the first row of handleError, yet at sign-in it means
        // wrong credentials, not an expired session.
        ctx->service.setAnswer("POST", path("login.php"),
                               TestService::json(401, errorJson("Invalid credentials")));
        AppState& state = ctx->make();
        state.setUsername("an");
        state.setPassword("wrong");
        state.setSuccessMessage(QStringLiteral("kept"));
        run(state.authenticate());
        QCOMPARE(state.errorMessage(), text("Không tìm thấy tài khoản hoặc sai mật khẩu."));
        QCOMPARE(state.successMessage(), QStringLiteral("kept"));
        QCOMPARE(state.session().password, QStringLiteral("wrong"));
    }

    void logoutClearsDataBeforeTheToken() {
        AppState& state = ctx->makeSignedIn();
        run(state.waitUntilSessionSaved());
        state.setErrorMessage(QStringLiteral("error shown"));
        state.setSuccessMessage(QStringLiteral("success shown"));
        QStringList order;
        bool dataGoneWhenTokenWent = false;
        for (auto [signal, name] :
             std::initializer_list<std::pair<void (AppState::*)(), const char*>>{
                 {&AppState::dashboardChanged, "dashboard"},
                 {&AppState::packagesChanged, "packages"},
                 {&AppState::keysChanged, "keys"},
                 {&AppState::devicesChanged, "devices"},
                 {&AppState::usersChanged, "users"},
                 {&AppState::adminUsersChanged, "adminUsers"}}) {
            // Copies the name into the lambda, because the loop variable is gone by the time the
            // signal comes.
            connect(&state, signal, this, [&order, name = name] { order.append(name); });
        }
        connect(&state, &AppState::sessionChanged, this, [&] {
            // The session signal can come for other changes too; an empty token marks the moment
            // of interest. The lists are read inside the handler, because after logout returns
            // they would be empty whatever the order was.
            if (state.session().bearerToken.isEmpty()) {
                order.append("token");
                dataGoneWhenTokenWent = state.packages().isEmpty() && state.users().isEmpty() &&
                                        state.adminUsers().isEmpty();
            }
        });
        state.logout();
        // Comparing the whole list also proves that each signal came once. Listeners that react to
        // the lost token thus find no data of the old session.
        QCOMPARE(order, (QStringList{"dashboard", "packages", "keys", "devices", "users",
                                     "adminUsers", "token"}));
        QVERIFY(dataGoneWhenTokenWent);
        QCOMPARE(state.session(), (SessionState{"an", "", "", "admin"}));
        // Signing out by hand leaves both messages alone, while a 401 that signs out removes the
        // success message.
        QCOMPARE(state.errorMessage(), QStringLiteral("error shown"));
        QCOMPARE(state.successMessage(), QStringLiteral("success shown"));

        run(state.waitUntilSessionSaved());
        QVERIFY(!ctx->tokens->stored);
        QCOMPARE(QSettings().value(SessionPersistence::keychainFlagKey).toBool(), false);
        // The saved record keeps the name and role without a token, so the next start can offer
        // the same user.
        QCOMPARE(SessionPersistence::decodeRecord(
                     QSettings().value(SessionPersistence::recordKey).toByteArray()),
                 (SessionState{"an", "", "", "admin"}));
    }

    // A 401 that answers a request sent before a sign-out and a new sign-in belongs to the old
    // session: it must not sign the new one out.
    void staleUnauthorizedKeepsTheNewSession() {
        AppState& state = ctx->makeSignedIn();
        TestService::Answer expired = TestService::json(401, errorJson("expired"));
        expired.hold = true;
        // The path has to carry the id of the first key, 10, or the deletion below would not get
        // the held answer.
        ctx->service.setAnswer("DELETE", path("keys/10"), expired);
        auto deletion = state.deleteKey(state.keys().first());
        QTRY_COMPARE(ctx->service.requestCount(), 1);

        state.logout();
        ctx->service.setAnswer("POST", path("login.php"),
                               TestService::json(200, signedInJson("tok-B")));
        state.setUsername("an");
        state.setPassword("pw");
        // The whole sign-in, with its refresh, runs while the old deletion is still waiting.
        run(state.authenticate());
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-B"));

        ctx->service.release();
        wait(deletion);
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-B"));
        // The sign-out emptied the packages and the new sign-in loaded them again, so a wrongly
        // applied 401 would show here as an empty list.
        QVERIFY(!state.packages().isEmpty());
        // The failed deletion is still reported, although it no longer affects the session.
        QCOMPARE(state.errorMessage(), text("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."));
    }
};

QTEST_GUILESS_MAIN(TestAppStateSession)
#include "tst_AppStateSession.moc"
