/*
 * Checks the calls made before a session exists: sign-in with its second step, registration,
 * e-mail verification and resending the code. The two sign-in calls go to the admin base and the
 * other three to the app route, and the tests keep these two addresses apart. Rows name an
 * operation, runOperation performs it with fixed arguments, and pathOf tells where its answer has
 * to be registered. init clears requests and settings and sets an English system language before
 * each test function and row, so a test that needs another language sets it up itself.
 */
#include "APIClient.h"
#include "AppLocalizer.h"
#include "ClientTestSupport.h"
#include "TestService.h"
#include "TestSettings.h"

#include <QTest>

#include <functional>

// Sign-in, registration and e-mail code requests, as the service receives them.
class TestAPIClientSignIn : public QObject {
    Q_OBJECT

    TestService m_service;

    // A base that begins with a slash is completed with the address of the service; other text is
    // used as it stands, which lets a test pass an unusable admin base. The app route is the same
    // valid one in both cases.
    APIClient client(const QString& adminBase = QStringLiteral("/api/admin")) const {
        return APIClient(adminBase.startsWith(u'/') ? m_service.url(adminBase) : adminBase,
                         m_service.url(QStringLiteral("/api/app/index.php")));
    }

    // Runs one operation by name and answers its error, if any.
    std::optional<APIError> runOperation(const QString& operation, const APIClient& client) {
        if (operation == u"login")
            return errorOf(outcomeOf(client.login(QStringLiteral("admin"), QStringLiteral("pw"))));
        if (operation == u"completeLogin")
            return errorOf(
                outcomeOf(client.completeLogin(QStringLiteral("ch-1"), QStringLiteral("AB12CD"))));
        // The last text, "other", must not be sent: the body expected for register has the first
        // three and the language, but not this one.
        if (operation == u"register")
            return errorOf(outcomeOf(client.registerAccount(
                RegistrationForm{QStringLiteral("new"), QStringLiteral("a@b.c"),
                                 QStringLiteral("pw"), QStringLiteral("other")})));
        if (operation == u"verifyEmail")
            return errorOf(
                outcomeOf(client.verifyEmail(QStringLiteral("ch-2"), QStringLiteral("XY98ZW"))));
        if (operation == u"resendVerification")
            return errorOf(outcomeOf(client.resendVerification(QStringLiteral("ch-3"))));
        // A mistyped name in a row ends the program instead of passing as a success. qFatal does
        // not return, so no value follows.
        qFatal("unknown operation");
    }

