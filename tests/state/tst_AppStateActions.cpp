/*
 * Runs the store's write actions through the real client against the loopback service, then checks
 * the requests sent, the messages set and the lists held afterwards. An enum value names each
 * action, and a helper turns it into a call on the store's sample records, so one table of rows
 * can feed several tests. A test first signs in and completes a refresh, then scripts the action
 * answers, and replaces single answers to provoke a failure. The request log is cleared between
 * these steps, so the checks count only what the action and its own refresh sent. Further tests
 * cover the local checks made before sending and answers that arrive after sign-out.
 */
#include "AvatarForm.h"
#include "StoreFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

using namespace StoreFixture;

namespace {

// Names one store action per test row. A new value needs a case in perform(), a row in
// everyAction_data() and an answer in scriptActions().
enum class Action {
    createPackage,
    updatePackage,
    deletePackage,
    createKey,
    updateKey,
    lockKey,
    unlockKey,
    resetDevice,
    deleteKey,
    lockDevice,
    unlockDevice,
    deleteDevice,
    createUser,
    updateUser,
    deleteUser,
    updateCurrentAccount,
    changeCurrentPassword,
    updateCurrentAvatar,
};

// The ids 3 and 11 do not occur in the sample lists, whereas the user below repeats id 8 from
// them. The same bodies answer both create and update requests.
const QByteArray packageJson = R"({"id":3,"name":"Gamma"})";
const QByteArray keyJson =
    R"({"id":11,"code":"K-11","packageID":1,"packageName":"Alpha","type":"dynamic",)"
    R"("maxDevices":1,"activeDevices":0,"isLocked":false})";
const QByteArray userJson = R"({"id":8,"username":"binh"})";

// Gives the one request meant to time out a short transfer time-out; every other request keeps
// the client's, however long a busy machine takes to carry it.
class OneRequestTimesOut final : public QNetworkAccessManager {
public:
    // Takes the verb and path of the request to cut short. Redirects are handed back to the caller
    // rather than followed.
    OneRequestTimesOut(QByteArray method, QByteArray path, QObject* parent)
        : QNetworkAccessManager(parent)
        , m_method(std::move(method))
        , m_path(std::move(path)) {
        setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }

protected:
    // The request arrives const, so the time-out is set on a copy. Verb and path must both match:
    // with PATCH and /api/admin/me, the refresh's GET of the same path keeps its normal time-out.
    // The path is compared without any query.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& original,
                                 QIODevice* body) override {
        QNetworkRequest request = original;
        // 400 is in milliseconds and bounds the time without any transferred bytes, so a held
        // answer ends the request after roughly that long.
        if (verb(operation, request) == m_method && request.url().path().toUtf8() == m_path)
            request.setTransferTimeout(400);
        return QNetworkAccessManager::createRequest(operation, request, body);
    }

private:
    // PATCH has no operation value of its own in Qt. It is sent as a custom request with the verb
    // in an attribute, which the default branch reads.
    static QByteArray verb(Operation operation, const QNetworkRequest& request) {
        switch (operation) {
        case GetOperation:
            return "GET";
        case PostOperation:
            return "POST";
        case PutOperation:
            return "PUT";
        case DeleteOperation:
            return "DELETE";
        case HeadOperation:
            return "HEAD";
        default:
            return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        }
    }

    QByteArray m_method;
    QByteArray m_path;
};

