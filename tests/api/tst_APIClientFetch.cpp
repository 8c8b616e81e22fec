/*
 * Runs the client's reads against a local test service and checks both sides: the records or error
 * that come back, and the requests the service recorded. A test sets the answer for a path, starts
 * a read, waits for its outcome and then looks at the request log. The plain reads go by name
 * through one helper, so data rows can cover them all; the list reads that give raw bytes and a
 * digest are called directly. All tests share one service, started once, whose request log is
 * emptied before each test. The later tests cover size bounds, time-outs, cancelling, certificates
 * and a client that is gone before its answer.
 */
#include "APIClient.h"
#include "AppLocalizer.h"
#include "ClientTestSupport.h"
#include "TestService.h"
#include "TestSettings.h"

#include <QNetworkReply>
#include <QTest>

// The six reads that fill the console's data.
class TestAPIClientFetch : public QObject {
    Q_OBJECT

    TestService m_service;

    // Gives a new client on each call, so a limit or time-out that one test sets does not reach
    // another. Tests with a local named `client` must write this->client(), since the local hides
    // the method.
    APIClient client() const { return APIClient(m_service.url(QStringLiteral("/api/admin"))); }

    // Only the token is filled in, as the reads under test need nothing else; an empty token
    // stands for a session that is not signed in.
    static SessionState session(const QString& token = QStringLiteral("tok-7")) {
        SessionState session;
        session.bearerToken = token;
        return session;
    }

    // Runs one read by name; answers its error and, on success, how many records it gave.
    std::pair<std::optional<APIError>, qsizetype>
    runOperation(const QString& operation, const SessionState& session, const APIClient& client) {
        // Generic because each read has its own result type. An outcome holds the value at index 0
        // or an APIError.
        const auto count =
            [](const auto& outcome) -> std::pair<std::optional<APIError>, qsizetype> {
            // The count of -1 only goes with an error and can match no expected count.
            if (const auto error = errorOf(outcome))
                return {error, -1};
            using Value = std::decay_t<decltype(std::get<0>(outcome))>;
            // A result with size() counts its elements and any other counts as one record: two
            // packages give 2, a dashboard gives 1.
            if constexpr (requires(const Value& v) { v.size(); })
                return {std::nullopt, std::get<0>(outcome).size()};
            else
                return {std::nullopt, 1};
        };
        if (operation == u"dashboard")
            return count(outcomeOf(client.fetchDashboard(session)));
        if (operation == u"packages")
            return count(outcomeOf(client.fetchPackages(session)));
        if (operation == u"keys")
            return count(outcomeOf(client.fetchKeys(session)));
        if (operation == u"devices")
            return count(outcomeOf(client.fetchDevices(session)));
        if (operation == u"users")
            return count(outcomeOf(client.fetchUsers(session)));
        if (operation == u"me")
            return count(outcomeOf(client.fetchMe(session)));
        // qFatal does not return, so no value is needed here, and a misspelt name in a data row
        // stops the run instead of passing unnoticed.
        qFatal("unknown operation");
    }

    // The refresh's variant of a list read: the answer's bytes and digest, read into records
    // later. Answers its error, or the answer.
    std::variant<ListAnswer<DeviceRecord>, APIError> devicesAnswer(const SessionState& session,
                                                                   const APIClient& client) {
        return outcomeOf(client.fetchDevicesAnswer(session));
    }

    // A list of `count` devices, several megabytes for the larger counts.
    static QByteArray devicesText(int count, int lockedAt = -1) {
        // Ids start at 1 but the other numbers at 0, so the first device has id 1 and uuid U-0.
        // The default of -1 for `lockedAt` matches no index and leaves all devices unlocked. Equal
        // arguments give equal bytes, which the digest test relies on.
        QByteArray json = "[";
        for (int i = 0; i < count; ++i) {
            const QByteArray n = QByteArray::number(i);
            if (i > 0)
                json += ',';
            // The escapes \xc3\xa1 are the UTF-8 bytes of one accented letter. A hex escape takes
            // in every hex digit after it, and the y that follows is not one.
            json += "{\"id\":" + QByteArray::number(i + 1) + ",\"uuid\":\"U-" + n +
                    "\",\"deviceName\":\"M\xc3\xa1y " + n +
                    "\",\"packageName\":\"Alpha\",\"keyCode\":\"K-" + n +
                    "\",\"isLocked\":" + (i == lockedAt ? "true" : "false") +
                    ",\"activatedAt\":\"2025-01-01T00:00:00Z\"}";
        }
        return json + "]";
    }

