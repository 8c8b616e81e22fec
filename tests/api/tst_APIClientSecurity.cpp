/*
 * Checks what APIClient sends to read the account's security state, to begin a change and to
 * confirm it, and how it takes the answers. Rows name an operation as text; runOperation turns the
 * name into a call with fixed arguments, so one test body serves them all. Before each test
 * function and row, init clears the recorded requests and puts the language back to Vietnamese,
 * which the request counts and expected texts rely on. Each test sets its answer through answerAll
 * before it calls the client.
 */
#include "APIClient.h"
#include "AppLocalizer.h"
#include "ClientTestSupport.h"
#include "TestService.h"
#include "TestSettings.h"

#include <QTest>

// The two-step verification requests of the signed-in account.
class TestAPIClientSecurity : public QObject {
    Q_OBJECT

    TestService m_service;

    // Asks the service for its address on each call, so clients are made after initTestCase has
    // started it.
    APIClient client() const { return APIClient(m_service.url(QStringLiteral("/api/admin"))); }

    // Fills in user name and password next to the token, so that a request built from them instead
    // of the token would show in the checks.
    static SessionState session(const QString& token) {
        SessionState session;
        session.username = QStringLiteral("admin");
        // Differs from the password given to beginSecurityChange. The expected bodies hold
        // "current pw", so sending this one by mistake fails the comparison.
        session.password = QStringLiteral("not sent");
        session.bearerToken = token;
        return session;
    }

    // Drops the decoded value and keeps just the error, which is empty on success. The default
    // token is the one sendsTheRequest looks for in the Authorization header.
    std::optional<APIError> runOperation(const QString& operation, const APIClient& client,
                                         const QString& token = QStringLiteral("tok-1")) {
        if (operation == u"fetchSecurity")
            return errorOf(outcomeOf(client.fetchSecurity(session(token))));
        // enable and disable are one client call that differs in the flag alone.
        if (operation == u"enable")
            return errorOf(outcomeOf(
                client.beginSecurityChange(session(token), true, QStringLiteral("current pw"))));
        if (operation == u"disable")
            return errorOf(outcomeOf(
                client.beginSecurityChange(session(token), false, QStringLiteral("current pw"))));
        if (operation == u"confirmSecurityChange")
            return errorOf(outcomeOf(client.confirmSecurityChange(
                session(token), QStringLiteral("ch-9"), QStringLiteral("Q1W2E3"))));
        // A mistyped name in a row ends the program. qFatal does not return, so no value is needed
        // after it.
        qFatal("unknown operation");
    }