// Starts the action and hands back the store's task for the caller to wait on. The key, device and
// user lists must be loaded first, because first() and last() are not allowed on an empty list.
QCoro::Task<bool> perform(AppState& state, Action action) {
    // Key and device are copies, so changing isLocked below leaves the store's own lists as they
    // were.
    LicenseKey key = state.keys().first();
    DeviceRecord device = state.devices().first(); // locked in the sample data
    // The last sample user has id 8, which the expected users/8 paths rely on. The first one, id
    // 7, is the signed-in account itself.
    const AdminUser other = state.adminUsers().last();
    switch (action) {
    case Action::createPackage:
        return state.createPackage(PackageFormData{"Gamma", "", false, false});
    case Action::updatePackage:
        return state.updatePackage(state.packages().first(),
                                   PackageUpdate{.name = QStringLiteral("Alpha 2"),
                                                 .maintenanceEnabled = true,
                                                 .addDays = 30});
    case Action::deletePackage:
        return state.deletePackage(state.packages().first());
    case Action::createKey: {
        KeyFormData form{1, LicenseKey::KeyType::Dynamic, 2, QDateTime(), 30};
        return state.createKey(form);
    }
    case Action::updateKey:
        // The time is given in UTC, so the text sent does not depend on the machine's time zone.
        return state.updateKey(key, QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9), Qt::UTC));
    case Action::lockKey:
        // The toggle picks its request from the record it is given: an unlocked key must lead to
        // keys/10/lock, a locked one to keys/10/unlock.
        key.isLocked = false;
        return state.toggleKeyLock(key);
    case Action::unlockKey:
        key.isLocked = true;
        return state.toggleKeyLock(key);
    case Action::resetDevice:
        return state.resetDevice(key);
    case Action::deleteKey:
        return state.deleteKey(key);
    case Action::lockDevice:
        // Marks the copy unlocked so that the toggle asks for a lock. The unlock case below passes
        // the sample device unchanged.
        device.isLocked = false;
        return state.toggleDeviceLock(device);
    case Action::unlockDevice:
        return state.toggleDeviceLock(device);
    case Action::deleteDevice:
        return state.deleteDevice(device);
    case Action::createUser:
        // Username and password are empty, yet the request is expected to go out: the store leaves
        // these fields unchecked.
        return state.createUser(
            {.username = "", .password = "", .role = "user", .maxPackages = 2, .maxKeys = 3});
    case Action::updateUser:
        return state.updateUser(other, {.role = "user", .maxPackages = 0, .maxKeys = -1});
    case Action::deleteUser:
        return state.deleteUser(other);
    case Action::updateCurrentAccount:
        return state.updateCurrentAccount("an@new.example", "An Nguyen");
    case Action::changeCurrentPassword:
        // The retyped password differs from the new one and the action must still send its request
        // and succeed, so the comparison is not made in the store.
        return state.changeCurrentPassword(
            {.currentPassword = "old", .newPassword = "new", .retypePassword = "new-typo"});
    case Action::updateCurrentAvatar:
        return state.updateCurrentAvatar(AvatarForm::build("png-bytes", QStringLiteral("me.png")));
    }
    // Every enumerator returns above. A new one without a case would arrive here, which is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

// Lets the enum be used as a test data column. The macro has to stand outside any namespace and
// after the enum.
Q_DECLARE_METATYPE(Action)

class TestAppStateActions : public StoreTest {
    Q_OBJECT

    // Answers every action's request with a success.
    void scriptActions() {
        // Answers are looked up by method and path. A test that needs a different outcome sets the
        // same pair again after this has run, so the order of the two calls matters.
        TestService& service = ctx->service;
        service.setAnswer("POST", path("packages"), TestService::json(200, packageJson));
        service.setAnswer("PATCH", path("packages/1"), TestService::json(200, packageJson));
        // A 204 without a body has to count as success just like the 200 answers.
        service.setAnswer("DELETE", path("packages/1"), TestService::json(204, ""));
        service.setAnswer("POST", path("keys"), TestService::json(200, keyJson));
        service.setAnswer("PATCH", path("keys/10"), TestService::json(200, keyJson));
        for (const char* p : {"keys/10/lock", "keys/10/unlock", "keys/10/reset-device",
                              "devices/U-5/lock", "devices/U-5/unlock"})
            service.setAnswer("POST", path(p), TestService::json(200, ""));
        service.setAnswer("DELETE", path("keys/10"), TestService::json(200, ""));
        // Deleting addresses the device by its id, 5, while lock and unlock above use its uuid,
        // U-5.
        service.setAnswer("DELETE", path("devices/5"), TestService::json(200, ""));
        service.setAnswer("POST", path("users"), TestService::json(201, userJson));
        service.setAnswer("PATCH", path("users/8"), TestService::json(200, userJson));
        service.setAnswer("DELETE", path("users/8"), TestService::json(200, ""));
        service.setAnswer("PATCH", path("me"), TestService::json(200, meJson()));
        // The body is not JSON, and the password change must succeed all the same, so its answer
        // must not be parsed as an account.
        service.setAnswer("POST", path("me"), TestService::json(200, "not json"));
        service.setAnswer("POST", path("me/avatar"), TestService::json(200, meJson()));
    }

