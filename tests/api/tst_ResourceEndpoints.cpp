/*
 * Runs the package, key and device calls of APIClient against a local test service and checks what
 * is sent, how answers are read and how failures are reported. Each call is wrapped as an
 * EndpointCall taking a client and a session, so one loop can drive calls with different result
 * types. The service is shared: it is started once, and before each row its recorded requests are
 * cleared and its answer and the language are reset. Tests that expect a refusal also check that
 * the service received no request at all.
 */
#include "AppLocalizer.h"
#include "EndpointTestSupport.h"
#include "TestSettings.h"

#include <QSettings>
#include <QTimeZone>

namespace {

// Reads as a package, a key and an account alike, so one answer serves every typed call.
const QByteArray anyRecord =
    R"({"id":7,"name":"Pkg","code":"K-7","packageID":3,"packageName":"Pkg","type":"static",)"
    R"("maxDevices":2,"activeDevices":1,"isLocked":false,"expiresAt":"2025-01-31T08:00:00Z"})";

// The spaces around both texts are deliberate: the expected body contains them unchanged, which
// shows that the client does not trim. The two flags differ so that swapping them would be
// noticed.
PackageFormData packageForm() {
    return {QStringLiteral("  Pkg  "), QStringLiteral(" https://t.me/pkg "), true, false};
}

// Fills both the fixed expiry date and the number of days, whichever type is asked for. The client
// has to pick: a static key sends only static_expiry_date and a dynamic key only dynamic_days.
KeyFormData keyForm(LicenseKey::KeyType type) {
    KeyFormData form{};
    form.packageID = 3;
    form.type = type;
    form.maxDevices = 2;
    // Half a second past 15:00 at UTC+7: sent as 08:00:00 UTC in whole seconds.
    form.staticExpiryDate =
        QDateTime(QDate(2025, 1, 31), QTime(15, 0, 0, 500), QTimeZone(7 * 3600));
    form.dynamicDays = 45;
    return form;
}

// The ten operations with typical arguments, for the checks every one of them shares.
QList<QPair<const char*, EndpointCall>> allOperations() {
    // The names are used as failure labels and also to sort the calls: two tests below pick or
    // skip the four calls with a typed answer by name. A new entry therefore needs those
    // conditions, and the count of six ignored answers, brought into line. discardResult drops the
    // typed value so that all entries share one signature.
    return {
        {"createPackage",
         [](const APIClient& c, SessionState s) {
             return discardResult(c.createPackage(std::move(s), packageForm()));
         }},
        {"updatePackage",
         [](const APIClient& c, SessionState s) {
             return discardResult(
                 c.updatePackage(std::move(s), 12, PackageUpdate{.name = QStringLiteral("New")}));
         }},
        {"deletePackage",
         [](const APIClient& c, SessionState s) { return c.deletePackage(std::move(s), 12); }},
        {"createKey",
         [](const APIClient& c, SessionState s) {
             return discardResult(c.createKey(std::move(s), keyForm(LicenseKey::KeyType::Dynamic)));
         }},
        {"updateKey",
         [](const APIClient& c, SessionState s) {
             return discardResult(c.updateKey(std::move(s), 7, {}, 3));
         }},
        {"setKeyLock",
         [](const APIClient& c, SessionState s) { return c.setKeyLock(std::move(s), 7, true); }},
        {"resetDevice",
         [](const APIClient& c, SessionState s) { return c.resetDevice(std::move(s), 7); }},
        {"deleteKey",
         [](const APIClient& c, SessionState s) { return c.deleteKey(std::move(s), 7); }},
        {"setDeviceLock",
         [](const APIClient& c, SessionState s) {
             return c.setDeviceLock(std::move(s), QStringLiteral("UUID-1"), false);
         }},
        {"deleteDevice",
         [](const APIClient& c, SessionState s) { return c.deleteDevice(std::move(s), 9); }},
    };
}

} // namespace

class TestResourceEndpoints : public QObject {
    Q_OBJECT

    TestService m_service;

