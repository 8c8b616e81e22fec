#include "APIClient.h"
#include "APIClientTestAccess.h"
#include "AppLocalizer.h"
#include "ClientTestSupport.h"
#include "ServiceConfig.h"
#include "TestService.h"
#include "TestSettings.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTest>

namespace {

// A small record for the decoding step of the template.
struct Probe {
    qint64 id = 0;
    std::optional<QDateTime> at;

    static Probe fromJson(const QJsonValue& value) {
        const JsonDecode::ObjectReader reader(value, "Probe");
        return {reader.integer(QLatin1StringView("id")),
                reader.optionalDate(QLatin1StringView("at"))};
    }
};

struct ProbeBody {
    QString name;
    QJsonObject toJson() const { return {{QStringLiteral("name"), name}}; }
};

SessionState sessionWithToken(const QString& token) {
    SessionState session;
    session.username = QStringLiteral("admin");
    session.password = QStringLiteral("secret password");
    session.bearerToken = token;
    return session;
}

} // namespace

Q_DECLARE_METATYPE(APIClientError)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAPIClientRequest : public QObject {
    Q_OBJECT

    TestService m_service;

    APIClient client() const {
        return APIClient(m_service.url(QStringLiteral("/api/admin")),
                         m_service.url(QStringLiteral("/api/app/index.php")));
    }

    template <typename Response = EmptyResponse>
    std::variant<Response, APIError> run(const APIClient& client, SessionState session,
                                         QString path, QByteArray method, bool authorised = true,
                                         bool appRoute = false,
                                         std::optional<QString> route = std::nullopt) {
        return outcomeOf(APIClientTestAccess::request<Response>(
            client, std::move(session), std::move(path), std::move(method), authorised, appRoute,
            std::move(route)));
    }

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }
    void init() {
        m_service.clearRequests();
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
    }

    void defaultClientUsesTheBuildSetting() {
        const APIClient client;
        QCOMPARE(client.adminBaseURLString(),
                 QString::fromLatin1(ServiceConfig::origin) + QStringLiteral("/api/admin"));
        QCOMPARE(client.appRouteEndpoint(),
                 QString::fromLatin1(ServiceConfig::origin) + QStringLiteral("/api/app/index.php"));
        QCOMPARE(client.transferTimeoutMs(), 60000);
        // One manager for the whole process, which refuses redirects to other origins.
        QCOMPARE(APIClient::sharedNetworkAccessManager(), APIClient::sharedNetworkAccessManager());
        QCOMPARE(APIClient::sharedNetworkAccessManager()->redirectPolicy(),
                 QNetworkRequest::SameOriginRedirectPolicy);
    }

    void formsTheTarget_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("appRoute");
        QTest::addColumn<std::optional<QString>>("route");
        QTest::addColumn<QByteArray>("target");
        using Route = std::optional<QString>;
        QTest::newRow("admin path")
            << "/api/admin"
            << "packages" << false << Route() << QByteArray("/api/admin/packages");
        QTest::newRow("base with trailing slash keeps both slashes")
            << "/api/admin/"
            << "packages" << false << Route() << QByteArray("/api/admin//packages");
        QTest::newRow("admin route item") << "/api/admin"
                                          << "security.php" << false << Route("setup")
                                          << QByteArray("/api/admin/security.php?route=setup");
        QTest::newRow("empty route is still an item")
            << "/api/admin"
            << "security.php" << false << Route(QString(""))
            << QByteArray("/api/admin/security.php?route=");
        QTest::newRow("route replaces a query of the base")
            << "/api/admin?x=1&y=2"
            << "" << false << Route("confirm") << QByteArray("/api/admin?route=confirm");
        QTest::newRow("app route takes the path as route")
            << "/elsewhere"
            << "register" << true << Route("setup")
            << QByteArray("/api/app/index.php?route=register");
        QTest::newRow("app route ignores the admin base")
            << "not a base"
            << "verify-email" << true << Route()
            << QByteArray("/api/app/index.php?route=verify-email");
    }
    void formsTheTarget() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(bool, appRoute);
        QFETCH(std::optional<QString>, route);
        QFETCH(QByteArray, target);
        const QString baseText = base.startsWith(u'/') ? m_service.url(base) : base;
        const APIClient client(baseText, m_service.url(QStringLiteral("/api/app/index.php")));
        const auto outcome =
            run(client, sessionWithToken(QStringLiteral("t")), path, "GET", true, appRoute, route);
        QVERIFY(!errorOf(outcome) || errorOf(outcome)->kind() == APIError::Kind::http);
        QCOMPARE(m_service.requestCount(), 1);
        QCOMPARE(m_service.lastRequest().target, target);
    }

    void refusesBeforeSending_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<APIClientError>("expected");
        const QString good = QStringLiteral("@service@/api/admin");
        QTest::newRow("unparseable base")
            << "http://exa mple.com/api"
            << "token" << true << APIClientError(APIClientError::invalidBaseURL);
        QTest::newRow("unparseable base wins over a missing token")
            << "http://exa mple.com/api"
            << "" << true << APIClientError(APIClientError::invalidBaseURL);
        QTest::newRow("base without scheme or host")
            << "api/admin"
            << "token" << true << APIClientError(APIClientError::invalidBaseURL);
        QTest::newRow("bad percent escape")
            << "http://127.0.0.1/%zz"
            << "token" << false << APIClientError(APIClientError::invalidBaseURL);
        QTest::newRow("scheme other than http")
            << "ftp://127.0.0.1/api"
            << "" << false << APIClientError(APIClientError::invalidBaseURL);
        QTest::newRow("empty token")
            << good << "" << true << APIClientError(APIClientError::missingToken);
        QTest::newRow("token with a line feed")
            << good << "abc\nX-Injected: 1" << true << APIClientError(APIClientError::missingToken);
        QTest::newRow("token with a carriage return")
            << good << "abc\rdef" << true << APIClientError(APIClientError::missingToken);
    }
    void refusesBeforeSending() {
        QFETCH(QString, base);
        QFETCH(QString, token);
        QFETCH(bool, authorised);
        QFETCH(APIClientError, expected);
        base.replace(QStringLiteral("@service@"), m_service.origin());
        const APIClient client(base, m_service.url(QStringLiteral("/api/app/index.php")));
        const auto outcome =
            run(client, sessionWithToken(token), QStringLiteral("packages"), "GET", authorised);
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isClientError(expected), errorOf(outcome)->what());
        QCOMPARE(m_service.requestCount(), 0);
    }

    void sendsTheHeadersItControls_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("authorised GET") << "tok-123" << true << false << QByteArray("GET");
        QTest::newRow("token of spaces is sent") << "   " << true << false << QByteArray("GET");
        QTest::newRow("unauthorised with empty token") << "" << false << false << QByteArray("GET");
        QTest::newRow("unauthorised POST with body") << "" << false << true << QByteArray("POST");
        QTest::newRow("authorised PATCH with body")
            << "a.b/c+d=" << true << true << QByteArray("PATCH");
        QTest::newRow("DELETE without body") << "tok" << true << false << QByteArray("DELETE");
        QTest::newRow("POST without body") << "tok" << true << false << QByteArray("POST");
    }
    void sendsTheHeadersItControls() {
        QFETCH(QString, token);
        QFETCH(bool, authorised);
        QFETCH(bool, withBody);
        QFETCH(QByteArray, method);
        m_service.setAnswer(method, "/api/admin/things", TestService::json(200, "{\"id\":1}"));
        const APIClient client = this->client();
        std::variant<Probe, APIError> outcome = APIError(APIClientError::invalidResponse);
        if (withBody) {
            outcome = outcomeOf(APIClientTestAccess::request<Probe, ProbeBody>(
                client, sessionWithToken(token), QStringLiteral("things"), method,
                ProbeBody{QStringLiteral("Gói \"A\"")}, authorised));
        } else {
            outcome = run<Probe>(client, sessionWithToken(token), QStringLiteral("things"), method,
                                 authorised);
        }
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(std::get<Probe>(outcome).id, 1);

        QCOMPARE(m_service.requestCount(), 1);
        const TestService::Request request = m_service.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.hasHeader("Authorization"), authorised);
        if (authorised)
            QCOMPARE(request.header("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(request.hasHeader("Content-Type"), withBody);
        if (withBody) {
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            const QList<QByteArray> names = request.headerNames();
            QVERIFY(names.indexOf("Accept") < names.indexOf("Content-Type"));
            QCOMPARE(parsedObject(request.body),
                     (QJsonObject{{QStringLiteral("name"), QStringLiteral("Gói \"A\"")}}));
        } else {
            QVERIFY(request.body.isEmpty());
        }
        // Nothing of the session but the token leaves the console.
        QVERIFY(!request.body.contains("secret password"));
    }

    void statusBoundaries_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("bodyRead");
        // 1xx and 304 answers carry no body in HTTP, so Qt does not read one.
        QTest::newRow("199") << 199 << false << false;
        QTest::newRow("200") << 200 << true << true;
        QTest::newRow("201") << 201 << true << true;
        QTest::newRow("299") << 299 << true << true;
        QTest::newRow("300") << 300 << false << true;
        QTest::newRow("304") << 304 << false << false;
        QTest::newRow("404") << 404 << false << true;
        QTest::newRow("500") << 500 << false << true;
    }
    void statusBoundaries() {
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(bool, bodyRead);
        m_service.setAnswer("GET", "/api/admin/status",
                            TestService::json(status, "{\"message\":\"nope\",\"id\":7}"));
        const auto outcome = run<Probe>(client(), sessionWithToken(QStringLiteral("t")),
                                        QStringLiteral("status"), "GET");
        if (success) {
            QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
            QCOMPARE(std::get<Probe>(outcome).id, 7);
        } else {
            QVERIFY(errorOf(outcome));
            const APIError error = *errorOf(outcome);
            QCOMPARE(error.kind(), APIError::Kind::http);
            QCOMPARE(error.domain(), QStringLiteral("APIClient"));
            QCOMPARE(error.code(), status);
            if (bodyRead)
                QCOMPARE(error.errorDescription(), QStringLiteral("nope"));
        }
    }

    void decodesSuccessBodies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("typedSucceeds");
        QTest::newRow("object") << 200 << QByteArray(R"({"id": 3, "at": "2025-01-31T08:00:00Z"})")
                                << true;
        QTest::newRow("zone offset")
            << 200 << QByteArray(R"({"id": 3, "at": "2025-01-31T15:00:00+07:00"})") << true;
        QTest::newRow("204 empty") << 204 << QByteArray() << false;
        QTest::newRow("200 empty") << 200 << QByteArray() << false;
        QTest::newRow("html page") << 200 << QByteArray("<html><body>ok</body></html>") << false;
        QTest::newRow("missing member") << 200 << QByteArray(R"({"at": null})") << false;
        QTest::newRow("fractional seconds")
            << 200 << QByteArray(R"({"id": 3, "at": "2025-01-31T08:00:00.5Z"})") << false;
        QTest::newRow("array") << 200 << QByteArray("[]") << false;
    }
    void decodesSuccessBodies() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, typedSucceeds);
        m_service.setAnswer("GET", "/api/admin/body", TestService::json(status, body));
        const auto typed = run<Probe>(client(), sessionWithToken(QStringLiteral("t")),
                                      QStringLiteral("body"), "GET");
        if (typedSucceeds) {
            QVERIFY(!errorOf(typed));
            QCOMPARE(std::get<Probe>(typed).id, 3);
            QCOMPARE(std::get<Probe>(typed).at->toSecsSinceEpoch(),
                     QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC).toSecsSinceEpoch());
        } else {
            QVERIFY(errorOf(typed));
            QVERIFY2(errorOf(typed)->isClientError(APIClientError::invalidResponse),
                     errorOf(typed)->what());
        }
        // An ignored answer is never read.
        const auto ignored = run<EmptyResponse>(client(), sessionWithToken(QStringLiteral("t")),
                                                QStringLiteral("body"), "GET");
        QVERIFY(!errorOf(ignored));
    }

    void transportFailuresPassThrough() {
        // Nobody listens on a port that was just released.
        quint16 freePort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            freePort = probe.serverPort();
        }
        const APIClient refused(QStringLiteral("http://127.0.0.1:%1/api/admin").arg(freePort));
        auto outcome =
            run(refused, sessionWithToken(QStringLiteral("t")), QStringLiteral("packages"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY(errorOf(outcome)->isURLLoadingError());
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::ConnectionRefusedError);

        // An answer that is not HTTP at all.
        TestService::Answer garbage;
        garbage.raw = "this is not http\r\n\r\n";
        m_service.setAnswer("GET", "/api/admin/garbage", garbage);
        outcome =
            run(client(), sessionWithToken(QStringLiteral("t")), QStringLiteral("garbage"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());

        // The connection drops in the middle of the body, after the status line.
        TestService::Answer cut;
        cut.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nContent-Type: application/json\r\n"
                  "\r\n{\"id\":";
        m_service.setAnswer("GET", "/api/admin/cut", cut);
        outcome =
            run(client(), sessionWithToken(QStringLiteral("t")), QStringLiteral("cut"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());
    }

    void givesUpWhenNoDataMoves() {
        TestService::Answer silent;
        silent.hold = true;
        m_service.setAnswer("GET", "/api/admin/slow", silent);
        APIClient client = this->client();
        client.setTransferTimeoutMs(300);
        const auto outcome =
            run(client, sessionWithToken(QStringLiteral("t")), QStringLiteral("slow"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());
        // Qt ends a request that times out as cancelled.
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::OperationCanceledError);
        QCOMPARE(m_service.requestCount(), 1);
        QTRY_COMPARE(m_service.abandonedCount(), 1);
        m_service.release();
    }

    void answerAfterADelayArrives() {
        TestService::Answer late = TestService::json(200, "{\"id\": 9}");
        late.delayMs = 200;
        m_service.setAnswer("GET", "/api/admin/late", late);
        const auto outcome = run<Probe>(client(), sessionWithToken(QStringLiteral("t")),
                                        QStringLiteral("late"), "GET");
        QVERIFY(!errorOf(outcome));
        QCOMPARE(std::get<Probe>(outcome).id, 9);
    }

    void unauthorisedAnswersStayReadable() {
        // Qt would ask for credentials on a Basic challenge; the client never answers, and the
        // body of the 401 still decides the message.
        TestService::Answer answer =
            TestService::json(401, R"({"message":"x","code":"invalid_credentials"})");
        answer.headers.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"admin\"")));
        m_service.setAnswer("POST", "/api/admin/login.php", answer);
        const auto outcome = outcomeOf(APIClientTestAccess::request<Probe, ProbeBody>(
            client(), SessionState{}, QStringLiteral("login.php"), "POST", ProbeBody{}, false));
        QVERIFY(errorOf(outcome));
        QCOMPARE(errorOf(outcome)->code(), 401);
        QCOMPARE(errorOf(outcome)->apiErrorCode(), QStringLiteral("invalid_credentials"));
        QCOMPARE(m_service.requestCount(), 1);
        QVERIFY(!m_service.lastRequest().hasHeader("Authorization"));
    }

    void redirectsStayOnTheSameOrigin() {
        TestService other;
        QVERIFY(other.start());
        other.setAnswer("GET", "/api/admin/moved", TestService::json(200, "{\"id\": 2}"));

        // Within the service: followed, with the token.
        TestService::Answer inside;
        inside.status = 302;
        inside.headers = {{"Location", m_service.url(QStringLiteral("/api/admin/here")).toUtf8()}};
        m_service.setAnswer("GET", "/api/admin/inside", inside);
        m_service.setAnswer("GET", "/api/admin/here", TestService::json(200, "{\"id\": 1}"));
        auto outcome = run<Probe>(client(), sessionWithToken(QStringLiteral("tok")),
                                  QStringLiteral("inside"), "GET");
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(std::get<Probe>(outcome).id, 1);
        QCOMPARE(m_service.lastRequest().path(), QByteArray("/api/admin/here"));

        // To another origin: refused, and the other host never sees the token.
        TestService::Answer away;
        away.status = 302;
        away.headers = {{"Location", other.url(QStringLiteral("/api/admin/moved")).toUtf8()}};
        m_service.setAnswer("GET", "/api/admin/away", away);
        outcome = run<Probe>(client(), sessionWithToken(QStringLiteral("tok")),
                             QStringLiteral("away"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::InsecureRedirectError);
        QCOMPARE(other.requestCount(), 0);
    }

    void aTaskOutlivesItsClient() {
        TestService::Answer late = TestService::json(200, "{\"id\": 4}");
        late.delayMs = 100;
        m_service.setAnswer("GET", "/api/admin/me", late);
        m_service.setAnswer("POST", "/api/app/index.php", late);
        auto fetch = [this] {
            const APIClient client = this->client();
            return client.fetchMe(sessionWithToken(QStringLiteral("t")));
        }();
        auto verify = [this] {
            const APIClient client = this->client();
            return client.verifyEmail(QStringLiteral("c"), QStringLiteral("123456"));
        }();
        const auto fetched = outcomeOf(std::move(fetch));
        QVERIFY2(!errorOf(fetched), errorOf(fetched) ? errorOf(fetched)->what() : "");
        QCOMPARE(std::get<AdminUser>(fetched).id, 4);
        QVERIFY(!errorOf(outcomeOf(std::move(verify))));
    }

    void everyReplyIsDeleted() {
        QNetworkAccessManager network;
        const APIClient client(m_service.url(QStringLiteral("/api/admin")), QString(), &network);
        m_service.setAnswer("GET", "/api/admin/ok", TestService::json(200, "{}"));
        m_service.setAnswer("GET", "/api/admin/bad", TestService::json(500, "{}"));
        QVERIFY(!errorOf(
            run(client, sessionWithToken(QStringLiteral("t")), QStringLiteral("ok"), "GET")));
        QVERIFY(errorOf(
            run(client, sessionWithToken(QStringLiteral("t")), QStringLiteral("bad"), "GET")));
        // A task nobody waits for any more still finishes and removes its reply.
        TestService::Answer held;
        held.hold = true;
        m_service.setAnswer("GET", "/api/admin/held", held);
        {
            auto task = APIClientTestAccess::request<EmptyResponse>(
                client, sessionWithToken(QStringLiteral("t")), QStringLiteral("held"), "GET", true);
            QTRY_COMPARE(m_service.lastRequest().path(), QByteArray("/api/admin/held"));
        }
        QCOMPARE(network.findChildren<QNetworkReply*>().size(), 1);
        m_service.release();
        QTRY_VERIFY(network.findChildren<QNetworkReply*>().isEmpty());
    }

    void certificatesAreVerified() {
        TestService secure(TestService::Mode::https);
        QVERIFY2(secure.start(), qPrintable(secure.errorString()));
        secure.setAnswer("GET", "/api/admin/me", TestService::json(200, "{\"id\": 5}"));
        const APIClient client(secure.url(QStringLiteral("/api/admin")));

        // A certificate nobody vouches for: refused, nothing is sent.
        auto outcome = run<Probe>(client, sessionWithToken(QStringLiteral("tok")),
                                  QStringLiteral("me"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY(errorOf(outcome)->isURLLoadingError());
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(secure.requestCount(), 0);

        // The same service, once its certificate is trusted.
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificate(secure.certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
        APIClient::sharedNetworkAccessManager()->clearConnectionCache();
        outcome = run<Probe>(client, sessionWithToken(QStringLiteral("tok")), QStringLiteral("me"),
                             "GET");
        QSslConfiguration::setDefaultConfiguration(original);
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(std::get<Probe>(outcome).id, 5);
        QCOMPARE(secure.lastRequest().header("Authorization"), QByteArray("Bearer tok"));
    }

    void clientErrorsAreDescribedWhenRead() {
        const APIError error(APIClientError::missingToken);
        QCOMPARE(error.kind(), APIError::Kind::client);
        QCOMPARE(error.domain(), QString());
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("en"));
        QCOMPARE(error.errorDescription(),
                 AppLocalizer::localized("Bạn chưa đăng nhập.", AppLanguage::en));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        QCOMPARE(error.errorDescription(),
                 AppLocalizer::localized("Bạn chưa đăng nhập.", AppLanguage::vi));
        QCOMPARE(APIClientError(APIClientError::invalidBaseURL).errorDescription(),
                 AppLocalizer::localized("Cấu hình server không hợp lệ.", AppLanguage::vi));
        QCOMPARE(APIClientError(APIClientError::invalidResponse).errorDescription(),
                 AppLocalizer::localized("Server trả về dữ liệu không hợp lệ.", AppLanguage::vi));
    }
};

QTEST_GUILESS_MAIN(TestAPIClientRequest)
#include "tst_APIClientRequest.moc"