    // Each name is also the last part of the resource's path, so the tests build the path from it.
    static QStringList operations() {
        return {QStringLiteral("dashboard"), QStringLiteral("packages"), QStringLiteral("keys"),
                QStringLiteral("devices"),   QStringLiteral("users"),    QStringLiteral("me")};
    }

private Q_SLOTS:
    // If this fails, Qt Test runs none of the other tests, so they can take the service as
    // started.
    void initTestCase() {
        useIsolatedSettings();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }
    // Qt Test calls this before each data row too, which is why a row can expect exactly one
    // request.
    void init() { m_service.clearRequests(); }

    void readsEachResource_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("dashboard")
            << "dashboard"
            << QByteArray(
                   R"({"packageCount":2,"keyCount":10,"activeDeviceCount":4,"lockedKeyCount":1})")
            << qsizetype(1);
        QTest::newRow("packages")
            << "packages"
            << QByteArray(R"([{"id":1,"name":"A"},{"id":2,"name":"B","project_token":"t"}])")
            << qsizetype(2);
        // The line breaks in the raw string fall between JSON tokens, where they are plain white
        // space.
        QTest::newRow("keys") << "keys" << QByteArray(R"([{"id":1,"code":"K","packageID":1,
                                  "packageName":"A","type":"dynamic","maxDevices":2,
                                  "activeDevices":0,"isLocked":false}])")
                              << qsizetype(1);
        QTest::newRow("devices") << "devices"
                                 << QByteArray(R"([{"id":3,"uuid":"u-1","deviceName":"Mac",
                                     "packageName":"A","keyCode":"K","isLocked":true,
                                     "activatedAt":"2025-01-31T08:00:00Z"}])")
                                 << qsizetype(1);
        // A user needs no member at all, so the empty object counts as a record as well.
        QTest::newRow("users") << "users" << QByteArray(R"([{"id":1},{},{"username":"x"}])")
                               << qsizetype(3);
        QTest::newRow("me") << "me" << QByteArray("{}") << qsizetype(1);
        // An empty list is a success with 0 records, not an error.
        for (const char* list : {"packages", "keys", "devices", "users"})
            QTest::addRow("%s, empty list", list) << list << QByteArray("[]") << qsizetype(0);
    }
    void readsEachResource() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(qsizetype, count);
        m_service.setAnswer("GET", "/api/admin/" + operation.toLatin1(),
                            TestService::json(200, answer));
        const auto [error, got] = runOperation(operation, session(), client());
        // The condition in the message keeps an empty optional from being dereferenced when the
        // read succeeded.
        QVERIFY2(!error, error ? error->what() : "");
        QCOMPARE(got, count);

        // One read makes one request: a second try or an extra lookup would show here.
        QCOMPARE(m_service.requestCount(), 1);
        const TestService::Request request = m_service.lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, "/api/admin/" + operation.toLatin1());
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-7"));
        // A GET has no body, so it must not announce the type of one either.
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(request.body.isEmpty());
    }

    void keepsTheServiceOrderAndValues() {
        // Neither the ids (9, 1) nor the names (Z, A) are in ascending order, so a client that
        // sorted the list would be caught. The two packages give their key count under different
        // names, and both must end in totalKeys.
        m_service.setAnswer("GET", "/api/admin/packages",
                            TestService::json(200, R"([{"id":9,"name":"Z","totalKeys":4},
                                                      {"id":1,"name":"A","key_count":7}])"));
        const auto packages = outcomeOf(client().fetchPackages(session()));
        QVERIFY(!errorOf(packages));
        const QList<AdminPackage> list = std::get<QList<AdminPackage>>(packages);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).id, 9);
        QCOMPARE(list.at(0).totalKeys, 4);
        QCOMPARE(list.at(1).id, 1);
        QCOMPARE(list.at(1).totalKeys, 7);

        // An empty object is a valid user: the id falls back to 0 and the role to "user".
        m_service.setAnswer("GET", "/api/admin/me", TestService::json(200, "{}"));
        const auto me = outcomeOf(client().fetchMe(session()));
        QVERIFY(!errorOf(me));
        QCOMPARE(std::get<AdminUser>(me).id, 0);
        QCOMPARE(std::get<AdminUser>(me).role, QStringLiteral("user"));
    }

    void undecodableAnswers_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // A 204 is a success status with nothing to decode, and the HTML page comes with a 200.
        // Every read must report both as an invalid response, not as an empty result.
        for (const QString& operation : operations()) {
            const QByteArray name = operation.toLatin1();
            QTest::addRow("%s, 204 empty", name.constData()) << operation << 204 << QByteArray();
            QTest::addRow("%s, not JSON", name.constData())
                << operation << 200 << QByteArray("<html></html>");
        }
        // The list reads accept "[]", the reads of a single record do not; the rows further down
        // try the opposite, an object where a list belongs.
        QTest::newRow("dashboard, empty list") << "dashboard" << 200 << QByteArray("[]");
        QTest::newRow("me, empty list") << "me" << 200 << QByteArray("[]");
        QTest::newRow("dashboard, count missing")
            << "dashboard" << 200
            << QByteArray(R"({"packageCount":2,"keyCount":10,"activeDeviceCount":4})");
        for (const char* list : {"packages", "keys", "devices", "users"})
            QTest::addRow("%s, object for a list", list) << list << 200 << QByteArray("{}");
        // One bad element fails the whole list; the valid user before it is not handed out alone.
        QTest::newRow("users, one null element")
            << "users" << 200 << QByteArray(R"([{"id":1},null])");
        // A package id must be a number, so "2" in quotes spoils the list.
        QTest::newRow("packages, one bad element")
            << "packages" << 200 << QByteArray(R"([{"id":1,"name":"A"},{"id":"2","name":"B"}])");
        QTest::newRow("devices, date with fractional seconds")
            << "devices" << 200
            << QByteArray(R"([{"id":3,"uuid":"u","deviceName":"d","packageName":"p",
                              "keyCode":"k","isLocked":false,
                              "activatedAt":"2025-01-31T08:00:00.123Z"}])");
    }
    void undecodableAnswers() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        m_service.setAnswer("GET", "/api/admin/" + operation.toLatin1(),
                            TestService::json(status, answer));
        const auto [error, got] = runOperation(operation, session(), client());
        QVERIFY(error);
        QVERIFY2(error->isClientError(APIClientError::invalidResponse), error->what());
    }

    // A large list answer arrives whole and in order, however it was cut up on the way; equal
    // bytes have equal digests, one changed record another digest.
    void listAnswersCarryTheirBytesAndDigest() {
        // Each device takes about 150 bytes, so 60,000 of them come to some nine million, above
        // the 8 MiB (8,388,608 bytes) checked next.
        const QByteArray devices = devicesText(60000);
        QVERIFY(devices.size() > 8 * 1024 * 1024);
        m_service.setAnswer("GET", "/api/admin/devices", TestService::json(200, devices));
        const auto first = devicesAnswer(session(), client());
        QVERIFY(!errorOf(first));
        const ListAnswer<DeviceRecord> answer = std::get<0>(first);
        QVERIFY(answer.body == devices);
        QVERIFY(!answer.digest.isEmpty());
        QCOMPARE(m_service.lastRequest().target, QByteArray("/api/admin/devices"));
        QCOMPARE(m_service.lastRequest().header("Authorization"), QByteArray("Bearer tok-7"));

        // The same answer fetched by a second request; the digest must depend on nothing but the
        // bytes.
        const auto again = devicesAnswer(session(), client());
        QCOMPARE(std::get<0>(again).digest, answer.digest);
        // Index 59999 is the last device, and only its lock flag differs, so a digest taken from
        // just the start of the body would fail here.
        m_service.setAnswer("GET", "/api/admin/devices",
                            TestService::json(200, devicesText(60000, 59999)));
        const auto changed = devicesAnswer(session(), client());
        QVERIFY(std::get<0>(changed).digest != answer.digest);
    }

    // Reading an answer gives its records, or nothing when they equal the list shown; an
    // unreadable answer fails as the plain read does.
    void readingAListAnswer() {
        // The answer is made by hand with only its body set; reading it needs neither a request
        // nor a digest.
        ListAnswer<DeviceRecord> answer;
        answer.body = devicesText(3);
        const auto read = outcomeOf(APIClient::readListAnswer(answer, QList<DeviceRecord>{}));
        QVERIFY(!errorOf(read));
        const std::optional<QList<DeviceRecord>> list = std::get<0>(read);
        QVERIFY(list);
        QCOMPARE(list->size(), 3);
        QCOMPARE(list->at(2).uuid, QStringLiteral("U-2"));

        // With the same records already shown the read succeeds but holds no list, which is not
        // the same as an empty list.
        const auto same = outcomeOf(APIClient::readListAnswer(answer, *list));
        QVERIFY(!errorOf(same));
        QVERIFY(!std::get<0>(same));
        // One changed flag brings back the whole list, not just the changed device.
        answer.body = devicesText(3, 1);
        const auto other = outcomeOf(APIClient::readListAnswer(answer, *list));
        QVERIFY(std::get<0>(other));
        QCOMPARE(std::get<0>(other)->at(1).isLocked, true);

        // These are read against a list that is already shown, so a failure must not pass for
        // "nothing changed".
        for (const QByteArray& unreadable :
             {QByteArray(), QByteArray("{}"), QByteArray("<html></html>"),
              QByteArray(R"([{"id":"1"}])")}) {
            answer.body = unreadable;
            const auto failed = outcomeOf(APIClient::readListAnswer(answer, *list));
            QVERIFY(errorOf(failed) &&
                    errorOf(failed)->isClientError(APIClientError::invalidResponse));
        }
    }

    // The refresh's list reads fail before and during the request as the plain reads do.
    void listAnswerFailures() {
        // The errors come out of the awaited read, as for the plain reads, though nothing was
        // sent.
        auto missing = devicesAnswer(session(QString()), client());
        QVERIFY(errorOf(missing) && errorOf(missing)->isClientError(APIClientError::missingToken));
        // The token is missing here as well, so this also fixes the order of the checks: the base
        // address comes before the token. The space in the host makes the address unusable.
        auto badBase = devicesAnswer(session(QString()), APIClient(QStringLiteral("http://a b")));
        QVERIFY(errorOf(badBase) &&
                errorOf(badBase)->isClientError(APIClientError::invalidBaseURL));
        QCOMPARE(m_service.requestCount(), 0);
        m_service.setAnswer("GET", "/api/admin/devices",
                            TestService::json(401, R"({"message":"Invalid credentials"})"));
        const auto expired = devicesAnswer(session(), client());
        QVERIFY(errorOf(expired));
        QCOMPARE(errorOf(expired)->code(), 401);
        QCOMPARE(errorOf(expired)->domain(), QStringLiteral("APIClient"));

        // Each of the other list reads asks for its own resource.
        m_service.clearRequests();
        // The outcomes are dropped, since only the requests matter. Each read is waited for before
        // the next starts, so the targets can be compared in order.
        outcomeOf(client().fetchPackagesAnswer(session()));
        outcomeOf(client().fetchKeysAnswer(session()));
        outcomeOf(client().fetchUsersAnswer(session()));
        QList<QByteArray> targets;
        for (const TestService::Request& request : m_service.requests())
            targets.append(request.target);
        // The extra parentheses are needed: the macro would otherwise split its arguments at the
        // commas inside the braces.
        QCOMPARE(targets,
                 (QList<QByteArray>{"/api/admin/packages", "/api/admin/keys", "/api/admin/users"}));
    }

    // A list answer past the limit is ended as soon as that shows, announced or not, and
    // reported as too large: the service keeps both connections open, so only the client's own
    // stop ends them before the time-out.
    void listAnswerPastTheLimitIsStoppedEarly_data() {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced") << true;
        QTest::newRow("unannounced") << false;
    }
    void listAnswerPastTheLimitIsStoppedEarly() {
        QFETCH(bool, announced);
        // The limit is set to half of this part, so an unannounced body passes it with the bytes
        // the service really sends.
        const QByteArray part = devicesText(2000);
        TestService::Answer endless;
        // With a length of 1,000,000,000 the client can refuse from the headers alone. Without
        // one, an HTTP/1.1 body ends only when the connection closes, and the service keeps it
        // open, so the client must count what arrives.
        endless.raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" +
                      (announced ? QByteArray("Content-Length: 1000000000\r\n") : QByteArray()) +
                      "\r\n" + part;
        endless.keepAlive = true;
        m_service.setAnswer("GET", "/api/admin/devices", endless);
        APIClient client = this->client();
        client.setMaxListAnswerBytes(part.size() / 2);
        // Far longer than the read should take. A read ended by the time-out would be reported as
        // a failed transfer, so the decoding kind checked below shows that the size ended it.
        client.setTransferTimeoutMs(60000);
        const auto outcome = devicesAnswer(session(), client);
        QVERIFY(errorOf(outcome));
        QCOMPARE(errorOf(outcome)->kind(), APIError::Kind::decoding);
        QCOMPARE(errorOf(outcome)->errorDescription(),
                 AppLocalizer::localized("Dữ liệu máy chủ trả về quá lớn."));
    }

    // The refresh's four list reads may be as large as a million records need; every other read
    // keeps the general bound. The answer announces its length and then stalls: one past its
    // bound is refused at once, one within it is read until the transfer times out.
    void eachReadHasItsBound_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<bool>("tooLarge");
        const qint64 general = APIClient::defaultMaxAnswerBytes;
        const qint64 list = APIClient::defaultMaxListAnswerBytes;
        // The rows depend on this: a length just past the general bound must still lie within the
        // list bound.
        QVERIFY(list > general);
        for (const char* read : {"packages", "keys", "devices", "users"}) {
            // The ending " answer" picks the refresh's variant of the read; the word before it
            // names the resource.
            QTest::addRow("%s answer past the general bound", read)
                << QString::fromLatin1(read) + QStringLiteral(" answer") << general + 1 << false;
            // The bound itself is still allowed; one byte more, in the next row, is refused.
            QTest::addRow("%s answer at the list bound", read)
                << QString::fromLatin1(read) + QStringLiteral(" answer") << list << false;
            QTest::addRow("%s answer past the list bound", read)
                << QString::fromLatin1(read) + QStringLiteral(" answer") << list + 1 << true;
        }
        // "keys" and "devices" appear here without the ending: the same resource has the smaller
        // bound when it is read the plain way.
        for (const char* read : {"dashboard", "keys", "devices", "me"})
            QTest::addRow("%s past the general bound", read)
                << QString::fromLatin1(read) << general + 1 << true;
        QTest::newRow("me at the general bound") << QStringLiteral("me") << general << false;
    }
    void eachReadHasItsBound() {
        QFETCH(QString, operation);
        QFETCH(qint64, announced);
        QFETCH(bool, tooLarge);
        // Takes the word before the first space, so "keys answer" and "keys" both ask for the path
        // of keys.
        const QString path = operation.section(u' ', 0, 0);
        // One byte is sent and up to the whole bound is announced, so the bounds are tested
        // without sending that much data. The body never completes and is never decoded.
        TestService::Answer stalled = TestService::json(200, "[");
        stalled.headers.append({"Content-Length", QByteArray::number(announced)});
        stalled.keepAlive = true;
        m_service.setAnswer("GET", "/api/admin/" + path.toLatin1(), stalled);
        APIClient client = this->client();
        // Meant to time out: a read within its bound waits for the rest until then.
        client.setTransferTimeoutMs(300);
        std::optional<APIError> error;
        // The refresh's variants are not known to runOperation, so they are told apart here; a
        // name without the ending falls through to it.
        if (operation == u"packages answer")
            error = errorOf(outcomeOf(client.fetchPackagesAnswer(session())));
        else if (operation == u"keys answer")
            error = errorOf(outcomeOf(client.fetchKeysAnswer(session())));
        else if (operation == u"devices answer")
            error = errorOf(outcomeOf(client.fetchDevicesAnswer(session())));
        else if (operation == u"users answer")
            error = errorOf(outcomeOf(client.fetchUsersAnswer(session())));
        else
            error = runOperation(operation, session(), client).first;
        QVERIFY(error);
        // Kind and text are both compared, because other unreadable answers could share the
        // decoding kind.
        const bool refused =
            error->kind() == APIError::Kind::decoding &&
            error->errorDescription() == AppLocalizer::localized("Dữ liệu máy chủ trả về quá lớn.");
        // Checks both directions: a refusal within the bound fails the row just as a missing
        // refusal past it does.
        QVERIFY2(refused == tooLarge, error->what());
        // Within its bound the read waits for the rest and ends as a failed transfer.
        if (!tooLarge)
            QVERIFY2(error->isURLLoadingError(), error->what());
    }

    // A list read that gets no data in time ends as a failed transfer, not as a write that may
    // have been made.
    void listReadTimesOut() {
        TestService::Answer held = TestService::json(200, devicesText(3));
        held.hold = true;
        m_service.setAnswer("GET", "/api/admin/devices", held);
        // The count is compared with its value before the read, so connections dropped in earlier
        // tests do not disturb it.
        const int abandoned = m_service.abandonedCount();
        APIClient client = this->client();
        client.setTransferTimeoutMs(200);
        const auto outcome = devicesAnswer(session(), client);
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());
        // Qt ends a reply that ran out of time by aborting it, so a time-out has the same network
        // error as a cancelled request.
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::OperationCanceledError);
        QVERIFY(!errorOf(outcome)->isUnconfirmedWrite());
        // The service notices the closed connection only when its events are handled, so the check
        // has to be retried.
        QTRY_COMPARE(m_service.abandonedCount(), abandoned + 1);
        // The held answer is let go only after the count was checked; released earlier, the
        // service might no longer see an abandoned request.
        m_service.release();
    }

    // A list read in flight when the application quits ends at once as cancelled, and the
    // service sees it go.
    void listReadInFlightEndsOnQuit() {
        TestService::Answer held = TestService::json(200, devicesText(3));
        held.hold = true;
        m_service.setAnswer("GET", "/api/admin/devices", held);
        const int abandoned = m_service.abandonedCount();
        // Empty as long as the read runs, which lets the test tell "not finished" from a result or
        // an error.
        std::optional<std::variant<ListAnswer<DeviceRecord>, APIError>> outcome;
        // The task and the pointer are parameters, not captures. A coroutine keeps its parameters
        // in its own frame, but captures belong to the lambda object, a temporary that is gone
        // after this statement while the coroutine still waits.
        auto watcher = [](QCoro::Task<ListAnswer<DeviceRecord>> read,
                          std::optional<std::variant<ListAnswer<DeviceRecord>, APIError>>* into)
            -> QCoro::Task<> {
            try {
                into->emplace(co_await std::move(read));
            } catch (const APIError& error) {
                into->emplace(error);
            }
        }(client().fetchDevicesAnswer(session()), &outcome);
        // The request must have reached the service before the abort; otherwise the test would
        // cancel a read that was not yet in flight.
        QTRY_COMPARE(m_service.requestCount(), 1);
        APIClient::abortPendingRequests();
        // Checked without retrying: the outcome must be there when abortPendingRequests() returns,
        // since a quitting application may run no further events.
        QVERIFY(outcome);
        QVERIFY(errorOf(*outcome));
        QVERIFY(errorOf(*outcome)->isURLLoadingError());
        QCOMPARE(errorOf(*outcome)->networkError(), QNetworkReply::OperationCanceledError);
        QTRY_COMPARE(m_service.abandonedCount(), abandoned + 1);
        m_service.release();
    }

    // A list read over TLS refuses a certificate nobody vouches for before anything is sent.
    void listReadsVerifyCertificates() {
        // A second service of its own, as the shared one answers over plain HTTP.
        TestService secure(TestService::Mode::https);
        QVERIFY2(secure.start(), qPrintable(secure.errorString()));
        secure.setAnswer("GET", "/api/admin/devices", TestService::json(200, devicesText(1)));
        const auto outcome =
            devicesAnswer(session(), APIClient(secure.url(QStringLiteral("/api/admin"))));
        QVERIFY(errorOf(outcome));
        QVERIFY(errorOf(outcome)->isURLLoadingError());
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::SslHandshakeFailedError);
        // The handshake fails before the request is written, so the token in its header is not
        // sent either.
        QCOMPARE(secure.requestCount(), 0);
    }

    // The client a list read was started from may go before the answer comes.
    void listReadOutlivesItsClient() {
        TestService::Answer late = TestService::json(200, devicesText(5));
        // The delay makes the answer come well after the lambda below has returned.
        late.delayMs = 100;
        m_service.setAnswer("GET", "/api/admin/devices", late);
        // The lambda is called at once. Its client is destroyed on return, and so is the temporary
        // session, while the task still waits for the answer; the task must therefore hold what it
        // needs itself.
        auto read = [this] {
            const APIClient client = this->client();
            return client.fetchDevicesAnswer(session());
        }();
        const auto outcome = outcomeOf(std::move(read));
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(std::get<0>(outcome).body, devicesText(5));
    }

    void failuresOfAnAuthorisedRead() {
        // The language is fixed for the localized text compared below; it must be stored before
        // the reload that picks it up.
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
        for (const QString& operation : operations()) {
            const QByteArray path = "/api/admin/" + operation.toLatin1();
            // The operations run in a loop inside one test, so init() does not empty the log
            // between them.
            m_service.clearRequests();

            // No token: nothing is sent.
            auto [error, got] = runOperation(operation, session(QString()), client());
            QVERIFY(error && error->isClientError(APIClientError::missingToken));
            // An unusable base is reported first.
            std::tie(error, got) = runOperation(operation, session(QString()),
                                                APIClient(QStringLiteral("http://a b")));
            // Both the base and the token are unusable here, and the base must win.
            QVERIFY(error && error->isClientError(APIClientError::invalidBaseURL));
            QCOMPARE(m_service.requestCount(), 0);

            // A 401 is an expired session, never a failed sign-in.
            m_service.setAnswer("GET", path,
                                TestService::json(401, R"({"message":"Invalid credentials"})"));
            std::tie(error, got) = runOperation(operation, session(), client());
            QVERIFY(error);
            QCOMPARE(error->code(), 401);
            // The service's own message is a sign-in error and is replaced: with a token sent, a
            // 401 means the session has ended.
            QCOMPARE(
                error->errorDescription(),
                AppLocalizer::localized("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."));
            QCOMPARE(error->apiErrorCode(), std::nullopt);

            // 300 already counts as a failure, and here the service's message is kept, unlike for
            // the 401.
            m_service.setAnswer("GET", path, TestService::json(300, R"({"message":"pick"})"));
            std::tie(error, got) = runOperation(operation, session(), client());
            QVERIFY(error);
            QCOMPARE(error->domain(), QStringLiteral("APIClient"));
            QCOMPARE(error->code(), 300);
            QCOMPARE(error->errorDescription(), QStringLiteral("pick"));
        }
    }
};

// Gives the test an application object without a GUI; the reads need its event loop. The generated
// moc file is included below because the class with Q_OBJECT is defined in this source and not in
// a header.
QTEST_GUILESS_MAIN(TestAPIClientFetch)
#include "tst_APIClientFetch.moc"