    // Registers the answer under the bare path for both methods. Requests such as
    // security.php?route=setup still get it, so the query plays no part in the match and the tests
    // check it through the request target.
    void answerAll(const TestService::Answer& answer) {
        m_service.setAnswer("GET", "/api/admin/security.php", answer);
        m_service.setAnswer("POST", "/api/admin/security.php", answer);
    }

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }
    // Qt Test also calls this before each data row, so a count of requests covers one row only.
    void init() {
        m_service.clearRequests();
        QSettings().clear();
        // A fixed language gives the rows a definite value to expect in the body, "vi", and a
        // definite language for the error texts.
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
    }

    void sendsTheRequest_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QJsonObject>("body"); // empty: no body at all
        QTest::addColumn<QByteArray>("answer");
        // Serves both fetchSecurity and the confirmation, which answers with the new security
        // state in the same form.
        const QByteArray security =
            R"({"email":"a@b.c","emailVerified":true,"twoFactorEnabled":false})";
        const QByteArray challenge = R"({"challengeId":"ch","expiresIn":120})";
        QTest::newRow("fetchSecurity")
            << "fetchSecurity" << QByteArray("GET") << QByteArray("/api/admin/security.php")
            << QJsonObject() << security;
        // Switching on uses the route setup and switching off the route disable. The bodies are
        // equal, so the route alone tells the service which change is meant.
        QTest::newRow("switch on")
            << "enable" << QByteArray("POST") << QByteArray("/api/admin/security.php?route=setup")
            << QJsonObject{{"password", "current pw"}, {"language", "vi"}} << challenge;
        QTest::newRow("switch off")
            << "disable" << QByteArray("POST")
            << QByteArray("/api/admin/security.php?route=disable")
            << QJsonObject{{"password", "current pw"}, {"language", "vi"}} << challenge;
        // The confirmation carries no language, unlike the two calls that begin a change.
        QTest::newRow("confirm") << "confirmSecurityChange" << QByteArray("POST")
                                 << QByteArray("/api/admin/security.php?route=confirm")
                                 << QJsonObject{{"challengeId", "ch-9"}, {"code", "Q1W2E3"}}
                                 << security;
    }
    void sendsTheRequest() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, answer);
        // The answer has to suit the operation: a body that cannot be decoded would end the call
        // in an error before the request is looked at.
        answerAll(TestService::json(200, answer));
        const std::optional<APIError> error = runOperation(operation, client());
        QVERIFY2(!error, error ? error->what() : "");

        // Exactly one request, so neither a retry nor a preliminary call goes unnoticed.
        QCOMPARE(m_service.requestCount(), 1);
        const TestService::Request request = m_service.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
        // An empty object in the row stands for no body. The header is checked too, since a
        // Content-Type without content would be wrong as well.
        if (body.isEmpty()) {
            QVERIFY(request.body.isEmpty());
            QVERIFY(!request.hasHeader("Content-Type"));
        } else {
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            // Compared as parsed objects, so the order of members and the spacing do not matter,
            // while an extra member still fails.
            QCOMPARE(parsedObject(request.body), body);
        }
    }

    void answersAreDecoded() {
        // The two flags have opposite values, so mixing them up while decoding would show.
        answerAll(TestService::json(
            200, R"({"email":"a@b.c","emailVerified":false,"twoFactorEnabled":true})"));
        const auto security = outcomeOf(client().fetchSecurity(session(QStringLiteral("t"))));
        QVERIFY(!errorOf(security));
        QCOMPARE(std::get<AccountSecurity>(security).email, QStringLiteral("a@b.c"));
        QVERIFY(!std::get<AccountSecurity>(security).emailVerified);
        QVERIFY(std::get<AccountSecurity>(security).twoFactorEnabled);

        // Leaves out expiresIn on purpose; the check below expects 600 in its place.
        answerAll(TestService::json(200, R"({"challengeId":"x-1","emailHint":"a***"})"));
        const auto challenge =
            outcomeOf(client().beginSecurityChange(session(QStringLiteral("t")), true, QString()));
        QVERIFY(!errorOf(challenge));
        QCOMPARE(std::get<AccountChallenge>(challenge).challengeId, QStringLiteral("x-1"));
        QCOMPARE(std::get<AccountChallenge>(challenge).expiresIn, 600);
        // An empty password goes out as an empty string.
        const QJsonValue password = parsedObject(m_service.lastRequest().body).value("password");
        // toString would also give an empty string for a null or missing member, so the type is
        // checked first.
        QVERIFY(password.isString());
        QCOMPARE(password.toString(), QString());
    }

    void languageFollowsThePreference() {
        // With "system" stored, the language comes from the list of preferred languages, which the
        // test replaces with its own.
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("system"));
        AppLanguage::reloadStoredPreference();
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("vi-VN")});
        answerAll(TestService::json(200, R"({"challengeId":"c"})"));
        QVERIFY(!runOperation(QStringLiteral("enable"), client()));
        QCOMPARE(parsedObject(m_service.lastRequest().body).value("language").toString(),
                 QStringLiteral("vi"));
        // Takes effect without reloading the preference. German is neither of the two supported
        // languages, so English is sent.
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("de-DE")});
        QVERIFY(!runOperation(QStringLiteral("disable"), client()));
        QCOMPARE(parsedObject(m_service.lastRequest().body).value("language").toString(),
                 QStringLiteral("en"));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("en"));
        AppLanguage::reloadStoredPreference();
        QVERIFY(!runOperation(QStringLiteral("enable"), client()));
        QCOMPARE(parsedObject(m_service.lastRequest().body).value("language").toString(),
                 QStringLiteral("en"));
        // Removes the override again, because init resets the settings but not this list.
        AppLanguage::setPreferredLanguagesOverride(std::nullopt);
    }

    // Rows fall into two groups: errors the client raises itself, given by their number in
    // clientError, and http errors, marked -1 and described by text and code.
    void failures_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Either a client error, or an http error with this text (looked up) and code.
        QTest::addColumn<int>("clientError"); // -1: an http error
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("apiErrorCode");
        // The address is not written into the table; failures replaces this marker with the one of
        // the running service.
        const QString service = QStringLiteral("@service@");
        // The space in the host makes the address unusable.
        const QString bad = QStringLiteral("http://bad host/api/admin");
        const QString expired =
            QStringLiteral("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.");
        for (const char* op : {"fetchSecurity", "enable", "disable", "confirmSecurityChange"}) {
            QTest::addRow("%s: empty token", op) << op << service << "" << 200 << QByteArray()
                                                 << int(APIClientError::missingToken) << ""
                                                 << "";
            // Both the base and the token are unusable here, and the base is the one reported,
            // which fixes the order of the two checks.
            QTest::addRow("%s: bad base before empty token", op)
                << op << bad << "" << 200 << QByteArray() << int(APIClientError::invalidBaseURL)
                << ""
                << "";
            // These calls are authorised, so Invalid credentials means that the session has
            // expired, not that a password was wrong.
            QTest::addRow("%s: 401 without code", op)
                << op << service << "tok" << 401
                << QByteArray(R"({"message":"Invalid credentials"})") << -1 << expired << "";
        }
        QTest::newRow("confirm: security without email")
            << "confirmSecurityChange" << service << "tok" << 200
            << QByteArray(R"({"emailVerified":true,"twoFactorEnabled":true})")
            << int(APIClientError::invalidResponse) << ""
            << "";
        QTest::newRow("fetch: twoFactorEnabled missing")
            << "fetchSecurity" << service << "tok" << 200
            << QByteArray(R"({"email":"a","emailVerified":true})")
            << int(APIClientError::invalidResponse) << ""
            << "";
        // An empty id is refused like a missing one. Unlike expiresIn, it has no default to fall
        // back on.
        QTest::newRow("begin: empty challengeId")
            << "enable" << service << "tok" << 200 << QByteArray(R"({"challengeId":""})")
            << int(APIClientError::invalidResponse) << ""
            << "";
        QTest::newRow("begin: no challengeId")
            << "disable" << service << "tok" << 200 << QByteArray(R"({"expiresIn":5})")
            << int(APIClientError::invalidResponse) << ""
            << "";
        QTest::newRow("begin: email_verification_required")
            << "enable" << service << "tok" << 400
            << QByteArray(R"({"message":"x","code":"email_verification_required"})") << -1
            << "Cần email hợp lệ để bật xác minh hai bước."
            << "email_verification_required";
        // The known code outranks the expired-session text that a 401 without a code gets in the
        // loop above.
        QTest::newRow("begin: 401 invalid_credentials keeps its code")
            << "disable" << service << "tok" << 401
            << QByteArray(R"({"message":"x","code":"invalid_credentials"})") << -1
            << "Không tìm thấy tài khoản hoặc sai mật khẩu."
            << "invalid_credentials";
        QTest::newRow("confirm: already_enabled")
            << "confirmSecurityChange" << service << "tok" << 409
            << QByteArray(R"({"message":"x","code":"already_enabled"})") << -1
            << "Xác minh hai bước đã được bật."
            << "already_enabled";
    }
    void failures() {
        QFETCH(QString, operation);
        QFETCH(QString, base);
        QFETCH(QString, token);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, clientError);
        QFETCH(QString, message);
        QFETCH(QString, apiErrorCode);
        answerAll(TestService::json(status, body));
        // A base without the marker, such as the unusable one, passes through unchanged.
        base.replace(QStringLiteral("@service@"), m_service.url(QStringLiteral("/api/admin")));
        const std::optional<APIError> error = runOperation(operation, APIClient(base), token);
        QVERIFY(error);
        if (clientError >= 0) {
            QVERIFY2(error->isClientError(APIClientError::Case(clientError)), error->what());
            // The other client errors in the table, missingToken and invalidBaseURL, must arise
            // before anything is sent. invalidResponse is exempt because it takes an answer to
            // cause it.
            if (clientError != APIClientError::invalidResponse)
                QCOMPARE(m_service.requestCount(), 0);
            return;
        }
        QCOMPARE(error->domain(), QStringLiteral("APIClient"));
        QCOMPARE(error->code(), status);
        QCOMPARE(error->errorDescription(), AppLocalizer::localized(message));
        // Folds a missing code into an empty one, the way the table writes it.
        QCOMPARE(error->apiErrorCode().value_or(QString()), apiErrorCode);
    }
};

QTEST_GUILESS_MAIN(TestAPIClientSecurity)
#include "tst_APIClientSecurity.moc"
