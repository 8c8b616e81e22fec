/*
 * Runs the account and avatar calls of APIClient against a live TestService and compares both ends
 * of the exchange: the request the service recorded and the outcome the caller receives. Calls are
 * wrapped in EndpointCall so that one test body can run many of them, while avatar uploads go
 * through AvatarForm::build first and then updateAvatar. The service, the stored language and the
 * UUID source outlive a single test, so init and cleanup reset them around each one. A test that
 * needs another answer or a fixed boundary must set it before making the call.
 */
#include "AppLocalizer.h"
#include "AvatarForm.h"
#include "EndpointTestSupport.h"
#include "TestSettings.h"

#include <QSettings>

namespace {

// Default success answer, put in place by init before each test. The avatar upload test reads
// avatar_url back from it, and the "account" row compares id, full_name and role with it, so a
// change here must keep those members.
const QByteArray accountAnswer =
    R"({"id":5,"username":"nga","role":"user","email":"nga@example.com","full_name":"Nga",)"
    R"("avatar_url":"/uploads/avatars/5.png","max_packages":3})";

// Written in lower case on purpose: the boundary expected from it is in upper case and without
// braces, so the upload tests also cover that conversion.
const QUuid fixedUuid = QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));

// The boundary a call made while `fixedUuid` is the source, read back from the Content-Type.
QByteArray boundaryOf(const TestService::Request& request) {
    // The comparison is exact, parameter name and single space included. Any other Content-Type
    // gives an empty array, which the length check in the caller then rejects.
    const QByteArray prefix = "multipart/form-data; boundary=";
    const QByteArray contentType = request.header("Content-Type");
    return contentType.startsWith(prefix) ? contentType.mid(prefix.size()) : QByteArray();
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around every test function and every data
// row. The single m_service is shared by all of them, so request counts are only meaningful
// because init clears the record first.
class TestAccountEndpoints : public QObject {
    Q_OBJECT

    TestService m_service;

    // Replaces the answer for all later calls until the next replacement. A test may call it again
    // midway, as failuresOfTheTemplateCalls does to go from 401 to 422.
    void answerAll(TestService::Answer answer) { m_service.setFallbackAnswer(std::move(answer)); }

    // Takes the full upload path: the form is built from the bytes and file name, then handed to
    // the client. The outcome holds either the decoded account or the error, so callers check
    // errorOf before taking the AdminUser out.
    std::variant<AdminUser, APIError> upload(const APIClient& client, QByteArray imageData,
                                             QString fileName,
                                             SessionState session = signedInSession()) {
        return outcomeOf(client.updateAvatar(std::move(session),
                                             AvatarForm::build(std::move(imageData), fileName)));
    }

private Q_SLOTS:
    void initTestCase() {
        // Must come before anything touches QSettings, because init writes the language there and
        // would otherwise change the settings of the person running the tests.
        useIsolatedSettings();
        // A failure here makes Qt Test skip the test functions, so a service that cannot start is
        // reported once with its own error text.
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }
    void init() {
        m_service.clearRequests();
        answerAll(TestService::json(200, accountAnswer));
        // The value has to be stored before the reload on the next line, which is what makes the
        // running code pick it up. A fixed language keeps localized error texts independent of the
        // machine.
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
    }
    // Runs even when a test stops at a failed check, so a fixed UUID cannot leak into the test
    // that expects two different boundaries.
    void cleanup() { AvatarForm::setUuidSourceForTesting({}); }

    // Each row holds a call and the exact method, target and body it must produce. The calls are
    // stored as functions, so nothing is sent until requestAsSent runs the row.
    void requestAsSent_data() {
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        // The spaces around the username reach the body untrimmed, and the limits map by position:
        // 3 becomes max_packages and 0 becomes max_keys. The zero is written out, not left out.
        QTest::newRow("create user")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(
                       c.createUser(std::move(s), UserFormData{QStringLiteral(" nga "),
                                                               QStringLiteral("p@ss word"),
                                                               QStringLiteral("user"), 3, 0}));
               })
            << QByteArray("POST") << QByteArray("/api/admin/users")
            << QByteArray(R"({"username":" nga ","password":"p@ss word","role":"user",)"
                          R"("max_packages":3,"max_keys":0})");
        // The id appears only in the path. The limit -1 is passed on unchanged, with no clamping
        // to zero.
        QTest::newRow("update user, every value")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updateUser(
                       std::move(s), 42, UpdateUserPayload{QStringLiteral("admin"), -1, 250}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/users/42")
            << QByteArray(R"({"role":"admin","max_packages":-1,"max_keys":250})");
        // An empty role and limits of 0 (no limit) are values, written as such.
        QTest::newRow("update user, empty values")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(
                       c.updateUser(std::move(s), 42, UpdateUserPayload{QString(), 0, 0}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/users/42")
            << QByteArray(R"({"role":"","max_packages":0,"max_keys":0})");
        // A role of std::nullopt leaves the member out of the body altogether, unlike the empty
        // string in the row above, which is sent as "role":"".
        QTest::newRow("update user, quotas only")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(
                       c.updateUser(std::move(s), 42, UpdateUserPayload{std::nullopt, 2, 10}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/users/42")
            << QByteArray(R"({"max_packages":2,"max_keys":10})");
        // With all three values unset the client still sends the PATCH, with an empty object as
        // its body. It does not skip the call.
        QTest::newRow("update user, no value")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updateUser(std::move(s), 42, UpdateUserPayload{}));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/users/42") << QByteArray("{}");
        // deleteUser yields no account, so its result already fits EndpointCall and needs no
        // discardResult. The request carries no body at all, not even an empty object.
        QTest::newRow("delete user") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.deleteUser(std::move(s), 42);
        }) << QByteArray("DELETE") << QByteArray("/api/admin/users/42")
                                     << QByteArray();
        // The id is formatted as a signed number and is not range-checked before sending: -7 gives
        // /api/admin/users/-7.
        QTest::newRow("negative id") << EndpointCall([](const APIClient& c, SessionState s) {
            return c.deleteUser(std::move(s), -7);
        }) << QByteArray("DELETE") << QByteArray("/api/admin/users/-7")
                                     << QByteArray();
        QTest::newRow("update me")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return discardResult(c.updateMe(std::move(s), QStringLiteral("nga@example.com"),
                                                   QStringLiteral("Nguyễn Thị Nga")));
               })
            << QByteArray("PATCH") << QByteArray("/api/admin/me")
            << QByteArray(R"({"email":"nga@example.com","full_name":"Nguyễn Thị Nga"})");
        // Uses the same address as "update me"; only the method, POST against PATCH, tells the two
        // apart. Empty texts are not refused by the client and all three members are written.
        QTest::newRow("change password, empty texts")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return c.changePassword(std::move(s), PasswordChange{});
               })
            << QByteArray("POST") << QByteArray("/api/admin/me")
            << QByteArray(R"({"current_password":"","new_password":"","retype_password":""})");
        // Passwords must arrive exactly as typed: the outer spaces of " old " stay, and the quote
        // in new"pw is escaped once by JSON, giving new\"pw on the wire.
        QTest::newRow("change password, spaces kept")
            << EndpointCall([](const APIClient& c, SessionState s) {
                   return c.changePassword(std::move(s), PasswordChange{QStringLiteral(" old "),
                                                                        QStringLiteral("new\"pw"),
                                                                        QStringLiteral("new\"pw")});
               })
            << QByteArray("POST") << QByteArray("/api/admin/me")
            << QByteArray("{\"current_password\":\" old \",\"new_password\":\"new\\\"pw\","
                          "\"retype_password\":\"new\\\"pw\"}");
    }
    void requestAsSent() {
        QFETCH(EndpointCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        // The error is optional and empty on success, which is why the message below tests it
        // before calling what().
        const std::optional<APIError> error =
            runCall(call, clientFor(m_service), signedInSession());
        QVERIFY2(!error, error ? error->what() : "");
        // Exactly one request also rules out a hidden retry or a second fetch, which comparing the
        // last request alone would miss.
        QCOMPARE(m_service.requestCount(), 1);
        verifyRequest(m_service.lastRequest(), method, target, body);
    }

    // typedSucceeds applies only to the calls that return an account. Every status here is a
    // success status, so the false rows fail because of the body, not because of HTTP.
    void accountAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("typedSucceeds");
        QTest::newRow("account") << 200 << accountAnswer << true;
        // No member of the account is required: {} decodes to a user made of default values, and
        // 201 is accepted just like 200.
        QTest::newRow("empty object, defaults") << 201 << QByteArray("{}") << true;
        // A success status is not enough for a typed call. Without a body there is no account to
        // return, so it must report an error rather than hand back a default user.
        QTest::newRow("204 without body") << 204 << QByteArray() << false;
        QTest::newRow("not JSON") << 200 << QByteArray("OK") << false;
        QTest::newRow("list") << 200 << QByteArray("[{}]") << false;
    }
    // The typed calls read an account or fail with invalidResponse; delete and password change
    // never read the answer.
    void accountAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, typedSucceeds);
        // Overrides the answer set by init, and must precede the calls below.
        answerAll(TestService::json(status, body));
        const APIClient client = clientFor(m_service);
        const SessionState session = signedInSession();

        // Building this list already runs the three calls; the loop afterwards only inspects
        // stored outcomes. The name travels with each one so that a failed check says which call
        // it was.
        const QList<QPair<const char*, std::variant<AdminUser, APIError>>> typed = {
            {"createUser", outcomeOf(client.createUser(
                               session, UserFormData{QStringLiteral("u"), QStringLiteral("p"),
                                                     QStringLiteral("user"), 1, 1}))},
            {"updateUser", outcomeOf(client.updateUser(session, 5, UpdateUserPayload{}))},
            {"updateMe", outcomeOf(client.updateMe(session, QString(), QString()))},
        };
        for (const auto& [name, outcome] : typed) {
            const std::optional<APIError> error = errorOf(outcome);
            if (typedSucceeds) {
                QVERIFY2(!error, name);
                // std::get throws if the variant holds an error, so the check above has to come
                // first. It returns from the test when it fails.
                const AdminUser user = std::get<AdminUser>(outcome);
                // The expected user is decoded from the same body, so one comparison serves both
                // the full account and the empty object. It shows that the client returns what the
                // decoder yields, not which values that should be.
                const AdminUser expected = decodeJsonBytes<AdminUser>(body);
                QCOMPARE(user.id, expected.id);
                QCOMPARE(user.full_name, expected.full_name);
                QCOMPARE(user.role, expected.role);
            } else {
                QVERIFY2(error && error->isClientError(APIClientError::invalidResponse), name);
            }
        }
        QVERIFY(!errorOf(outcomeOf(client.deleteUser(session, 5))));
        QVERIFY(!errorOf(outcomeOf(client.changePassword(session, PasswordChange{}))));
        // Three typed calls plus the two above. An answer that cannot be decoded still counts as
        // one request, so this also shows that such a failure is not retried.
        QCOMPARE(m_service.requestCount(), 5);
    }

    // Puts all six calls through the same failures, because each of them must report errors in the
    // same way. The order matters: the local failures come first, while the request count is still
    // zero.
    void failuresOfTheTemplateCalls() {
        const QList<QPair<const char*, EndpointCall>> calls = {
            {"createUser",
             [](const APIClient& c, SessionState s) {
                 return discardResult(c.createUser(std::move(s), UserFormData{}));
             }},
            {"updateUser",
             [](const APIClient& c, SessionState s) {
                 return discardResult(c.updateUser(std::move(s), 1, UpdateUserPayload{}));
             }},
            {"deleteUser",
             [](const APIClient& c, SessionState s) { return c.deleteUser(std::move(s), 1); }},
            {"updateMe",
             [](const APIClient& c, SessionState s) {
                 return discardResult(c.updateMe(std::move(s), {}, {}));
             }},
            {"changePassword",
             [](const APIClient& c, SessionState s) {
                 return c.changePassword(std::move(s), PasswordChange{});
             }},
            {"updateAvatar",
             [](const APIClient& c, SessionState s) {
                 return discardResult(
                     c.updateAvatar(std::move(s), AvatarForm::build("x", QStringLiteral("a.png"))));
             }},
        };
        // The space in the host name makes the address invalid, so this client fails before any
        // connection is tried.
        const APIClient broken(QStringLiteral("http://exa mple/api/admin"));
        for (const auto& [name, call] : calls) {
            std::optional<APIError> error =
                runCall(call, clientFor(m_service), signedInSession({}));
            QVERIFY2(error && error->isClientError(APIClientError::missingToken), name);
            // Here both the address and the token are bad, and the address error is the one
            // reported. This fixes the order of the checks: base URL first, then token.
            error = runCall(call, broken, signedInSession({}));
            QVERIFY2(error && error->isClientError(APIClientError::invalidBaseURL), name);
        }
        // Twelve calls have failed by now, and none reached the service: both checks happen before
        // anything is sent.
        QCOMPARE(m_service.requestCount(), 0);

        // A 401 is the answer to an authorised call: the session has expired, whatever it says.
        answerAll(TestService::json(401, R"({"message":"Invalid credentials"})"));
        for (const auto& [name, call] : calls) {
            const std::optional<APIError> error =
                runCall(call, clientFor(m_service), signedInSession());
            QVERIFY2(error && error->kind() == APIError::Kind::http, name);
            QCOMPARE(error->code(), 401);
            // The text from the service, "Invalid credentials", must not show up here. The
            // expected text is looked up through AppLocalizer, so it follows the language set in
            // init.
            QCOMPARE(
                error->errorDescription(),
                AppLocalizer::localized("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."));
        }
        // Statuses other than 401 keep the machine-readable code of the answer, so a caller can
        // react to account_exists without parsing the message.
        answerAll(TestService::json(422, R"({"message":"x","code":"account_exists"})"));
        for (const auto& [name, call] : calls) {
            const std::optional<APIError> error =
                runCall(call, clientFor(m_service), signedInSession());
            QVERIFY2(error && error->kind() == APIError::Kind::http, name);
            QCOMPARE(error->code(), 422);
            QCOMPARE(error->apiErrorCode(),
                     std::optional<QString>(QStringLiteral("account_exists")));
        }
    }

    void avatarUploadByteForByte() {
        // Must be set before the form is built, since the boundary is drawn from this source at
        // that point.
        AvatarForm::setUuidSourceForTesting([] { return fixedUuid; });
        // The length is given explicitly because the picture contains a zero byte; a length
        // measured from the text would stop after the first eight bytes. The line breaks and
        // dashes inside check that picture bytes are copied without conversion.
        const QByteArray picture("\x89PNG\r\n\x1a\n\x00\x01\xff--Boundary\r\n", 20);
        const auto outcome = upload(clientFor(m_service), picture, QStringLiteral("Ảnh.PNG"));
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        const AdminUser user = std::get<AdminUser>(outcome);
        QCOMPARE(user.avatar_url, QStringLiteral("/uploads/avatars/5.png"));

        QCOMPARE(m_service.requestCount(), 1);
        const TestService::Request request = m_service.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/api/admin/me/avatar"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-ABC.123"));
        QCOMPARE(
            request.header("Content-Type"),
            QByteArray(
                "multipart/form-data; boundary=Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
        // The accented first letter of the file name is written as its three UTF-8 bytes, and the
        // type comes from the upper-case extension .PNG. The final delimiter differs from the
        // first by its two trailing dashes.
        const QByteArray expected =
            "--Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\r\n"
            "Content-Disposition: form-data; name=\"avatar\"; filename=\"\xe1\xba\xa2nh.PNG\"\r\n"
            "Content-Type: image/png\r\n"
            "\r\n" +
            picture +
            "\r\n"
            "--Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0--\r\n";
        QCOMPARE(request.body, expected);
        // The fixed text around the variable pieces is 180 bytes: 49 for the opening delimiter
        // line, 60 for the disposition line, 16 for the type line, 2 for the blank line, 2 after
        // the picture and 51 for the closing delimiter. With a 9-byte name, a 9-byte type and 20
        // picture bytes the body is 218 bytes.
        QCOMPARE(request.body.size(), 180 + QByteArray("\xe1\xba\xa2nh.PNG").size() +
                                          QByteArray("image/png").size() + picture.size());
    }

    // The client sends the form it is given, byte for byte, under its own type: whoever built it
    // (off the GUI thread) already paid for the copy of the picture.
    void avatarFormGoesOutAsBuilt() {
        AvatarUploadForm form;
        // Deliberately different from the bytes inside body, so a client that rebuilt the form
        // from the picture would fail the comparison.
        form.picture = "picture";
        form.contentType = "multipart/form-data; boundary=Zq";
        form.body = "--Zq\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"p\"\r\n"
                    "Content-Type: image/jpeg\r\n\r\nbytes built elsewhere\r\n--Zq--\r\n";
        const auto outcome = outcomeOf(clientFor(m_service).updateAvatar(signedInSession(), form));
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(m_service.requestCount(), 1);
        QCOMPARE(m_service.lastRequest().header("Content-Type"), form.contentType);
        QCOMPARE(m_service.lastRequest().body, form.body);
    }

    // An empty picture is neither refused nor dropped. The part keeps its headers and blank line,
    // and the line break before the closing delimiter follows directly. The name "x" matches no
    // known image type and falls back to application/octet-stream.
    void avatarEmptyPictureStillSendsTheForm() {
        AvatarForm::setUuidSourceForTesting([] { return fixedUuid; });
        QVERIFY(!errorOf(upload(clientFor(m_service), QByteArray(), QStringLiteral("x"))));
        QCOMPARE(m_service.lastRequest().body,
                 QByteArray("--Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\r\n"
                            "Content-Disposition: form-data; name=\"avatar\"; filename=\"x\"\r\n"
                            "Content-Type: application/octet-stream\r\n\r\n"
                            "\r\n--Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0--\r\n"));
    }

    // The only upload test that examines boundaries from the default UUID source, so it must not
    // install a fixed one.
    void avatarBoundaryIsNewForEveryUpload() {
        const APIClient client = clientFor(m_service);
        QVERIFY(!errorOf(upload(client, "a", QStringLiteral("a.gif"))));
        QVERIFY(!errorOf(upload(client, "b", QStringLiteral("b.gif"))));
        QCOMPARE(m_service.requestCount(), 2);
        QList<QByteArray> boundaries;
        for (const TestService::Request& request : m_service.requests()) {
            const QByteArray boundary = boundaryOf(request);
            // "Boundary-" is 9 characters and a UUID without braces is 36, which makes 45.
            QCOMPARE(boundary.size(), 45);
            QVERIFY(boundary.startsWith("Boundary-"));
            // The header and the body must name the same boundary, or the receiver could not split
            // the parts. The body adds two dashes in front of it, and two more behind it at the
            // end.
            QVERIFY(request.body.startsWith("--" + boundary + "\r\n"));
            QVERIFY(request.body.endsWith("\r\n--" + boundary + "--\r\n"));
            boundaries.append(boundary);
        }
        QVERIFY(boundaries.at(0) != boundaries.at(1));
    }

    // A quote or line break in the name would end the quoted value or the header line early. They
    // are written as %22, %0D and %0A, while semicolons, colons and spaces stay as they are, and
    // the .jpg ending still selects image/jpeg.
    void avatarFileNameCannotBreakThePartHeader() {
        AvatarForm::setUuidSourceForTesting([] { return fixedUuid; });
        QVERIFY(!errorOf(
            upload(clientFor(m_service), "x", QStringLiteral("a\"; name=\"role\r\nX: y\n.jpg"))));
        const QByteArray body = m_service.lastRequest().body;
        QVERIFY(body.contains("filename=\"a%22; name=%22role%0D%0AX: y%0A.jpg\"\r\n"
                              "Content-Type: image/jpeg\r\n\r\nx\r\n"));
    }

    // The path me/avatar is joined to the base with exactly one slash, whether the base ends in
    // one, lacks one or is empty. A query in the base is not carried over to the request.
    void avatarAddressIsAppendedToTheBasePath_data() {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("admin base")
            << QStringLiteral("/api/admin") << QByteArray("/api/admin/me/avatar");
        QTest::newRow("trailing slash")
            << QStringLiteral("/api/admin/") << QByteArray("/api/admin/me/avatar");
        QTest::newRow("no path") << QString() << QByteArray("/me/avatar");
        QTest::newRow("query dropped")
            << QStringLiteral("/api/admin?x=1") << QByteArray("/api/admin/me/avatar");
    }
    void avatarAddressIsAppendedToTheBasePath() {
        QFETCH(QString, basePath);
        QFETCH(QByteArray, target);
        QVERIFY(!errorOf(upload(clientFor(m_service, basePath), "x", QStringLiteral("a.png"))));
        QCOMPARE(m_service.lastRequest().target, target);
    }

    void avatarUnreadableSuccessFailsWithTheDecodingError_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << 200 << QByteArray();
        QTest::newRow("204") << 204 << QByteArray();
        QTest::newRow("not JSON") << 200 << QByteArray("<html></html>");
        QTest::newRow("list") << 200 << QByteArray("[]");
    }
    // Unlike the typed calls in accountAnswers, which report invalidResponse, an avatar answer
    // that cannot be read gives an error of kind decoding with no client error attached. Callers
    // that tell the two apart depend on this.
    void avatarUnreadableSuccessFailsWithTheDecodingError() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        answerAll(TestService::json(status, body));
        const std::optional<APIError> error =
            errorOf(upload(clientFor(m_service), "x", QStringLiteral("a.png")));
        QVERIFY(error);
        QCOMPARE(error->kind(), APIError::Kind::decoding);
        QVERIFY(!error->clientError());
        QVERIFY(!error->errorDescription().isEmpty());
    }

    // The type is chosen by the last non-empty piece between dots, ignoring case. So "a.b.WEBP" is
    // decided by WEBP, and "a.png.." still by png.
    void mimeType_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mimeType");
        const QString jpeg = QStringLiteral("image/jpeg");
        const QString other = QStringLiteral("application/octet-stream");
        QTest::newRow("upper-case JPG") << QStringLiteral("Photo.JPG") << jpeg;
        QTest::newRow("jpeg") << QStringLiteral("picture.jpeg") << jpeg;
        QTest::newRow("last piece only")
            << QStringLiteral("a.b.WEBP") << QStringLiteral("image/webp");
        QTest::newRow("dot gif") << QStringLiteral(".gif") << QStringLiteral("image/gif");
        // A name without any dot is its own last piece, so "png" alone counts as an image.
        QTest::newRow("bare png") << QStringLiteral("png") << QStringLiteral("image/png");
        QTest::newRow("empty pieces skipped")
            << QStringLiteral("a.png..") << QStringLiteral("image/png");
        QTest::newRow("tar.gz") << QStringLiteral("archive.tar.gz") << other;
        // The empty piece after the dot is skipped, which leaves "photo", and that is no known
        // type.
        QTest::newRow("ends in dot")
            << QStringLiteral("photo.") << QStringLiteral("application/octet-stream");
        QTest::newRow("empty") << QString() << other;
        QTest::newRow("three dots") << QStringLiteral("...") << other;
        // Pieces are not trimmed: "png " with its space does not match png.
        QTest::newRow("trailing space") << QStringLiteral("photo.png ") << other;
    }
    void mimeType() {
        QFETCH(QString, fileName);
        QFETCH(QString, mimeType);
        QCOMPARE(AvatarForm::mimeType(fileName), mimeType);
    }
};

// Provides an application object without a GUI, so the tests run on machines with no display.
QTEST_GUILESS_MAIN(TestAccountEndpoints)
#include "tst_AccountEndpoints.moc"
