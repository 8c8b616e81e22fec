/*
 * Checks how AppState::loadAll() fetches the dashboard, packages, keys, devices, own account and,
 * for an admin, the users, one request after the other, and what it leaves behind on success,
 * failure or sign-out. Tests set the answers of a scripted service, run the refresh and compare
 * requests, published lists, messages and signals. A session has to be stored before make()
 * creates the store, while makeSignedIn() gives one whose lists are already filled. Answers marked
 * hold stop a refresh midway, so that its intermediate state can be seen or the session ended
 * under it.
 */
#include "AvatarForm.h"
#include "StoreFixture.h"

using namespace StoreFixture;

class TestAppStateRefresh : public StoreTest {
    Q_OBJECT

    // Where each list stands, in one line.
    static QString arrivals(const AppState& state) {
        QStringList parts;
        // The order here fixes the order in the expected strings, for example "packages=arrived
        // keys=loading devices=loading users=loading". A state that is neither arrived nor loading
        // is printed as missing.
        const std::pair<const char*, AppState::List> lists[] = {
            {"packages", AppState::List::packages},
            {"keys", AppState::List::keys},
            {"devices", AppState::List::devices},
            {"users", AppState::List::adminUsers}};
        for (const auto& [name, list] : lists) {
            const ListArrival arrival = state.listArrival(list);
            parts.append(QLatin1String(name) + QLatin1Char('=') +
                         (arrival == ListArrival::arrived   ? QLatin1String("arrived")
                          : arrival == ListArrival::loading ? QLatin1String("loading")
                                                            : QLatin1String("missing")));
        }
        return parts.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    // Without a token loadAll() returns false before it does anything visible: it sends no
    // request, never turns loading on and leaves both messages alone.
    void withoutTokenNothingHappens() {
        AppState& state = ctx->make();
        state.setErrorMessage(QStringLiteral("e"));
        state.setSuccessMessage(QStringLiteral("s"));
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        QVERIFY(!run(state.loadAll()));
        QCOMPARE(ctx->service.requestCount(), 0);
        QCOMPARE(loading.count(), 0);
        QCOMPARE(state.errorMessage(), QStringLiteral("e"));
        QCOMPARE(state.successMessage(), QStringLiteral("s"));
    }

    void fetchesEverythingInOrder() {
        // Must precede make(), as the store takes its session from the token store and settings
        // when it is created.
        storeSignedInSession(*ctx->tokens, "tok-A", "admin");
        scriptRefresh(ctx->service);
        AppState& state = ctx->make();
        // The two messages are treated differently: a refresh clears an old error but keeps a
        // success message, so the result of an action survives the reload that follows it.
        state.setErrorMessage(QStringLiteral("earlier failure"));
        state.setSuccessMessage(QStringLiteral("kept"));
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        QVERIFY(run(state.loadAll()));
        // The exact order matters to the failure tests below, which derive from it what has
        // arrived when a given request fails.
        QCOMPARE(requestedPaths(ctx->service),
                 (QStringList{"GET /api/admin/dashboard", "GET /api/admin/packages",
                              "GET /api/admin/keys", "GET /api/admin/devices", "GET /api/admin/me",
                              "GET /api/admin/users"}));
        for (const TestService::Request& request : ctx->service.requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-A"));
        QCOMPARE(state.dashboard().packageCount, 2);
        QCOMPARE(state.packages().size(), 2);
        QCOMPARE(state.keys().first().code, QStringLiteral("K-10"));
        QCOMPARE(state.devices().first().uuid, QStringLiteral("U-5"));
        // users() holds just the signed-in account, from the "me" answer, while adminUsers() holds
        // the full list from "users".
        QCOMPARE(state.users().size(), 1);
        QCOMPARE(state.users().first().email, QStringLiteral("an@example.com"));
        QCOMPARE(state.adminUsers().size(), 2);
        QVERIFY(!state.errorMessage());
        QCOMPARE(state.successMessage(), QStringLiteral("kept"));
        // One change to true and one back to false for the whole refresh, not one pair for each
        // request.
        QCOMPARE(loading.count(), 2);
        QVERIFY(!state.isLoading());
    }

    // The role is compared as it stands, without trimming or ignoring case, so "Admin" and "admin
    // " count as ordinary users.
    void onlyTheExactAdminRoleFetchesUsers_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("fetchesUsers");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("user") << "user" << false;
        QTest::newRow("Admin") << "Admin" << false;
        QTest::newRow("trailing space") << "admin " << false;
    }
    void onlyTheExactAdminRoleFetchesUsers() {
        QFETCH(QString, role);
        QFETCH(bool, fetchesUsers);
        storeSignedInSession(*ctx->tokens, "tok-A", role);
        scriptRefresh(ctx->service);
        AppState& state = ctx->make();
        QVERIFY(run(state.loadAll()));
        // The sixth request is the users list; the other five go out for each role.
        QCOMPARE(ctx->service.requestCount(), fetchesUsers ? 6 : 5);
        QCOMPARE(state.adminUsers().size(), fetchesUsers ? 2 : 0);
    }

    // The users list is the one optional part of a refresh: when it is refused, loadAll() still
    // succeeds and reports no error. The two users loaded earlier are emptied rather than kept,
    // unlike the other lists after a failure.
    void failedUsersListIsDropped() {
        AppState& state = ctx->makeSignedIn();
        QCOMPARE(state.adminUsers().size(), 2);
        ctx->service.setAnswer("GET", path("users"), TestService::json(403, errorJson("no")));
        state.setErrorMessage(QStringLiteral("earlier failure"));
        QVERIFY(run(state.loadAll()));
        QVERIFY(state.adminUsers().isEmpty());
        QVERIFY(!state.errorMessage());
    }

    void failureStopsTheRefresh_data() {
        QTest::addColumn<QByteArray>("failing");
        // The position of the failing request in the fetch order, and so also the number of
        // requests sent, since nothing follows the failure.
        QTest::addColumn<int>("requests");
        QTest::newRow("dashboard") << QByteArray("dashboard") << 1;
        QTest::newRow("packages") << QByteArray("packages") << 2;
        QTest::newRow("keys") << QByteArray("keys") << 3;
        QTest::newRow("devices") << QByteArray("devices") << 4;
        QTest::newRow("me") << QByteArray("me") << 5;
    }
    void failureStopsTheRefresh() {
        QFETCH(QByteArray, failing);
        QFETCH(int, requests);
        storeSignedInSession(*ctx->tokens, "tok-A");
        scriptRefresh(ctx->service);
        ctx->service.setAnswer("GET", adminBase + failing,
                               TestService::json(500, errorJson("broken " + failing)));
        AppState& state = ctx->make();
        // Lets a save that is still running finish, so that the count below cannot grow for a
        // reason other than the refresh.
        run(state.waitUntilSessionSaved());
        const int savesBefore = ctx->tokens->writeLog.size();
        QVERIFY(!run(state.loadAll()));
        QCOMPARE(ctx->service.requestCount(), requests);
        QCOMPARE(state.errorMessage(), QString::fromUtf8("broken " + failing));
        QVERIFY(!state.isLoading());
        // What arrived before the failure is shown; the rest keeps its earlier value.
        QCOMPARE(state.dashboard().packageCount, requests > 1 ? 2 : 0);
        // Each bound is the position of the list's own request. With keys failing, requests is 3:
        // packages has its 2 entries because 3 > 2, and keys stays empty because 3 > 3 is false.
        QCOMPARE(state.packages().size(), requests > 2 ? 2 : 0);
        QCOMPARE(state.keys().size(), requests > 3 ? 1 : 0);
        QCOMPARE(state.devices().size(), requests > 4 ? 1 : 0);
        QVERIFY(state.users().isEmpty() && state.adminUsers().isEmpty());
        // A failed refresh writes nothing to the token store.
        QCOMPARE(ctx->tokens->writeLog.size(), savesBefore);
    }

    // A list counts as here once its answer came, also when it is empty; until then it is
    // loading while the refresh runs. Signing out sends every list back.
    void listsArriveWithTheirAnswers() {
        storeSignedInSession(*ctx->tokens, "tok-A");
        scriptRefresh(ctx->service);
        // An empty list, to show that arrival depends on the answer and not on having records.
        ctx->service.setAnswer("GET", path("devices"), TestService::json(200, "[]"));
        TestService::Answer held = TestService::json(200, keysJson);
        // The service keeps this answer back until release(), which freezes the refresh while it
        // waits for the keys.
        held.hold = true;
        ctx->service.setAnswer("GET", path("keys"), held);
        AppState& state = ctx->make();
        QCOMPARE(arrivals(state),
                 QStringLiteral("packages=missing keys=missing devices=missing users=missing"));
        QSignalSpy changes(&state, &AppState::listArrivalChanged);
        // The coroutine starts running at once. The task is kept so that it can be waited for
        // after the release.
        auto refresh = state.loadAll();
        // The three are dashboard, packages and keys. Devices and users count as loading too,
        // although their requests have not gone out yet.
        QTRY_COMPARE(ctx->service.requestCount(), 3);
        QCOMPARE(arrivals(state),
                 QStringLiteral("packages=arrived keys=loading devices=loading users=loading"));
        QVERIFY(changes.count() >= 2);
        ctx->service.release();
        QVERIFY(wait(refresh));
        QVERIFY(state.devices().isEmpty());
        QCOMPARE(arrivals(state),
                 QStringLiteral("packages=arrived keys=arrived devices=arrived users=arrived"));
        // A reload of the same lists keeps them here.
        ctx->service.setAnswer("GET", path("keys"), TestService::json(200, keysJson));
        QVERIFY(run(state.loadAll()));
        QCOMPARE(arrivals(state),
                 QStringLiteral("packages=arrived keys=arrived devices=arrived users=arrived"));
        // Forgets the signals of the two refreshes, so that the count below belongs to the
        // sign-out.
        changes.clear();
        state.logout();
        QCOMPARE(arrivals(state),
                 QStringLiteral("packages=missing keys=missing devices=missing users=missing"));
        QVERIFY(changes.count() >= 1);
    }

    // A list whose fetch failed, or that the refresh never reached, is missing, not empty.
    void failedListsAreMissing_data() {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<QString>("expected");
        // One failure marks three lists here: keys failed itself, and the refresh stopped before
        // it reached devices and users.
        QTest::newRow("keys") << QByteArray("keys")
                              << "packages=arrived keys=missing devices=missing users=missing";
        QTest::newRow("devices") << QByteArray("devices")
                                 << "packages=arrived keys=arrived devices=missing users=missing";
        // Users come last, so their failure leaves the three lists before them as arrived.
        QTest::newRow("users") << QByteArray("users")
                               << "packages=arrived keys=arrived devices=arrived users=missing";
    }
    void failedListsAreMissing() {
        QFETCH(QByteArray, failing);
        QFETCH(QString, expected);
        storeSignedInSession(*ctx->tokens, "tok-A");
        scriptRefresh(ctx->service);
        ctx->service.setAnswer("GET", adminBase + failing,
                               TestService::json(500, errorJson("broken " + failing)));
        AppState& state = ctx->make();
        // The result is not checked, because a failed users list need not fail the refresh as keys
        // and devices do.
        run(state.loadAll());
        QVERIFY(!state.isLoading());
        QCOMPARE(arrivals(state), expected);
    }

    void successfulRefreshSavesTheSession() {
        AppState& state = ctx->makeSignedIn();
        // A save still running could write the record again after it is removed below.
        run(state.waitUntilSessionSaved());
        // With the record gone, the one read back at the end must have been written by the
        // refresh.
        QSettings().remove(SessionPersistence::recordKey);
        QVERIFY(run(state.loadAll()));
        run(state.waitUntilSessionSaved());
        // The third field, the token, is empty in the settings record although the session is
        // signed in; it goes to the token store instead.
        QCOMPARE(SessionPersistence::decodeRecord(
                     QSettings().value(SessionPersistence::recordKey).toByteArray()),
                 (SessionState{"an", "", "", "admin"}));
    }

    // What answers a refresh of one session never lands in the next one.
    void resultsForAnEndedSessionAreDropped() {
        storeSignedInSession(*ctx->tokens, "tok-A");
        scriptRefresh(ctx->service);
        TestService::Answer held = TestService::json(200, dashboardJson);
        held.hold = true;
        ctx->service.setAnswer("GET", path("dashboard"), held);
        AppState& state = ctx->make();
        auto refresh = state.loadAll();
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        // Signs out while the dashboard answer is still held, so the answer arrives for a session
        // that no longer exists.
        state.logout();
        ctx->service.release();
        QVERIFY(!wait(refresh));
        QCOMPARE(state.dashboard().packageCount, 0);
        // Still the one request: the refresh notices the ended session and stops instead of going
        // on to the packages. This counts as neither a success nor an error to show.
        QCOMPARE(ctx->service.requestCount(), 1);
        QVERIFY(!state.errorMessage());
        QVERIFY(!state.isLoading());
    }

    void uploadedPictureLastsWhileTheURLStays() {
        AppState& state = ctx->makeSignedIn();
        QVERIFY(!state.currentAvatarData());
        ctx->service.setAnswer("POST", path("me/avatar"),
                               TestService::json(200, meJson("/avatars/7-new.png")));
        // The upload is followed by a refresh, so "me" has to report the same address as the
        // upload answer, or the bytes would be dropped straight away.
        ctx->service.setAnswer("GET", path("me"),
                               TestService::json(200, meJson("/avatars/7-new.png")));
        run(state.updateCurrentAvatar(
            AvatarForm::build("picture-bytes", QStringLiteral("me.png"))));
        QCOMPARE(state.currentAvatarData(), QByteArray("picture-bytes"));
        QCOMPARE(state.users().first().avatar_url, QStringLiteral("/avatars/7-new.png"));

        QVERIFY(run(state.loadAll()));
        QCOMPARE(state.currentAvatarData(), QByteArray("picture-bytes"));

        // A different address means the picture was replaced elsewhere, so the bytes uploaded here
        // no longer match it.
        ctx->service.setAnswer("GET", path("me"),
                               TestService::json(200, meJson("/avatars/7-other.png")));
        QVERIFY(run(state.loadAll()));
        QVERIFY(!state.currentAvatarData());
        QCOMPARE(state.users().size(), 1);
    }

    void uploadWhoseRefreshReportsAnotherPictureDropsTheBytes() {
        AppState& state = ctx->makeSignedIn();
        ctx->service.setAnswer("POST", path("me/avatar"),
                               TestService::json(200, meJson("/avatars/7-new.png")));
        // The refresh still reports the old picture.
        QSignalSpy avatar(&state, &AppState::currentAvatarDataChanged);
        run(state.updateCurrentAvatar(
            AvatarForm::build("picture-bytes", QStringLiteral("me.png"))));
        // One change when the upload sets the bytes and one when the refresh drops them. The
        // upload itself still counts as a success.
        QCOMPARE(avatar.count(), 2);
        QVERIFY(!state.currentAvatarData());
        QCOMPARE(state.successMessage(), text("Đã cập nhật avatar."));
    }

    // A list is published again exactly when its records changed: an answer with the same
    // bytes, or with other bytes for the same records, tells no view; one changed record does,
    // for its own list only.
    void listsArePublishedWhenTheirRecordsChange_data() {
        QTest::addColumn<QByteArray>("resource");
        QTest::addColumn<QByteArray>("secondAnswer");
        QTest::addColumn<QStringList>("published");
        QTest::newRow("same answers") << QByteArray("devices") << devicesJson << QStringList{};
        // White space around the JSON changes the bytes but not the records, so comparing raw
        // answers alone would not pass this row.
        QTest::newRow("same devices, other bytes")
            << QByteArray("devices") << QByteArray(" " + devicesJson + "\n") << QStringList{};
        QTest::newRow("a device locked")
            << QByteArray("devices") << QByteArray(devicesJson).replace("true", "false")
            << QStringList{"devices"};
        QTest::newRow("a key renamed")
            << QByteArray("keys") << QByteArray(keysJson).replace("K-10", "K-11")
            << QStringList{"keys"};
        // Adds a third package before the closing bracket. replace() acts on each "]", so this
        // relies on packagesJson containing just one.
        QTest::newRow("a package more")
            << QByteArray("packages")
            << QByteArray(packagesJson).replace("]", R"(,{"id":3,"name":"Gamma"}])")
            << QStringList{"packages"};
        QTest::newRow("a user less")
            << QByteArray("users") << QByteArray(R"([{"id":7}])") << QStringList{"adminUsers"};
    }
    void listsArePublishedWhenTheirRecordsChange() {
        QFETCH(QByteArray, resource);
        QFETCH(QByteArray, secondAnswer);
        QFETCH(QStringList, published);
        AppState& state = ctx->makeSignedIn();
        const QList<DeviceRecord> devicesBefore = state.devices();
        QStringList signals_;
        // Takes any signal type, since the list signals are separate member functions. The name is
        // captured by value because it is a parameter that ends with the call, while the log is
        // shared by all four connections.
        const auto watch = [&](auto signal, const char* name) {
            QObject::connect(&state, signal, &state,
                             [&signals_, name] { signals_.append(QString::fromLatin1(name)); });
        };
        watch(&AppState::packagesChanged, "packages");
        watch(&AppState::keysChanged, "keys");
        watch(&AppState::devicesChanged, "devices");
        watch(&AppState::adminUsersChanged, "adminUsers");

        ctx->service.setAnswer("GET", path(resource.constData()),
                               TestService::json(200, secondAnswer));
        QVERIFY(run(state.loadAll()));
        // Comparing the whole log also catches a list published twice, or one published for a
        // change in another list.
        QCOMPARE(signals_, published);
        if (published.isEmpty())
            QCOMPARE(state.devices(), devicesBefore);
        if (resource == "devices" && !published.isEmpty())
            QCOMPARE(state.devices().first().isLocked, false);
        if (resource == "keys")
            QCOMPARE(state.keys().first().code, QStringLiteral("K-11"));
        if (resource == "packages")
            QCOMPARE(state.packages().size(), 3);
        if (resource == "users")
            QCOMPARE(state.adminUsers().size(), 1);

        // The same answer once more changes nothing; the first answer again is a change back.
        signals_.clear();
        QVERIFY(run(state.loadAll()));
        QCOMPARE(signals_, QStringList{});
        // Puts back the first answers for all lists, so the list changed by the row changes once
        // more and the others stay silent.
        scriptRefresh(ctx->service);
        QVERIFY(run(state.loadAll()));
        QCOMPARE(signals_, published);
    }

    // An unreadable list answer fails the refresh even when the list shown came from a
    // readable one, and a later readable answer is published.
    void unreadableListAfterAReadableOne() {
        AppState& state = ctx->makeSignedIn();
        // The id is a string where a number is expected, which makes the list unreadable although
        // it is valid JSON.
        ctx->service.setAnswer("GET", path("keys"), TestService::json(200, "[{\"id\":\"x\"}]"));
        QVERIFY(!run(state.loadAll()));
        QCOMPARE(state.errorMessage(), text("Server trả về dữ liệu không hợp lệ."));
        // The key loaded before stays on show; the unreadable answer does not empty the list.
        QCOMPARE(state.keys().size(), 1);
        QSignalSpy keys(&state, &AppState::keysChanged);
        scriptRefresh(ctx->service);
        QVERIFY(run(state.loadAll()));
        // The readable answer holds the same key that was kept through the failure, so there is
        // nothing new to announce. The error is cleared all the same.
        QCOMPARE(keys.count(), 0);
        QVERIFY(!state.errorMessage());
    }

    // The next request goes out while a list is read. When the list read turns out unreadable,
    // its failure is the one reported, whatever the next answer, and nothing after it is
    // published or fetched.
    void unreadableListStopsTheRefreshWhateverComesNext_data() {
        QTest::addColumn<int>("nextStatus");
        QTest::addColumn<QByteArray>("nextBody");
        // A good devices answer that differs from the one shown, U-9 instead of U-5, so publishing
        // it by mistake would be noticed.
        QTest::newRow("next answered") << 200 << QByteArray(R"([{"id":9,"uuid":"U-9"}])");
        QTest::newRow("next failed") << 500 << errorJson("broken devices");
    }
    void unreadableListStopsTheRefreshWhateverComesNext() {
        QFETCH(int, nextStatus);
        QFETCH(QByteArray, nextBody);
        AppState& state = ctx->makeSignedIn();
        ctx->service.setAnswer("GET", path("keys"), TestService::json(200, "[{\"id\":\"x\"}]"));
        ctx->service.setAnswer("GET", path("devices"), TestService::json(nextStatus, nextBody));
        QSignalSpy devices(&state, &AppState::devicesChanged);
        QVERIFY(!run(state.loadAll()));
        // In the "next failed" row this also shows that the text "broken devices" does not replace
        // the earlier failure.
        QCOMPARE(state.errorMessage(), text("Server trả về dữ liệu không hợp lệ."));
        QCOMPARE(devices.count(), 0);
        QCOMPARE(state.devices().first().uuid, QStringLiteral("U-5"));
        // The devices request may already be out when the keys turn out unreadable, but the one
        // after it must not follow.
        QVERIFY(!requestedPaths(ctx->service).contains(QStringLiteral("GET /api/admin/me")));
        QVERIFY(!state.isLoading());
    }

    // After a sign-out the lists are empty, and the next sign-in publishes them again although
    // the service answers the same bytes as before.
    void signInAfterSignOutPublishesTheListsAgain() {
        AppState& state = ctx->makeSignedIn();
        state.logout();
        QVERIFY(state.devices().isEmpty());
        ctx->service.setAnswer("POST", path("login.php"),
                               TestService::json(200, signedInJson("tok-B")));
        state.setUsername(QStringLiteral("an"));
        state.setPassword(QStringLiteral("pw"));
        // Created after the sign-out, so that the emptying of the list is not counted.
        QSignalSpy devices(&state, &AppState::devicesChanged);
        // Signing in also loads the lists, so no separate loadAll() is needed here.
        run(state.authenticate());
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-B"));
        // The list is compared with the empty one left by the sign-out. If the answer were only
        // matched against the last bytes received, it would pass as unchanged and the list would
        // stay empty.
        QCOMPARE(devices.count(), 1);
        QCOMPARE(state.devices().size(), 1);
        QCOMPARE(state.keys().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAppStateRefresh)
#include "tst_AppStateRefresh.moc"