    // Sets the answer for requests from now on, until it is replaced. A test that needs another
    // answer must call this before making its request.
    void answerAll(TestService::Answer answer) { m_service.setFallbackAnswer(std::move(answer)); }

private Q_SLOTS:
    // The settings are isolated before init first writes the language, so the tests do not touch
    // the user's own preferences. Without a running service no later test is meaningful, so a
    // failed start is reported with its reason.
    void initTestCase() {
        useIsolatedSettings();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }
    // Qt Test runs this before every test and every data row, so request counts start at zero for
    // each row. The language is written and then reloaded because the expected messages are
    // compared in localised form.
    void init() {
        m_service.clearRequests();
        answerAll(TestService::json(200, anyRecord));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
    }

    // Each row gives a call with the exact method, path and body it must produce. The lambdas are
    // wrapped in EndpointCall because Qt Test needs the streamed type to equal the column type.
    void requestAsSent_data() {
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("create package, texts unchanged")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.createPackage(std::move(s), packageForm()));
               })
            << QByteArray("POST") << QByteArray("/api/admin/packages")
            << QByteArray(R"({"name":"  Pkg  ","contact_link":" https://t.me/pkg ",)"
                          R"("maintenance_enabled":true,"guest_mode_enabled":false})");
        // A new package always carries all four members, even when the texts are empty and the
        // flags are false. The update rows below behave differently and leave out what was not
        // set.
        QTest::newRow("create package, empty texts")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.createPackage(std::move(s), PackageFormData{}));
               })
            << QByteArray("POST") << QByteArray("/api/admin/packages")
            << QByteArray(R"({"name":"","contact_link":"","maintenance_enabled":false,)"
                          R"("guest_mode_enabled":false})");
        // Set and empty are different things in an update. The contact link holds an empty string
        // and is sent as "", and the false flag is sent too, because both optionals have a value.
        QTest::newRow("update package, every value")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updatePackage(std::move(s), 12,
                                                        PackageUpdate{.name = QStringLiteral("N"),
                                                                      .contactLink = QString(),
                                                                      .maintenanceEnabled = false,
                                                                      .guestModeEnabled = true,
                                                                      .addDays = 30}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/packages/12")
            << QByteArray(R"({"name":"N","contact_link":"","maintenance_enabled":false,)"
                          R"("guest_mode_enabled":true,"add_days":30})");
        // With nothing set, the body is an empty JSON object and not an empty body, and the
        // request is still made.
        QTest::newRow("update package, no value")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updatePackage(std::move(s), 12, PackageUpdate{}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/packages/12") << QByteArray("{}");
        // A negative day count goes out as it is, with no clamping to zero. Only the member that
        // was set appears in the body.
        QTest::newRow("update package, days only") << EndpointCall([](const APIClient& c,
                                                                      SessionState s) {
            return discardResult(c.updatePackage(std::move(s), 120, PackageUpdate{.addDays = -5}));
        }) << QByteArray("PATCH") << QByteArray("/api/admin/packages/120")
                                                   << QByteArray(R"({"add_days":-5})");
        QTest::newRow("delete package") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.deletePackage(std::move(s), 12);
        }) << QByteArray("DELETE") << QByteArray("/api/admin/packages/12")
                                        << QByteArray();
        // The form holds 15:00:00.500 at UTC+7, and the body shows 08:00:00Z: converted to UTC and
        // cut to whole seconds. The 45 days in the form are left out for a static key.
        QTest::newRow("create static key")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(
                       c.createKey(std::move(s), keyForm(LicenseKey::KeyType::Static)));
               })
            << QByteArray("POST") << QByteArray("/api/admin/keys")
            << QByteArray(R"({"package_id":3,"type":"static","max_devices":2,)"
                          R"("static_expiry_date":"2025-01-31T08:00:00Z"})");
        QTest::newRow("create dynamic key")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(
                       c.createKey(std::move(s), keyForm(LicenseKey::KeyType::Dynamic)));
               })
            << QByteArray("POST") << QByteArray("/api/admin/keys")
            << QByteArray(R"({"package_id":3,"type":"dynamic","max_devices":2,"dynamic_days":45})");
        // The fraction is cut off, not rounded: 09:30:15.999 is sent as 09:30:15Z, not 09:30:16Z.
        QTest::newRow("update key expiry, as the store does")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updateKey(
                       std::move(s), 7,
                       QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 999), QTimeZone::utc()), {}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/keys/7")
            << QByteArray(R"({"expires_at":"2026-03-01T09:30:15Z"})");
        QTest::newRow("update key, devices only")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updateKey(std::move(s), 7, {}, 5));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/keys/7")
            << QByteArray(R"({"max_devices":5})");
        QTest::newRow("update key, no value")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updateKey(std::move(s), 7, {}, {}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/keys/7") << QByteArray("{}");
        // The wanted state is expressed by the last path segment, lock or unlock, so the request
        // has no body. Device locking follows the same pattern.
        QTest::newRow("lock key") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.setKeyLock(std::move(s), 7, true);
        }) << QByteArray("POST") << QByteArray("/api/admin/keys/7/lock")
                                  << QByteArray();
        QTest::newRow("unlock key") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.setKeyLock(std::move(s), 7, false);
        }) << QByteArray("POST") << QByteArray("/api/admin/keys/7/unlock")
                                    << QByteArray();
        QTest::newRow("reset device") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.resetDevice(std::move(s), 7);
        }) << QByteArray("POST") << QByteArray("/api/admin/keys/7/reset-device")
                                      << QByteArray();
        QTest::newRow("delete key") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.deleteKey(std::move(s), 7);
        }) << QByteArray("DELETE") << QByteArray("/api/admin/keys/7")
                                    << QByteArray();
        QTest::newRow("lock device")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return c.setDeviceLock(
                       std::move(s), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"), true);
               })
            << QByteArray("POST")
            << QByteArray("/api/admin/devices/6F9619FF-8B86-D011-B42D-00C04FC964FF/lock")
            << QByteArray();
        // The device identifier is passed on as text: "abc-123" is accepted although it does not
        // have the form of a UUID, and the row above keeps its capitals.
        QTest::newRow("unlock device") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.setDeviceLock(std::move(s), QStringLiteral("abc-123"), false);
        }) << QByteArray("POST") << QByteArray("/api/admin/devices/abc-123/unlock")
                                       << QByteArray();
        QTest::newRow("delete device") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.deleteDevice(std::move(s), 9);
        }) << QByteArray("DELETE") << QByteArray("/api/admin/devices/9")
                                       << QByteArray();
    }
    void requestAsSent() {
        QFETCH(EndpointCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        const std::optional<APIError> error =
            runCall(call, clientFor(m_service), signedInSession());
        // The conditional keeps what() from being read through an empty optional when the call
        // succeeded.
        QVERIFY2(!error, error ? error->what() : "");
        // Exactly one request must arrive, so that the last request is the one this call made and
        // a repeated send would be noticed.
        QCOMPARE(m_service.requestCount(), 1);
        verifyRequest(m_service.lastRequest(), method, target, body);
    }

    // Shows that both typed records are really decoded from the answer and not built from the
    // arguments. The package sent is named "Pkg", while the values checked, such as id 4 and token
    // "tk", exist only in the answer.
    void typedAnswersAreDecoded() {
        const APIClient client = clientFor(m_service);
        answerAll(TestService::json(201, R"({"id":4,"name":"P","project_token":"tk",)"
                                         R"("contact_link":"c","is_maintenance":1,)"
                                         R"("guest_mode":0,"key_count":5,"device_count":2})"));
        const auto created = outcomeOf(client.createPackage(signedInSession(), packageForm()));
        // get_if returns a pointer into created, so that variable must stay alive while package is
        // used. The pointer is null when the outcome holds an error, which is why it is verified
        // before the first access.
        const auto* package = std::get_if<AdminPackage>(&created);
        QVERIFY(package);
        QCOMPARE(package->id, 4);
        QCOMPARE(package->projectToken, QStringLiteral("tk"));
        // The service writes these flags as 1 and 0, and they arrive as true and false. Some names
        // differ as well: key_count becomes totalKeys.
        QCOMPARE(package->maintenanceEnabled, true);
        QCOMPARE(package->guestModeEnabled, false);
        QCOMPARE(package->totalKeys, 5);
        QCOMPARE(package->deviceCount, 2);

        answerAll(TestService::json(200, anyRecord));
        const auto updated = outcomeOf(client.updateKey(signedInSession(), 7, {}, 2));
        const auto* key = std::get_if<LicenseKey>(&updated);
        QVERIFY(key);
        QCOMPARE(key->code, QStringLiteral("K-7"));
        QCOMPARE(key->maxDevices, 2);
        QCOMPARE(key->expiresAt, std::optional<QDateTime>(
                                     QDateTime(QDate(2025, 1, 31), QTime(8, 0), QTimeZone::utc())));
    }

    // A success status is not enough for a call that returns a record: the body must decode as
    // that record. The last row is a mixed case, because its id and name suffice for a package,
    // while its snake-case members do not match what a key needs.
    void typedCallsRefuseUnreadableSuccess_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("204 without body") << 204 << QByteArray();
        QTest::newRow("200 empty") << 200 << QByteArray();
        QTest::newRow("html") << 200 << QByteArray("<html>ok</html>");
        QTest::newRow("list") << 200 << QByteArray("[]");
        QTest::newRow("snake-case key")
            << 200
            << QByteArray(
                   R"({"id":7,"name":"P","code":"K","package_id":3,"package_name":"P",)"
                   R"("type":"static","max_devices":2,"active_devices":0,"is_locked":false})");
    }
    void typedCallsRefuseUnreadableSuccess() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        answerAll(TestService::json(status, body));
        const APIClient client = clientFor(m_service);
        // Only in this row do the two package calls succeed while the two key calls fail. In the
        // other rows all four must report invalidResponse.
        const bool packageReadable = QByteArray(QTest::currentDataTag()) == "snake-case key";
        for (const auto& [name, call] : allOperations()) {
            // Wrapping the name in a QByteArray makes the comparisons below compare text.
            // Comparing the plain char pointers would compare addresses.
            const QByteArray operation(name);
            if (operation != "createPackage" && operation != "updatePackage" &&
                operation != "createKey" && operation != "updateKey")
                continue;
            const bool isPackage = operation.contains("Package");
            const std::optional<APIError> error = runCall(call, client, signedInSession());
            if (isPackage && packageReadable) {
                QVERIFY2(!error, name);
                continue;
            }
            QVERIFY2(error && error->isClientError(APIClientError::invalidResponse), name);
        }
    }

    // Calls without a typed result succeed on the status alone. The bodies are empty, plain text,
    // broken JSON or a list, and 299 covers the top of the success range.
    void ignoredAnswersAreNeverRead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("204 without body") << 204 << QByteArray();
        QTest::newRow("plain text") << 200 << QByteArray("done");
        QTest::newRow("malformed JSON") << 202 << QByteArray("{\"ok\":");
        QTest::newRow("299 list") << 299 << QByteArray("[1,2]");
    }
    void ignoredAnswersAreNeverRead() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        answerAll(TestService::json(status, body));
        const APIClient client = clientFor(m_service);
        for (const auto& [name, call] : allOperations()) {
            const QByteArray operation(name);
            if (operation == "createPackage" || operation == "updatePackage" ||
                operation == "createKey" || operation == "updateKey")
                continue;
            const std::optional<APIError> error = runCall(call, client, signedInSession());
            QVERIFY2(!error, name);
        }
        // Six of the ten operations have no typed answer, and each must send one request. The
        // count also catches a filter that skips too many calls.
        QCOMPARE(m_service.requestCount(), 6);
    }

    // Each row shows which text wins. A 401 gives the session message and drops the service's own
    // text; a known code gives the text for that code and keeps the code; an unknown code such as
    // "dup" leaves the service's message and reports no code.
    void failedStatusIsMappedAsAnAuthorisedCall_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("apiErrorCode");
        QTest::newRow("401 invalid credentials message")
            << 401 << QByteArray(R"({"message":"Invalid credentials"})")
            << AppLocalizer::localized("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.")
            << QString();
        QTest::newRow("404 known code")
            << 404 << QByteArray(R"({"message":"x","code":"invalid_input"})")
            << AppLocalizer::localized("Kiểm tra thông tin đã nhập.")
            << QStringLiteral("invalid_input");
        QTest::newRow("409 service message")
            << 409 << QByteArray(R"({"message":"Package exists","code":"dup"})")
            << QStringLiteral("Package exists") << QString();
    }
    void failedStatusIsMappedAsAnAuthorisedCall() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, apiErrorCode);
        answerAll(TestService::json(status, body));
        const APIClient client = clientFor(m_service);
        for (const auto& [name, call] : allOperations()) {
            const std::optional<APIError> error = runCall(call, client, signedInSession());
            QVERIFY2(error && error->kind() == APIError::Kind::http, name);
            QCOMPARE(error->code(), status);
            QCOMPARE(error->errorDescription(), message);
            // A missing code is turned into empty text, because the rows use an empty string to
            // mean that no code is expected.
            QCOMPARE(error->apiErrorCode().value_or(QString()), apiErrorCode);
        }
    }

    void nothingIsSentWithoutTokenOrUsableBase() {
        // The space in the host makes this address unusable as a base URL.
        const APIClient broken(QStringLiteral("http://exa mple/api/admin"));
        for (const auto& [name, call] : allOperations()) {
            std::optional<APIError> error =
                runCall(call, clientFor(m_service), signedInSession({}));
            QVERIFY2(error && error->isClientError(APIClientError::missingToken), name);
            // Here both the base and the token are unusable, and the base is reported. This fixes
            // the order of the checks: base URL first, then token.
            error = runCall(call, broken, signedInSession({}));
            QVERIFY2(error && error->isClientError(APIClientError::invalidBaseURL), name);
        }
        QCOMPARE(m_service.requestCount(), 0);
    }

    // The missing package must be found before the token and the base URL are examined. The three
    // pairs add one problem at a time, and the error stays invalidResponse instead of becoming
    // missingToken or invalidBaseURL.
    void keyWithoutPackageIsRefusedFirst() {
        KeyFormData form = keyForm(LicenseKey::KeyType::Static);
        form.packageID.reset();
        const APIClient broken(QStringLiteral("::not a url::"));
        // All elements of a braced list in a range-for must have the same type, so each one is a
        // pair of APIClient and QString.
        for (const auto& [client, token] :
             {std::pair{clientFor(m_service), QStringLiteral("t")},
              std::pair{clientFor(m_service), QString()}, std::pair{broken, QString()}}) {
            const auto outcome = outcomeOf(client.createKey(signedInSession(token), form));
            const std::optional<APIError> error = errorOf(outcome);
            QVERIFY(error && error->isClientError(APIClientError::invalidResponse));
        }
        QCOMPARE(m_service.requestCount(), 0);
    }

    // The written form has room for four year digits. QDate has no year zero, so its year -1 is 1
    // BC, which ISO 8601 writes as 0000 and which can still be sent. 2 BC would need a negative
    // year and 10000 a fifth digit, so both are refused.
    void datesBeyondTheWrittenFormAreNotSent_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("sent");
        QTest::newRow("2 BC") << QDateTime(QDate(-2, 6, 1), QTime(0, 0), Qt::UTC) << false;
        QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC) << false;
        QTest::newRow("invalid") << QDateTime() << false;
        QTest::newRow("1 BC") << QDateTime(QDate(-1, 6, 1), QTime(0, 0), Qt::UTC) << true;
    }
    void datesBeyondTheWrittenFormAreNotSent() {
        QFETCH(QDateTime, date);
        QFETCH(bool, sent);
        answerAll(TestService::json(200, anyRecord));
        KeyFormData form = keyForm(LicenseKey::KeyType::Static);
        form.staticExpiryDate = date;
        const APIClient client = clientFor(m_service);
        const auto created = outcomeOf(client.createKey(signedInSession(), form));
        // An invalid date passed here is still a supplied value and must be refused. That differs
        // from passing {}, which means that the expiry is not to be changed.
        const auto updated = outcomeOf(client.updateKey(signedInSession(), 7, date, {}));
        for (const std::optional<APIError>& error : {errorOf(created), errorOf(updated)}) {
            if (sent) {
                QVERIFY2(!error, error ? error->what() : "");
                continue;
            }
            QVERIFY(error && error->kind() == APIError::Kind::encoding);
            QCOMPARE(error->errorDescription(),
                     AppLocalizer::localized("Ngày hết hạn không hợp lệ."));
        }
        // Both calls send when the date is accepted, hence two requests. Otherwise neither may
        // reach the service, which shows that the date is checked before sending.
        QCOMPARE(m_service.requestCount(), sent ? 2 : 0);
    }

    // Characters that could end or split the segment must be percent-encoded, so that the
    // identifier stays between "devices/" and "/lock". An empty target marks the rows where the
    // call must be refused.
    void deviceUuidIsOnePathSegment_data() {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("plain") << QStringLiteral("a1B2-c3_d4~e5")
                               << QByteArray("/api/admin/devices/a1B2-c3_d4~e5/lock");
        QTest::newRow("slash") << QStringLiteral("a/b")
                               << QByteArray("/api/admin/devices/a%2Fb/lock");
        QTest::newRow("space") << QStringLiteral("a b")
                               << QByteArray("/api/admin/devices/a%20b/lock");
        // Encoding works on UTF-8 bytes, so the single letter "á" becomes the two escapes %C3%A1.
        QTest::newRow("non-ASCII")
            << QStringLiteral("máy-1") << QByteArray("/api/admin/devices/m%C3%A1y-1/lock");
        QTest::newRow("query and fragment")
            << QStringLiteral("x?route=1#f")
            << QByteArray("/api/admin/devices/x%3Froute%3D1%23f/lock");
        // The percent sign is encoded itself, giving %25 followed by 2E. Passed through unchanged,
        // the text would read as an encoded "..".
        QTest::newRow("percent") << QStringLiteral("%2E%2E")
                                 << QByteArray("/api/admin/devices/%252E%252E/lock");
        // Qt writes an encoded "." as "." again; inside a segment it is harmless.
        QTest::newRow("inner dot")
            << QStringLiteral("a.b") << QByteArray("/api/admin/devices/a.b/lock");
        QTest::newRow("three dots")
            << QStringLiteral("...") << QByteArray("/api/admin/devices/.../lock");
        // A segment of exactly "." or ".." has a special meaning in URL paths and could be
        // resolved away, changing the target. Escaping cannot prevent that, because the dots come
        // out unescaped, so these two are refused, while "..." and "a.b" pass.
        QTest::newRow("dot") << QStringLiteral(".") << QByteArray();
        QTest::newRow("dot dot") << QStringLiteral("..") << QByteArray();
    }
    void deviceUuidIsOnePathSegment() {
        QFETCH(QString, uuid);
        QFETCH(QByteArray, target);
        // The client is a temporary that lives until the end of this statement, so it still exists
        // while outcomeOf obtains the result.
        const auto outcome =
            outcomeOf(clientFor(m_service).setDeviceLock(signedInSession(), uuid, true));
        const std::optional<APIError> error = errorOf(outcome);
        if (target.isEmpty()) {
            QVERIFY(error && error->kind() == APIError::Kind::encoding);
            QCOMPARE(error->errorDescription(),
                     AppLocalizer::localized("Mã thiết bị không hợp lệ."));
            QCOMPARE(m_service.requestCount(), 0);
            return;
        }
        QVERIFY2(!error, error ? error->what() : "");
        QCOMPARE(m_service.requestCount(), 1);
        // Comparing the raw target shows the escapes as they were sent; a decoded path would make
        // "a%2Fb" and "a/b" look the same.
        QCOMPARE(m_service.lastRequest().target, target);
    }
};

QTEST_GUILESS_MAIN(TestResourceEndpoints)
#include "tst_ResourceEndpoints.moc"