    // Gives a signed-in store with its lists loaded and an empty request log. The argument sets
    // the account record the first refresh reads, which is how the quota tests choose their
    // limits.
    AppState& ready(const QByteArray& me = meJson()) {
        AppState& state = ctx->makeSignedIn("admin", me);
        scriptActions();
        return state;
    }

private Q_SLOTS:
    // Shared by several tests, which fetch only the columns they need. The request column is the
    // method, one space and the path, and some tests split it at that space. QTest runs data
    // functions before init(), so ctx cannot be used here.
    void everyAction_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("success");
        QTest::addColumn<bool>("refreshes");
        // An action is taken to refresh unless its row says otherwise; the password change is the
        // only row that does.
        const auto row = [](const char* name, Action action, const char* request,
                            const char* success, bool refreshes = true) {
            QTest::newRow(name) << action << QString::fromUtf8(request) << text(success)
                                << refreshes;
        };
        row("create package", Action::createPackage, "POST /api/admin/packages", "Đã tạo package.");
        row("update package", Action::updatePackage, "PATCH /api/admin/packages/1",
            "Đã cập nhật package.");
        row("delete package", Action::deletePackage, "DELETE /api/admin/packages/1",
            "Đã xóa package.");
        row("create key", Action::createKey, "POST /api/admin/keys", "Đã tạo key.");
        row("update key", Action::updateKey, "PATCH /api/admin/keys/10", "Đã đổi thời gian key.");
        row("lock key", Action::lockKey, "POST /api/admin/keys/10/lock", "Đã khóa key.");
        row("unlock key", Action::unlockKey, "POST /api/admin/keys/10/unlock", "Đã mở khóa key.");
        row("reset device", Action::resetDevice, "POST /api/admin/keys/10/reset-device",
            "Đã reset device cho key.");
        row("delete key", Action::deleteKey, "DELETE /api/admin/keys/10", "Đã xóa key.");
        row("lock device", Action::lockDevice, "POST /api/admin/devices/U-5/lock",
            "Đã khóa device.");
        row("unlock device", Action::unlockDevice, "POST /api/admin/devices/U-5/unlock",
            "Đã mở khóa device.");
        row("delete device", Action::deleteDevice, "DELETE /api/admin/devices/5", "Đã xóa device.");
        row("create user", Action::createUser, "POST /api/admin/users", "Đã tạo user.");
        row("update user", Action::updateUser, "PATCH /api/admin/users/8", "Đã cập nhật user.");
        row("delete user", Action::deleteUser, "DELETE /api/admin/users/8", "Đã xóa user.");
        row("update account", Action::updateCurrentAccount, "PATCH /api/admin/me",
            "Đã lưu thông tin tài khoản.");
        row("change password", Action::changeCurrentPassword, "POST /api/admin/me",
            "Đã đổi mật khẩu.", false);
        row("upload avatar", Action::updateCurrentAvatar, "POST /api/admin/me/avatar",
            "Đã cập nhật avatar.");
    }
    void everyAction() {
        QFETCH(Action, action);
        QFETCH(QString, request);
        QFETCH(QString, success);
        QFETCH(bool, refreshes);
        AppState& state = ready();
        // Sets an old error so that the check below proves a successful action removes it.
        state.setErrorMessage(QStringLiteral("earlier failure"));
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        QVERIFY(run(perform(state, action)));
        const QStringList paths = requestedPaths(ctx->service);
        // The action's request must come first, ahead of the refresh it causes.
        QCOMPARE(paths.first(), request);
        // Seven is the action plus the six GETs of a full refresh: dashboard, packages, keys,
        // devices, me and users.
        QCOMPARE(paths.size(), refreshes ? 7 : 1);
        QCOMPARE(state.successMessage(), success);
        QVERIFY(!state.errorMessage());
        // The refresh switches loading on and then off, giving two signals. Without a refresh the
        // flag must not change.
        QCOMPARE(loading.count(), refreshes ? 2 : 0);
    }

    // The refresh clears the error itself; without one the order is visible.
    void confirmationComesBeforeTheErrorGoes() {
        AppState& state = ready();
        // An error has to be present beforehand, otherwise clearing it would change nothing and
        // the second entry would be missing.
        state.setErrorMessage(QStringLiteral("earlier failure"));
        QStringList order;
        connect(&state, &AppState::successMessageChanged, this, [&] { order.append("success"); });
        connect(&state, &AppState::errorMessageChanged, this, [&] { order.append("error"); });
        // The confirmation has to be set first and the old error cleared second, so the list holds
        // them in that order.
        run(perform(state, Action::changeCurrentPassword));
        QCOMPARE(order, (QStringList{"success", "error"}));
    }

    void failedRequestIsReportedWithoutRefresh_data() { everyAction_data(); }
    void failedRequestIsReportedWithoutRefresh() {
        QFETCH(Action, action);
        QFETCH(QString, request);
        AppState& state = ready();
        const QStringList parts = request.split(' ');
        // Replaces the success answer that ready() scripted for this very request.
        ctx->service.setAnswer(parts[0].toUtf8(), parts[1].toUtf8(),
                               TestService::json(422, errorJson("refused")));
        state.setSuccessMessage(QStringLiteral("kept"));
        QVERIFY(!run(perform(state, action)));
        // One request means that a refused action does not reload the lists.
        QCOMPARE(ctx->service.requestCount(), 1);
        QCOMPARE(state.errorMessage(), QStringLiteral("refused"));
        // A refusal sets the error but leaves an earlier confirmation in place, unlike an expired
        // session, which clears it.
        QCOMPARE(state.successMessage(), QStringLiteral("kept"));
    }

    // The service closes the kept-alive connection just as the action's request goes out on
    // it, so the request never reaches the service. The action is not sent again, the lists
    // are reloaded to show the service's state, and the message says the change may not have
    // been made.
    void writeOnAClosedKeptAliveConnectionIsReported_data() { everyAction_data(); }
    void writeOnAClosedKeptAliveConnectionIsReported() {
        QFETCH(Action, action);
        QFETCH(QString, request);
        QFETCH(bool, refreshes);
        AppState& state = ready();
        // A refresh that leaves its connection open and idle.
        scriptRefresh(ctx->service, meJson(), true);
        // This second refresh leaves an idle connection behind. The action must follow it directly
        // so that its request goes out on a reused connection.
        QVERIFY(run(state.loadAll()));
        ctx->service.clearRequests();
        const QStringList parts = request.split(' ');
        TestService::Answer answer = TestService::json(200, "{}");
        // The drop applies only on a reused connection, so a resend over a new connection would be
        // answered and would show up in the request log.
        answer.dropOnReusedConnection = true;
        ctx->service.setAnswer(parts[0].toUtf8(), parts[1].toUtf8(), answer);

        QVERIFY(!run(perform(state, action)));
        // Exactly one drop together with no logged copy of the request shows that it was sent once
        // and not repeated.
        QCOMPARE(ctx->service.droppedCount(), 1);
        const QStringList paths = requestedPaths(ctx->service);
        QVERIFY(!paths.contains(request));
        // Six are the refresh's GETs alone, as the dropped request is not logged. The password
        // change has no refresh, so nothing is logged.
        QCOMPARE(paths.size(), refreshes ? 6 : 0);
        const char* message = "Kết nối tới máy chủ bị ngắt khi đang gửi yêu cầu nên thay đổi có "
                              "thể chưa được thực hiện. Hãy kiểm tra lại trước khi thử lại.";
        QCOMPARE(state.errorMessage(), text(message));
        // Asks for the English text explicitly, since the test itself runs in Vietnamese.
        QCOMPARE(AppLocalizer::localized(message, AppLanguage::en),
                 QStringLiteral("The connection to the server was lost while the request was "
                                "being sent, so the change may not have been made. Check before "
                                "you try again."));
        QVERIFY(!state.successMessage());
        QVERIFY(!state.isLoading());
        QCOMPARE(state.packages().size(), 2);
        // A lost connection must not end the session, so the token is still there.
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-A"));
    }

    // The service received the action's request but its answer does not come within the
    // time-out, so the change may have been made: reported like the closed connection above,
    // with the lists reloaded as the service has them now.
    void writeThatTimesOutIsReported_data() {
        // Five actions cover POST, PATCH and DELETE, with and without a refresh. Each row has to
        // wait out the short time-out.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("create package")
            << Action::createPackage << "POST /api/admin/packages" << true;
        QTest::newRow("update key") << Action::updateKey << "PATCH /api/admin/keys/10" << true;
        QTest::newRow("delete device")
            << Action::deleteDevice << "DELETE /api/admin/devices/5" << true;
        QTest::newRow("update account")
            << Action::updateCurrentAccount << "PATCH /api/admin/me" << true;
        QTest::newRow("change password")
            << Action::changeCurrentPassword << "POST /api/admin/me" << false;
    }
    // Repeats the sign-in steps by hand instead of calling ready(), because the client has to be
    // built with the network manager that shortens one request.
    void writeThatTimesOutIsReported() {
        QFETCH(Action, action);
        QFETCH(QString, request);
        QFETCH(bool, refreshes);
        const QStringList parts = request.split(' ');
        storeSignedInSession(*ctx->tokens, "tok-A");
        scriptRefresh(ctx->service);
        // Owned by the service, which outlives the store.
        auto* network = new OneRequestTimesOut(parts[0].toUtf8(), parts[1].toUtf8(), &ctx->service);
        ctx->state =
            std::make_unique<AppState>(APIClient(ctx->service.url("/api/admin"),
                                                 ctx->service.url("/api/app/index.php"), network),
                                       ctx->tokens);
        AppState& state = *ctx->state;
        // The first refresh runs before the answer is held. Its GETs never match the shortened
        // request, since each row names a write.
        QVERIFY(run(state.loadAll()));
        scriptActions();
        ctx->service.clearRequests();
        TestService::Answer held = TestService::json(200, "{}");
        // A held answer is kept back until release(), so the service logs the request while the
        // client gets nothing.
        held.hold = true;
        ctx->service.setAnswer(parts[0].toUtf8(), parts[1].toUtf8(), held);
        // The service has carried the change out: its lists now say so.
        const QByteArray moved =
            R"([{"id":1,"name":"Alpha"},{"id":2,"name":"Beta"},{"id":3,"name":"Gamma"}])";
        // The third package serves as a marker: the store can only hold it if it reloaded after
        // the time-out.
        ctx->service.setAnswer("GET", path("packages"), TestService::json(200, moved));
        // Taken as a baseline, so that the check below counts only the connection given up by this
        // action.
        const int abandoned = ctx->service.abandonedCount();

        QVERIFY(!run(perform(state, action)));
        // The service notices the closed connection on a later turn of the event loop, so the
        // count is polled.
        QTRY_COMPARE(ctx->service.abandonedCount(), abandoned + 1);
        const QStringList paths = requestedPaths(ctx->service);
        QCOMPARE(paths.first(), request);
        QCOMPARE(paths.count(request), 1);
        // Here the service did receive the action, so it is logged with the six GETs, making seven
        // instead of the six of a dropped request.
        QCOMPARE(paths.size(), refreshes ? 7 : 1);
        QCOMPARE(state.errorMessage(),
                 text("Kết nối tới máy chủ bị ngắt khi đang gửi yêu cầu nên thay đổi có thể chưa "
                      "được thực hiện. Hãy kiểm tra lại trước khi thử lại."));
        QVERIFY(!state.successMessage());
        QVERIFY(!state.isLoading());
        // Three packages after a reload. The password change does not reload and keeps the two
        // from the first refresh.
        QCOMPARE(state.packages().size(), refreshes ? 3 : 2);
        QCOMPARE(state.session().bearerToken, QStringLiteral("tok-A"));
        // Lets go of the answer still held, so the service keeps nothing pending when the test
        // ends.
        ctx->service.release();
    }

    void expiredSessionSignsOutWithoutRefresh() {
        AppState& state = ready();
        ctx->service.setAnswer("DELETE", path("keys/10"), TestService::json(401, errorJson("x")));
        state.setSuccessMessage(QStringLiteral("earlier"));
        run(state.deleteKey(state.keys().first()));
        // A 401 ends the session, and no refresh may follow, as there is no token left to send.
        QCOMPARE(ctx->service.requestCount(), 1);
        QVERIFY(state.session().bearerToken.isEmpty());
        QVERIFY(!state.successMessage());
        QCOMPARE(state.errorMessage(), text("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."));
    }

    void failedRefreshAfterSuccessSetsNoConfirmation() {
        AppState& state = ready();
        // Only the refresh fails; the deletion itself is answered with 204.
        ctx->service.setAnswer("GET", path("devices"), TestService::json(500, errorJson("down")));
        run(state.deletePackage(state.packages().first()));
        QVERIFY(!state.successMessage());
        QCOMPARE(state.errorMessage(), QStringLiteral("down"));
    }

    // The caller learns that the request went through even though the refresh after it failed,
    // so it does not offer to send it again; the messages still report the refresh.
    void requestThroughRefreshFailedStillReportsTheRequest_data() { everyAction_data(); }
    // The return value speaks for the action, the messages for the refresh. With the dashboard
    // answering 500 the action still returns true, the error reads "down" and the earlier
    // confirmation is neither replaced nor cleared.
    void requestThroughRefreshFailedStillReportsTheRequest() {
        QFETCH(Action, action);
        QFETCH(bool, refreshes);
        AppState& state = ready();
        ctx->service.setAnswer("GET", path("dashboard"), TestService::json(500, errorJson("down")));
        state.setSuccessMessage(QStringLiteral("earlier"));
        QVERIFY(run(perform(state, action)));
        // The password change never asks for the dashboard, so the failure cannot reach its
        // messages.
        if (refreshes) {
            QCOMPARE(state.errorMessage(), QStringLiteral("down"));
            QCOMPARE(state.successMessage(), QStringLiteral("earlier"));
        }
    }

    // The rows fix the rules for creating a package: the name is checked before the quota, a limit
    // of zero or below means no limit, and creation is refused once used reaches the limit. With a
    // limit of 5, 4 used goes through while 5 and 6 are refused.
    void packageChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        QTest::addColumn<int>("maxPackages");
        QTest::addColumn<int>("usedPackages");
        QTest::addColumn<QString>("message"); // empty: sent
        const QString empty = text("Tên package không được để trống.");
        const QString full = text("Đã tới giới hạn package rồi.");
        // A name of nothing but spaces, tabs and line breaks counts as empty.
        QTest::newRow("blank name") << " \t\n"
                                    << "an" << 0 << 0 << empty;
        // Both checks would refuse this row; the message about the name has to win.
        QTest::newRow("blank name, full quota") << "  "
                                                << "an" << 5 << 5 << empty;
        QTest::newRow("spaced name") << " Gamma "
                                     << "an" << 0 << 0 << QString();
        QTest::newRow("4 of 5") << "Gamma"
                                << "an" << 5 << 4 << QString();
        QTest::newRow("5 of 5") << "Gamma"
                                << "an" << 5 << 5 << full;
        QTest::newRow("6 of 5") << "Gamma"
                                << "an" << 5 << 6 << full;
        QTest::newRow("limit 0") << "Gamma"
                                 << "an" << 0 << 9 << QString();
        QTest::newRow("limit -1") << "Gamma"
                                  << "an" << -1 << 9 << QString();
        // One username is exempt from the quota. The next row differs from it only in letter case
        // and is refused, so the comparison is case-sensitive.
        QTest::newRow("exempt account") << "Gamma"
                                        << "VeskNoMap" << 5 << 5 << QString();
        QTest::newRow("exemption is exact") << "Gamma"
                                            << "vesknomap" << 5 << 5 << full;
    }
    void packageChecks() {
        QFETCH(QString, name);
        QFETCH(QString, username);
        QFETCH(int, maxPackages);
        QFETCH(int, usedPackages);
        QFETCH(QString, message);
        AppState& state = ready(meJson("", maxPackages, usedPackages));
        // Replaces the name after the refresh, because the account record is always for "an". The
        // exemption therefore has to follow the store's current username, not the record.
        state.setUsername(username);
        // Created after the first refresh, so its loading signals are not counted.
        QSignalSpy loading(&state, &AppState::isLoadingChanged);
        const bool through = run(state.createPackage(PackageFormData{name, "", false, false}));
        QCOMPARE(through, message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(ctx->service.requests().first().method, QByteArray("POST"));
            // The name goes out as typed.
            QCOMPARE(QJsonDocument::fromJson(ctx->service.requests().first().body)
                         .object()
                         .value("name")
                         .toString(),
                     name);
        } else {
            // A local refusal must send nothing and leave the loading flag alone.
            QCOMPARE(ctx->service.requestCount(), 0);
            QCOMPARE(state.errorMessage(), message);
            QCOMPARE(loading.count(), 0);
        }
    }

    void noQuotaBeforeTheAccountIsKnown() {
        storeSignedInSession(*ctx->tokens, "tok-A");
        scriptActions();
        // The store is restored but never refreshed, so it has no account record and no limits to
        // apply. The request must go out rather than be refused.
        AppState& state = ctx->make();
        run(state.createPackage(PackageFormData{"Gamma", "", false, false}));
        // Only the first request is checked; no answers are scripted for the refresh that may
        // follow it.
        QCOMPARE(ctx->service.requests().first().target, QByteArray("/api/admin/packages"));
    }

    // The key limit is 3 in every row. A package must be chosen and be among the loaded ones, 1
    // and 2, before the quota is looked at.
    void keyChecks_data() {
        QTest::addColumn<int>("packageID"); // 0: none chosen
        QTest::addColumn<QString>("username");
        QTest::addColumn<int>("usedKeys");
        QTest::addColumn<QString>("message");
        const QString choose = text("Bạn cần chọn package.");
        const QString full = text("Đã tới giới hạn key rồi.");
        QTest::newRow("no package") << 0 << "an" << 0 << choose;
        QTest::newRow("unknown package") << 99 << "an" << 0 << choose;
        // The exemption lifts the quota only: an unknown package is still refused, and with the
        // message about choosing one.
        QTest::newRow("unknown package, exempt, full") << 99 << "VeskNoMap" << 3 << choose;
        QTest::newRow("2 of 3") << 1 << "an" << 2 << QString();
        QTest::newRow("3 of 3") << 2 << "an" << 3 << full;
        QTest::newRow("exempt, full") << 1 << "VeskNoMap" << 3 << QString();
    }
    void keyChecks() {
        QFETCH(int, packageID);
        QFETCH(QString, username);
        QFETCH(int, usedKeys);
        QFETCH(QString, message);
        // Both package figures are 0, so only the key limit of 3 can refuse.
        AppState& state = ready(meJson("", 0, 0, 3, usedKeys));
        state.setUsername(username);
        KeyFormData form{std::nullopt, LicenseKey::KeyType::Static, 1,
                         QDateTime(QDate(2030, 1, 31), QTime(8, 0), Qt::UTC), 0};
        // Zero leaves the form without a package, which is a different case from the unknown id
        // 99.
        if (packageID)
            form.packageID = packageID;
        const bool through = run(state.createKey(form));
        QCOMPARE(through, message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(ctx->service.requests().first().target, QByteArray("/api/admin/keys"));
        } else {
            QCOMPARE(ctx->service.requestCount(), 0);
            QCOMPARE(state.errorMessage(), message);
        }
    }

    void updateKeySendsOnlyTheExpiry() {
        AppState& state = ready();
        run(perform(state, Action::updateKey));
        const QJsonObject body =
            QJsonDocument::fromJson(ctx->service.requests().first().body).object();
        // Comparing the whole key list makes any additional field in the body fail the test.
        QCOMPARE(body.keys(), QStringList{"expires_at"});
        QCOMPARE(body.value("expires_at").toString(), QStringLiteral("2031-05-06T07:08:09Z"));
    }

    void usersGoOutAsGiven() {
        AppState& state = ready();
        run(perform(state, Action::createUser));
        // The whole body is compared, so the empty strings must be sent as they are and not left
        // out.
        QCOMPARE(QJsonDocument::fromJson(ctx->service.requests().first().body).object(),
                 (QJsonObject{{"username", ""},
                              {"password", ""},
                              {"role", "user"},
                              {"max_packages", 2},
                              {"max_keys", 3}}));
        // The first action's refresh also filled the log. Clearing it makes first() return the
        // next action's request.
        ctx->service.clearRequests();
        run(perform(state, Action::updateUser));
        // Neither 0 nor -1 may be altered or dropped on the way, and the update carries no
        // username or password.
        QCOMPARE(QJsonDocument::fromJson(ctx->service.requests().first().body).object(),
                 (QJsonObject{{"role", "user"}, {"max_packages", 0}, {"max_keys", -1}}));
    }

    void profileStaysWhenItsRefreshFails() {
        AppState& state = ready();
        QJsonObject changed = QJsonDocument::fromJson(meJson()).object();
        changed.insert("email", "an@new.example");
        // Only the PATCH answer has the new address. The refresh's GET of the account still gives
        // the old one, so the new value can only come from the action's own answer.
        ctx->service.setAnswer("PATCH", path("me"),
                               TestService::json(200, QJsonDocument(changed).toJson()));
        ctx->service.setAnswer("GET", path("dashboard"), TestService::json(500, errorJson("down")));
        run(perform(state, Action::updateCurrentAccount));
        // This list holds just the signed-in account, while adminUsers() holds the accounts from
        // the users request.
        QCOMPARE(state.users().size(), 1);
        QCOMPARE(state.users().first().email, QStringLiteral("an@new.example"));
        QCOMPARE(state.errorMessage(), QStringLiteral("down"));
        QVERIFY(!state.successMessage());
    }

    // An account that arrives after its session ended is not installed in the next one.
    void accountForAnEndedSessionIsDropped() {
        AppState& state = ready();
        TestService::Answer held = TestService::json(200, meJson("/avatars/other.png"));
        held.hold = true;
        ctx->service.setAnswer("POST", path("me/avatar"), held);
        // The task starts running when it is called and is kept in a variable, so the test can
        // sign out while it is under way.
        auto upload =
            state.updateCurrentAvatar(AvatarForm::build("png-bytes", QStringLiteral("me.png")));
        // Signing out must wait until the service has the request; otherwise the answer would not
        // be one that arrives late.
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        state.logout();
        // The answer is let go only after the sign-out, and waiting for the task makes sure it has
        // been dealt with before the checks.
        ctx->service.release();
        wait(upload);
        QVERIFY(state.users().isEmpty());
        QVERIFY(!state.currentAvatarData());
        QVERIFY(!state.successMessage());
        // Still one request: the late answer must not start a refresh.
        QCOMPARE(ctx->service.requestCount(), 1);
    }

    void successForAnEndedSessionIsDropped() {
        AppState& state = ready();
        TestService::Answer held = TestService::json(200, "");
        held.hold = true;
        ctx->service.setAnswer("POST", path("me"), held);
        // The password change sets its confirmation without a refresh, so this covers the path
        // where only the message could leak into the signed-out state.
        auto change = perform(state, Action::changeCurrentPassword);
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        state.logout();
        ctx->service.release();
        wait(change);
        QVERIFY(!state.successMessage());
    }

    void actionsAfterSignOutReportTheMissingToken() {
        AppState& state = ready();
        // Copied while the lists are loaded, so the action has a record to work on after the
        // sign-out.
        const AdminPackage package = state.packages().first();
        state.logout();
        run(state.deletePackage(package));
        // The missing token is noticed before anything is sent.
        QCOMPARE(ctx->service.requestCount(), 0);
        QCOMPARE(state.errorMessage(), text("Bạn chưa đăng nhập."));
    }
};

// Runs the tests with a QCoreApplication, which gives the requests an event loop without needing a
// display. The moc file is included below because the class with Q_OBJECT is defined in this
// source file rather than in a header.
QTEST_GUILESS_MAIN(TestAppStateActions)
#include "tst_AppStateActions.moc"