    // Gives the path without the route, as setAnswer is given it; the full target with its query
    // is spelled out in the rows of sendsTheRequest.
    static QByteArray pathOf(const QString& operation) {
        return operation.startsWith(u"login") || operation == u"completeLogin"
                   ? QByteArray("/api/admin/login.php")
                   : QByteArray("/api/app/index.php");
    }

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }
    // With the settings cleared no language is stored, so the system list decides and "en" is what
    // the rows expect. The override makes this independent of the machine the tests run on.
    void init() {
        m_service.clearRequests();
        QSettings().clear();
        AppLanguage::reloadStoredPreference();
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("en-US")});
    }
    // The override outlives a test function, and init sets it anew each time, so removing it once
    // at the end is enough.
    void cleanupTestCase() { AppLanguage::setPreferredLanguagesOverride(std::nullopt); }

    // The expected body is complete: a member missing from the row must be missing from the
    // request too.
    void sendsTheRequest_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QJsonObject>("body");
        // Sign-in uses no route. Both of its steps share one target, and the service can tell them
        // apart by the body alone.
        QTest::newRow("login") << "login" << QByteArray("/api/admin/login.php")
                               << QJsonObject{{"username", "admin"},
                                              {"password", "pw"},
                                              {"language", "en"}};
        QTest::newRow("completeLogin") << "completeLogin" << QByteArray("/api/admin/login.php")
                                       << QJsonObject{{"challengeId", "ch-1"}, {"code", "AB12CD"}};
        // The language goes along with login and register, but not with the calls that merely
        // refer to a challenge by its id.
        QTest::newRow("register") << "register" << QByteArray("/api/app/index.php?route=register")
                                  << QJsonObject{{"username", "new"},
                                                 {"email", "a@b.c"},
                                                 {"password", "pw"},
                                                 {"language", "en"}};
        QTest::newRow("verifyEmail")
            << "verifyEmail" << QByteArray("/api/app/index.php?route=verify-email")
            << QJsonObject{{"challengeId", "ch-2"}, {"code", "XY98ZW"}};
        QTest::newRow("resendVerification")
            << "resendVerification" << QByteArray("/api/app/index.php?route=resend-verification")
            << QJsonObject{{"challengeId", "ch-3"}};
    }
    void sendsTheRequest() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, target);
        QFETCH(QJsonObject, body);
        // One answer that suits all five operations: token and username satisfy the sign-in calls,
        // challengeId satisfies registration and resending, and verifyEmail does not look at the
        // body.
        const QByteArray answer =
            R"({"token":"t","username":"admin","challengeId":"c","expiresIn":300})";
        m_service.setAnswer("POST", pathOf(operation), TestService::json(200, answer));
        // The app route ignores the admin base entirely.
        const APIClient client =
            this->client(operation.startsWith(u"login") || operation == u"completeLogin"
                             ? QStringLiteral("/api/admin")
                             : QStringLiteral("ftp://no where"));
        const std::optional<APIError> error = runOperation(operation, client);
        QVERIFY2(!error, error ? error->what() : "");

        // A single request per operation, so a retry or an extra call would be noticed.
        QCOMPARE(m_service.requestCount(), 1);
        const TestService::Request request = m_service.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, target);
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // There is no session yet, so none of these calls may carry credentials in a header.
        QVERIFY(!request.hasHeader("Authorization"));
        // Compares parsed objects, which leaves the order of members open but catches a missing or
        // additional one.
        QCOMPARE(parsedObject(request.body), body);
    }

    void sendsEmptyTextsAsEmptyStrings() {
        // The empty username in this answer is accepted; the sign-in below still succeeds.
        m_service.setAnswer("POST", "/api/admin/login.php",
                            TestService::json(200, R"({"token":"t","username":""})"));
        // Passes null strings, the case in which a JSON null could be sent in place of an empty
        // text.
        const auto outcome = outcomeOf(client().login(QString(), QString()));
        QVERIFY(!errorOf(outcome));
        const QJsonObject body = parsedObject(m_service.lastRequest().body);
        // A missing or null member would also read as an empty string through toString, so the
        // type is checked separately.
        QVERIFY(body.value("username").isString());
        QCOMPARE(body.value("username").toString(), QString());
        QVERIFY(body.value("password").isString());
        QCOMPARE(body.value("password").toString(), QString());
        // Nothing is trimmed or rewritten.
        const auto spaced =
            outcomeOf(client().login(QStringLiteral(" admin "), QStringLiteral(" pass word ")));
        QVERIFY(!errorOf(spaced));
        // The inner space is kept as well as the outer ones; changing a password in this way would
        // make a correct one fail.
        QCOMPARE(parsedObject(m_service.lastRequest().body).value("password").toString(),
                 QStringLiteral(" pass word "));
        QCOMPARE(parsedObject(m_service.lastRequest().body).value("username").toString(),
                 QStringLiteral(" admin "));
    }

    // Each row pairs a stored preference with a list of system languages and names the one that
    // must be sent. The first two rows let them disagree, to show that a stored en or vi wins.
    void sendsTheLanguageOfTheMoment_data() {
        // An invalid QVariant means that nothing is stored, which is different from storing
        // "system".
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << QVariant("en") << QStringList{"vi-VN"} << "en";
        QTest::newRow("vi") << QVariant("vi") << QStringList{"en-US"} << "vi";
        // The language tag is recognised in unusual case, and the first entry wins: "VI-vn" comes
        // before "en", so "vi" is sent.
        QTest::newRow("system, Vietnamese first")
            << QVariant("system") << QStringList{"VI-vn", "en"} << "vi";
        QTest::newRow("missing, English first") << QVariant() << QStringList{"en-GB"} << "en";
        // A stored value outside the supported ones behaves like "system". The list then decides,
        // here for "vi" and not for the English default.
        QTest::newRow("unrecognised") << QVariant("fr") << QStringList{"vi"} << "vi";
        // With no preference and an empty list, English is the last resort.
        QTest::newRow("no system language") << QVariant() << QStringList{} << "en";
    }
    void sendsTheLanguageOfTheMoment() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        // init has cleared the settings, so skipping the write leaves the key missing.
        if (stored.isValid())
            QSettings().setValue(AppLanguage::settingsKey, stored);
        // Needed after the write as well as without one, so that the preference in force is the
        // one of this row. The list set next replaces the English one from init.
        AppLanguage::reloadStoredPreference();
        AppLanguage::setPreferredLanguagesOverride(preferred);
        m_service.setAnswer("POST", "/api/admin/login.php",
                            TestService::json(200, R"({"token":"t","username":"u"})"));
        m_service.setAnswer("POST", "/api/app/index.php",
                            TestService::json(200, R"({"challengeId":"c"})"));
        // Both calls that send a language are checked, one per address. lastRequest has to be read
        // right after its own call, since the next one takes its place.
        QVERIFY(!runOperation(QStringLiteral("login"), client()));
        QCOMPARE(parsedObject(m_service.lastRequest().body).value("language").toString(), expected);
        QVERIFY(!runOperation(QStringLiteral("register"), client()));
        QCOMPARE(parsedObject(m_service.lastRequest().body).value("language").toString(), expected);
    }

    // Follows a whole sign-in and then a registration, looking at the decoded values where
    // successBodies looks just at success or failure.
    void decodesTheSignInResult() {
        m_service.setAnswer(
            "POST", "/api/admin/login.php",
            TestService::json(
                200, R"({"twoFactorRequired":true,"challengeId":"ch","emailHint":"a***@b.c"})"));
        auto outcome = outcomeOf(client().login(QStringLiteral("u"), QStringLiteral("p")));
        QVERIFY(!errorOf(outcome));
        // The kind of result is checked before its content is read. twoFactorRequired together
        // with an id makes it a challenge, without a token.
        QVERIFY(std::get<LoginResult>(outcome).isChallenge());
        QCOMPARE(std::get<LoginResult>(outcome).challenge().challengeId, QStringLiteral("ch"));
        QCOMPARE(std::get<LoginResult>(outcome).challenge().emailHint, QStringLiteral("a***@b.c"));

        m_service.setAnswer(
            "POST", "/api/admin/login.php",
            TestService::json(200, R"({"token":"tok","username":"admin","role":"admin"})"));
        // The second step yields the same result type as the first, so the variable can be reused;
        // this time it holds a finished sign-in.
        outcome = outcomeOf(client().completeLogin(QStringLiteral("ch"), QStringLiteral("123456")));
        QVERIFY(!errorOf(outcome));
        QVERIFY(std::get<LoginResult>(outcome).isSignedIn());
        QCOMPARE(std::get<LoginResult>(outcome).loginResponse().token, QStringLiteral("tok"));
        QCOMPARE(std::get<LoginResult>(outcome).loginResponse().role, QStringLiteral("admin"));

        // Uses 201 to show that success is not limited to 200.
        m_service.setAnswer("POST", "/api/app/index.php",
                            TestService::json(201, R"({"challengeId":"reg","expiresIn":900,
                                                       "verificationRequired":true})"));
        const auto challenge = outcomeOf(client().registerAccount(RegistrationForm{
            QStringLiteral("u"), QStringLiteral("e@x.y"), QStringLiteral("p"), {}}));
        QVERIFY(!errorOf(challenge));
        QCOMPARE(std::get<AccountChallenge>(challenge).challengeId, QStringLiteral("reg"));
        // 900 is not the 600 that the client fills in when the member is missing, so the value
        // must come from the answer.
        QCOMPARE(std::get<AccountChallenge>(challenge).expiresIn, 900);
        QVERIFY(std::get<AccountChallenge>(challenge).verificationRequired);
    }

    // Separates the one call that ignores its body from those that need something out of it.
    void successBodies_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("verifyEmail, empty 200") << "verifyEmail" << 200 << QByteArray() << true;
        QTest::newRow("verifyEmail, 204") << "verifyEmail" << 204 << QByteArray() << true;
        // A body that is not JSON does no harm here: for verifyEmail the status alone means
        // success.
        QTest::newRow("verifyEmail, not JSON") << "verifyEmail" << 200 << QByteArray("ok!") << true;
        QTest::newRow("verifyEmail, any JSON")
            << "verifyEmail" << 200 << QByteArray(R"({"verified":true})") << true;
        QTest::newRow("login, not a sign-in result")
            << "login" << 200 << QByteArray(R"({"ok":true})") << false;
        // twoFactorRequired takes precedence: although token and username would make a complete
        // sign-in, the result must be a challenge, and that lacks its id.
        QTest::newRow("login, challenge without id")
            << "login" << 200
            << QByteArray(R"({"twoFactorRequired":true,"token":"t","username":"u"})") << false;
        QTest::newRow("completeLogin, empty") << "completeLogin" << 200 << QByteArray() << false;
        QTest::newRow("register, no challengeId")
            << "register" << 200 << QByteArray(R"({"expiresIn":600})") << false;
        // An empty id is refused like a missing one, as no later call could refer to it.
        QTest::newRow("register, empty challengeId")
            << "register" << 200 << QByteArray(R"({"challengeId":""})") << false;
        QTest::newRow("register, empty body") << "register" << 200 << QByteArray() << false;
        QTest::newRow("resendVerification, empty challengeId")
            << "resendVerification" << 200 << QByteArray(R"({"challengeId":""})") << false;
        QTest::newRow("resendVerification, empty body")
            << "resendVerification" << 200 << QByteArray() << false;
    }
    // Unusable content under a success status must surface as invalidResponse, so the kind of
    // error is checked and not merely that there is one.
    void successBodies() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        m_service.setAnswer("POST", pathOf(operation), TestService::json(status, body));
        const std::optional<APIError> error = runOperation(operation, client());
        if (succeeds) {
            QVERIFY2(!error, error ? error->what() : "");
        } else {
            QVERIFY(error);
            QVERIFY2(error->isClientError(APIClientError::invalidResponse), error->what());
        }
    }

    // These calls are unauthorised, so a 401 reads as a refused sign-in and not as an expired
    // session. The rows also show that the mapping of codes is shared by both addresses.
    void failedStatusesAreMappedAsSignIn_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("apiErrorCode");
        const QString wrong = QStringLiteral("Không tìm thấy tài khoản hoặc sai mật khẩu.");
        // Recognised by the message alone, so the text is translated but no code is attached to
        // the error.
        QTest::newRow("login 401 Invalid credentials")
            << "login" << 401 << QByteArray(R"({"message":"Invalid credentials"})") << wrong << "";
        QTest::newRow("completeLogin 401 invalid_code")
            << "completeLogin" << 401 << QByteArray(R"({"message":"x","code":"invalid_code"})")
            << "Mã xác thực không đúng. Vui lòng thử lại."
            << "invalid_code";
        // Without a readable body nothing tells why the service refused, so the text points to the
        // configuration instead of the password.
        QTest::newRow("login 401 empty body")
            << "login" << 401 << QByteArray()
            << "Máy chủ từ chối đăng nhập. Vui lòng kiểm tra cấu hình API."
            << "";
        QTest::newRow("register 409 account_exists")
            << "register" << 409 << QByteArray(R"({"message":"x","code":"account_exists"})")
            << "Username hoặc email này đã được sử dụng."
            << "account_exists";
        QTest::newRow("verifyEmail 410 challenge_expired")
            << "verifyEmail" << 410 << QByteArray(R"({"message":"x","code":"challenge_expired"})")
            << "Mã xác thực đã hết hạn. Vui lòng bắt đầu lại."
            << "challenge_expired";
        QTest::newRow("resendVerification 429 rate_limited")
            << "resendVerification" << 429 << QByteArray(R"({"message":"x","code":"rate_limited"})")
            << "Bạn đã thử quá nhiều lần. Vui lòng thử lại sau."
            << "rate_limited";
        // 300 lies just past the success range, and its message is passed on like that of any
        // other failure.
        QTest::newRow("register 300 is a failure")
            << "register" << 300 << QByteArray(R"({"message":"Choose one"})") << "Choose one"
            << "";
        // A redirect without a Location is an answer like any other, its message included.
        QTest::newRow("register 302 is a failure")
            << "register" << 302 << QByteArray(R"({"message":"Found elsewhere"})")
            << "Found elsewhere"
            << "";
    }
    void failedStatusesAreMappedAsSignIn() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, apiErrorCode);
        // Registered under the path of the operation at hand, so a call sent to the other address
        // would not receive this answer.
        m_service.setAnswer("POST", pathOf(operation), TestService::json(status, body));
        const std::optional<APIError> error = runOperation(operation, client());
        QVERIFY(error);
        QCOMPARE(error->domain(), QStringLiteral("APIClient"));
        QCOMPARE(error->code(), status);
        // Splits off a status suffix before the lookup, because the translations are keyed by the
        // text without it. A negative index means there is none and the message is looked up
        // whole.
        const qsizetype suffix = message.indexOf(QStringLiteral(" (HTTP "));
        // Texts from the service, such as "Choose one", go through the lookup too. This relies on
        // a text without a translation coming back unchanged.
        QCOMPARE(error->errorDescription(),
                 suffix < 0 ? AppLocalizer::localized(message)
                            : AppLocalizer::localized(message.left(suffix)) + message.mid(suffix));
        // An absent code and an empty one compare equal here, since the table writes both as an
        // empty string.
        QCOMPARE(error->apiErrorCode().value_or(QString()), apiErrorCode);
    }

    // The admin base is examined when a call needs it and not when the client is built, so one
    // client with an unusable base can still register, verify and resend.
    void unusableAdminBaseStopsOnlySignIn() {
        m_service.setAnswer("POST", "/api/app/index.php",
                            TestService::json(200, R"({"challengeId":"c"})"));
        // The space in the host makes this base unusable, while the app route given next to it
        // stays valid.
        const APIClient broken = client(QStringLiteral("http://bad host/api/admin"));
        for (const QString& operation :
             {QStringLiteral("login"), QStringLiteral("completeLogin")}) {
            const std::optional<APIError> error = runOperation(operation, broken);
            QVERIFY(error);
            QVERIFY2(error->isClientError(APIClientError::invalidBaseURL), error->what());
        }
        // The refusal has to come before anything is sent, so the service must not have seen a
        // request at this point.
        QCOMPARE(m_service.requestCount(), 0);
        for (const QString& operation : {QStringLiteral("register"), QStringLiteral("verifyEmail"),
                                         QStringLiteral("resendVerification")}) {
            const std::optional<APIError> error = runOperation(operation, broken);
            QVERIFY2(!error, error ? error->what() : "");
        }
        // One request for each of the three calls. The count is not cleared in between, so it also
        // confirms that the two sign-in attempts added nothing.
        QCOMPARE(m_service.requestCount(), 3);
    }
};

// Runs the class under a QCoreApplication, enough for the event loop that the requests need, with
// no display involved.
QTEST_GUILESS_MAIN(TestAPIClientSignIn)
#include "tst_APIClientSignIn.moc"
