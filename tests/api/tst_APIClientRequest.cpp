/*
 * Runs the client's request template over real local connections against a small test service and
 * checks both ends: the outcome the caller gets and the requests the service recorded. A typical
 * test sets an answer for a method and path, runs one request to its end through outcomeOf, then
 * compares the decoded value or the APIError and the recorded request. One service serves the
 * whole class, so it is started once before the first test and its records are cleared before each
 * row. Tests that depend on connection reuse or on counting replies bring their own network
 * manager, because the process-wide one may hold connections from earlier tests.
 */
#include "APIClient.h"
#include "APIClientTestAccess.h"
#include "AppLocalizer.h"
#include "ClientTestSupport.h"
#include "SentinelRequest.h"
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
    // Answers such as {"id":1} carry no date and still decode; decodesSuccessBodies is the test
    // that reads this field.
    std::optional<QDateTime> at;

    // The template decodes a typed answer through this function. The braces fill the fields by
    // position, so the order here must stay that of the declarations: id, then at. A body without
    // "id", such as {"at": null}, ends as invalidResponse.
    static Probe fromJson(const QJsonValue& value) {
        const JsonDecode::ObjectReader reader(value, "Probe");
        return {reader.integer(QLatin1StringView("id")),
                reader.optionalDate(QLatin1StringView("at"))};
    }
};

// The body type handed to the template's second argument; toJson supplies the object that is sent.
// A default ProbeBody{} still sends a body, with an empty name.
struct ProbeBody {
    QString name;
    QJsonObject toJson() const { return {{QStringLiteral("name"), name}}; }
};

// The password is filled in on purpose: sendsTheHeadersItControls searches the sent body for this
// very text, which would prove nothing if the session had none.
SessionState sessionWithToken(const QString& token) {
    SessionState session;
    session.username = QStringLiteral("admin");
    session.password = QStringLiteral("secret password");
    session.bearerToken = token;
    return session;
}

} // namespace

// QTest::addColumn and QFETCH need these types known to the meta-type system. The macro
// specialises a Qt template, so it has to stand at global scope and before the first use in the
// class.
Q_DECLARE_METATYPE(APIClientError)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAPIClientRequest : public QObject {
    Q_OBJECT

    static constexpr qint64 successLimit = 64 * 1024;

    // Qt Test runs all slots on the same object, so this service and its port last for the whole
    // run. Counters that init() does not reset for certain, such as abandonedCount, are therefore
    // compared with a value taken at the start of the test.
    TestService m_service;

    // Makes a new client on each call, so a test can change its time-out or size limit without
    // touching other tests. Both addresses lead to the same service: "/api/admin" plus a path for
    // admin requests, and the fixed "index.php" endpoint for app routes.
    APIClient client() const {
        return APIClient(m_service.url(QStringLiteral("/api/admin")),
                         m_service.url(QStringLiteral("/api/app/index.php")));
    }

    // Sends a request without a body and waits for its end; the variant holds either the decoded
    // answer or the error, which errorOf looks up. With the default EmptyResponse the content of a
    // successful answer plays no part, which suits tests about targets, refusals and transport
    // failures.
    template <typename Response = EmptyResponse>
    std::variant<Response, APIError> run(const APIClient& client, SessionState session,
                                         QString path, QByteArray method, bool authorised = true,
                                         bool appRoute = false,
                                         std::optional<QString> route = std::nullopt) {
        return outcomeOf(APIClientTestAccess::request<Response>(
            client, std::move(session), std::move(path), std::move(method), authorised, appRoute,
            std::move(route)));
    }

    // A write to "write", with the body {"name":"once"} or none.
    std::variant<Probe, APIError> sendWrite(const APIClient& client, QByteArray method,
                                            bool withBody) {
        // A body needs the template's second type argument and comes before the authorised flag,
        // so the two cases cannot share one call. Both send the token "t" and reach
        // /api/admin/write when the client uses the usual base.
        if (withBody)
            return outcomeOf(APIClientTestAccess::request<Probe, ProbeBody>(
                client, sessionWithToken(QStringLiteral("t")), QStringLiteral("write"), method,
                ProbeBody{QStringLiteral("once")}, true));
        return run<Probe>(client, sessionWithToken(QStringLiteral("t")), QStringLiteral("write"),
                          method);
    }

private Q_SLOTS:
    // Settings are isolated first because init() writes the language preference before every row.
    // If the service does not start, Qt Test runs none of the tests, so they need not check for
    // it.
    void initTestCase() {
        useIsolatedSettings();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }
    // Runs before every test function and every data row. Clearing the records lets a row expect
    // absolute counts such as requestCount() == 1. The language is set again each time because
    // clientErrorsAreDescribedWhenRead switches it and could stop halfway; the reload has to
    // follow the write to pick up the new value.
    void init() {
        m_service.clearRequests();
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
    }

    void defaultClientUsesTheBuildSetting() {
        const APIClient client;
        QCOMPARE(client.adminBaseURLString(),
                 QString::fromLatin1(ServiceConfig::origin) + QStringLiteral("/api/admin"));
        QCOMPARE(client.appRouteEndpoint(),
                 QString::fromLatin1(ServiceConfig::origin) + QStringLiteral("/api/app/index.php"));
        // One minute. Tests that wait for a time-out lower it on their own client instead of
        // changing this default.
        QCOMPARE(client.transferTimeoutMs(), 60000);
        // 134,217,728 bytes, which still fits in an int, so the product is computed without
        // overflow.
        QCOMPARE(client.maxAnswerBytes(), 128 * 1024 * 1024);
        // One manager for the whole process; the client follows redirects itself.
        QCOMPARE(APIClient::sharedNetworkAccessManager(), APIClient::sharedNetworkAccessManager());
        // With the manual policy Qt hands a 3xx answer back unfollowed. The redirect tests below
        // rely on this: the client itself decides on origin, method, body and the number of hops.
        QCOMPARE(APIClient::sharedNetworkAccessManager()->redirectPolicy(),
                 QNetworkRequest::ManualRedirectPolicy);
    }

    void formsTheTarget_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("appRoute");
        // Optional rather than a plain string, because no route and an empty route give different
        // targets.
        QTest::addColumn<std::optional<QString>>("route");
        QTest::addColumn<QByteArray>("target");
        using Route = std::optional<QString>;
        QTest::newRow("admin path")
            << "/api/admin"
            << "packages" << false << Route() << QByteArray("/api/admin/packages");
        // The path is joined with a slash of its own and the base is not normalised: "/api/admin/"
        // and "packages" give "/api/admin//packages".
        QTest::newRow("base with trailing slash keeps both slashes")
            << "/api/admin/"
            << "packages" << false << Route() << QByteArray("/api/admin//packages");
        QTest::newRow("admin route item") << "/api/admin"
                                          << "security.php" << false << Route("setup")
                                          << QByteArray("/api/admin/security.php?route=setup");
        // The optional holds an empty string, so the query item is written with nothing after the
        // equals sign. Route() in the first row adds no query at all.
        QTest::newRow("empty route is still an item")
            << "/api/admin"
            << "security.php" << false << Route(QString(""))
            << QByteArray("/api/admin/security.php?route=");
        // The items x=1 and y=2 disappear, as the route sets the whole query. The empty path adds
        // no slash either: the target is "/api/admin" and not "/api/admin/".
        QTest::newRow("route replaces a query of the base")
            << "/api/admin?x=1&y=2"
            << "" << false << Route("confirm") << QByteArray("/api/admin?route=confirm");
        // With appRoute set, "register" becomes the route value; the route argument "setup" and
        // the base "/elsewhere" both go unused.
        QTest::newRow("app route takes the path as route")
            << "/elsewhere"
            << "register" << true << Route("setup")
            << QByteArray("/api/app/index.php?route=register");
        // This base has no scheme or host, and refusesBeforeSending shows that such a base is
        // turned down for an admin request. The row passes because an app route does not look at
        // it.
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
        // Bases that begin with a slash get the service's address in front; "not a base" must
        // reach the client as it stands.
        const QString baseText = base.startsWith(u'/') ? m_service.url(base) : base;
        const APIClient client(baseText, m_service.url(QStringLiteral("/api/app/index.php")));
        const auto outcome =
            run(client, sessionWithToken(QStringLiteral("t")), path, "GET", true, appRoute, route);
        // The row is about the target, so an HTTP error status is as good as a success. Another
        // kind of error would mean that the request was refused or broke on the way.
        QVERIFY(!errorOf(outcome) || errorOf(outcome)->kind() == APIError::Kind::http);
        QCOMPARE(m_service.requestCount(), 1);
        // Compares the raw request target with its query, byte for byte, so a doubled slash or a
        // lost "route=" shows up.
        QCOMPARE(m_service.lastRequest().target, target);
    }

    // The rows also fix the order of the checks: the address comes first, then the token, and the
    // token counts only when the request is authorised.
    void refusesBeforeSending_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<APIClientError>("expected");
        // A placeholder for the service's origin, which the test puts in before it builds the
        // client.
        const QString good = QStringLiteral("@service@/api/admin");
        QTest::newRow("unparseable base")
            << "http://exa mple.com/api"
            << "token" << true << APIClientError(APIClientError::invalidBaseURL);
        // Both the address and the token are wrong here; the expected value tells which check
        // comes first.
        QTest::newRow("unparseable base wins over a missing token")
            << "http://exa mple.com/api"
            << "" << true << APIClientError(APIClientError::invalidBaseURL);
        QTest::newRow("base without scheme or host")
            << "api/admin"
            << "token" << true << APIClientError(APIClientError::invalidBaseURL);
        // "%zz" is no percent escape, as two hex digits have to follow the sign. The request is
        // not authorised, so the refusal can only come from the address.
        QTest::newRow("bad percent escape")
            << "http://127.0.0.1/%zz"
            << "token" << false << APIClientError(APIClientError::invalidBaseURL);
        // This address parses well and has a host, so the row covers the check of the scheme
        // alone. The empty token does not matter without authorisation.
        QTest::newRow("scheme other than http")
            << "ftp://127.0.0.1/api"
            << "" << false << APIClientError(APIClientError::invalidBaseURL);
        QTest::newRow("empty token")
            << good << "" << true << APIClientError(APIClientError::missingToken);
        // Inside a header value a line feed would end the line and make "X-Injected: 1" a header
        // of its own, so the client treats such a token as no token.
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
        // A failed QVERIFY returns from the test function, which keeps the next line from
        // dereferencing a null error.
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isClientError(expected), errorOf(outcome)->what());
        // For the rows that use the service's own address, this shows that the token is checked
        // before anything goes out and not after an answer.
        QCOMPARE(m_service.requestCount(), 0);
    }

    void sendsTheHeadersItControls_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("authorised");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("authorised GET") << "tok-123" << true << false << QByteArray("GET");
        // Spaces are not an empty token and are not trimmed: the header value is "Bearer "
        // followed by three spaces, ten characters in all.
        QTest::newRow("token of spaces is sent") << "   " << true << false << QByteArray("GET");
        // The empty token that refusesBeforeSending sees rejected is accepted here, because an
        // unauthorised request never uses it.
        QTest::newRow("unauthorised with empty token") << "" << false << false << QByteArray("GET");
        QTest::newRow("unauthorised POST with body") << "" << false << true << QByteArray("POST");
        // The dot, slash, plus and equals sign must arrive unescaped, since the header is compared
        // with the token's own bytes.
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
        // Starts as an error, so the checks below cannot pass on a default value if a branch
        // leaves it unassigned.
        std::variant<Probe, APIError> outcome = APIError(APIClientError::invalidResponse);
        if (withBody) {
            // The name holds letters outside ASCII and quotation marks, so it survives only if the
            // body is written as UTF-8 with the quotes escaped.
            outcome = outcomeOf(APIClientTestAccess::request<Probe, ProbeBody>(
                client, sessionWithToken(token), QStringLiteral("things"), method,
                ProbeBody{QStringLiteral("Gói \"A\"")}, authorised));
        } else {
            outcome = run<Probe>(client, sessionWithToken(token), QStringLiteral("things"), method,
                                 authorised);
        }
        // The message may be evaluated even when the check holds, and errorOf is null then; the
        // conditional avoids a null dereference. The same pattern returns in later tests.
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(std::get<Probe>(outcome).id, 1);

        QCOMPARE(m_service.requestCount(), 1);
        const TestService::Request request = m_service.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.hasHeader("Authorization"), authorised);
        if (authorised)
            QCOMPARE(request.header("Authorization"), "Bearer " + token.toUtf8());
        // The header follows the body and not the method: "POST without body" must come without a
        // Content-Type.
        QCOMPARE(request.hasHeader("Content-Type"), withBody);
        if (withBody) {
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            const QList<QByteArray> names = request.headerNames();
            // indexOf gives -1 for a name it does not find, which would make this comparison
            // misleading; the checks above have already shown that both headers are there.
            QVERIFY(names.indexOf("Accept") < names.indexOf("Content-Type"));
            // Compares parsed objects, so the spacing and escaping that the client chooses for its
            // JSON are free to change.
            QCOMPARE(parsedObject(request.body),
                     (QJsonObject{{QStringLiteral("name"), QStringLiteral("Gói \"A\"")}}));
        } else {
            QVERIFY(request.body.isEmpty());
        }
        // Nothing of the session but the token leaves the console.
        QVERIFY(!request.body.contains("secret password"));
    }

    // The rows sit on both sides of each edge: 199 and 200, 299 and 300. Success means 200 to 299.
    void statusBoundaries_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("bodyRead");
        // 1xx and 304 answers carry no body in HTTP, so Qt does not read one.
        QTest::newRow("199") << 199 << false << false;
        QTest::newRow("200") << 200 << true << true;
        QTest::newRow("201") << 201 << true << true;
        QTest::newRow("299") << 299 << true << true;
        // No Location header comes with this answer, so it is reported as an ordinary HTTP error
        // with the service's message.
        QTest::newRow("300") << 300 << false << true;
        QTest::newRow("304") << 304 << false << false;
        QTest::newRow("404") << 404 << false << true;
        QTest::newRow("500") << 500 << false << true;
    }
    void statusBoundaries() {
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(bool, bodyRead);
        // One body serves all rows: "id" is what a success decodes and "message" is what an error
        // shows.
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
            // Where Qt reads no body the service's text cannot reach the error, so those rows
            // check the kind, domain and code and leave the description open.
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
        // 15:00 at +07:00 is 08:00 UTC, the same instant as in the row above, so both rows share
        // one expected value.
        QTest::newRow("zone offset")
            << 200 << QByteArray(R"({"id": 3, "at": "2025-01-31T15:00:00+07:00"})") << true;
        // A success status does not excuse an empty body when a typed answer is expected; the same
        // answer is fine for EmptyResponse, as the end of the test shows.
        QTest::newRow("204 empty") << 204 << QByteArray() << false;
        QTest::newRow("200 empty") << 200 << QByteArray() << false;
        QTest::newRow("html page") << 200 << QByteArray("<html><body>ok</body></html>") << false;
        QTest::newRow("missing member") << 200 << QByteArray(R"({"at": null})") << false;
        // The date reader refuses fractions of a second, and a bad optional member fails the whole
        // record: "at" is not quietly left empty.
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
            // Both succeeding rows carry "at", so the optional may be dereferenced. Comparing
            // seconds since the epoch compares instants, whatever offset the text used.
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
        // Every status in the table is a 2xx, so even the HTML page and the empty body count as
        // success once the caller wants no data.
        QVERIFY(!errorOf(ignored));
    }

    // Three breaks at different stages (no connection, no valid status line, half a body) must all
    // come back as loading errors and not as HTTP or decoding errors.
    void transportFailuresPassThrough() {
        // Nobody listens on a port that was just released.
        quint16 freePort = 0;
        {
            // Port 0 lets the system choose a free port. The server closes at the end of this
            // block, which is why the number is copied out first.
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
        // raw replaces the whole answer, status line included, so the service sends exactly these
        // bytes.
        garbage.raw = "this is not http\r\n\r\n";
        m_service.setAnswer("GET", "/api/admin/garbage", garbage);
        outcome =
            run(client(), sessionWithToken(QStringLiteral("t")), QStringLiteral("garbage"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());

        // The connection drops in the middle of the body, after the status line.
        TestService::Answer cut;
        // The header promises 100 bytes but only the six bytes {"id": follow. The status is
        // already 200 by then, so the client must not take the status alone for success.
        cut.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nContent-Type: application/json\r\n"
                  "\r\n{\"id\":";
        m_service.setAnswer("GET", "/api/admin/cut", cut);
        // The answer type is EmptyResponse, so the error has to come from the broken transfer and
        // cannot come from decoding the half object.
        outcome =
            run(client(), sessionWithToken(QStringLiteral("t")), QStringLiteral("cut"), "GET");
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());
    }

    // The service received the request but its answer does not come in time. A read simply
    // failed; a write may have been carried out, and the error says so.
    void givesUpWhenNoDataMoves_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("GET") << QByteArray("GET") << false;
        QTest::newRow("POST with body") << QByteArray("POST") << true;
        QTest::newRow("PATCH") << QByteArray("PATCH") << true;
        QTest::newRow("DELETE") << QByteArray("DELETE") << false;
    }
    void givesUpWhenNoDataMoves() {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        TestService::Answer silent;
        // The service takes the request and keeps it unanswered until release() is called, so the
        // client's own limit is what ends the wait.
        silent.hold = true;
        m_service.setAnswer(method, "/api/admin/write", silent);
        APIClient client = this->client();
        // 300 ms instead of the default minute keeps the four rows short.
        client.setTransferTimeoutMs(300);
        // The count runs on through the rows, so the check below looks for one more than this
        // value.
        const int abandoned = m_service.abandonedCount();
        const auto outcome = sendWrite(client, method, withBody);
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());
        // Qt ends a request that times out as cancelled.
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::OperationCanceledError);
        // Only the GET row expects false. For the three writes the service may have acted before
        // the client gave up, and the caller has to be told.
        QCOMPARE(errorOf(outcome)->isUnconfirmedWrite(), method != "GET");
        QCOMPARE(m_service.requestCount(), 1);
        // The service learns of the closed connection through the event loop, a little after the
        // client's outcome, so the check is repeated until it holds.
        QTRY_COMPARE(m_service.abandonedCount(), abandoned + 1);
        m_service.release();
    }

    // A write the client ends itself (the application quits) is no time-out.
    void cancelledWriteIsNoTimeOut() {
        TestService::Answer silent;
        silent.hold = true;
        m_service.setAnswer("POST", "/api/admin/write", silent);
        // The task is kept instead of being passed to outcomeOf at once, so that the abort can
        // fall between sending and answering.
        auto task = APIClientTestAccess::request<Probe, ProbeBody>(
            client(), sessionWithToken(QStringLiteral("t")), QStringLiteral("write"), "POST",
            ProbeBody{QStringLiteral("once")}, true);
        // Runs the event loop until the service has the request. An earlier abort would test a
        // request that never left.
        QTRY_COMPARE(m_service.requestCount(), 1);
        // A static call that reaches the request although its client, a temporary in the statement
        // above, no longer exists.
        APIClient::abortPendingRequests();
        const auto outcome = outcomeOf(std::move(task));
        QVERIFY(errorOf(outcome));
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::OperationCanceledError);
        // The network error is the same code as for a time-out in givesUpWhenNoDataMoves, so this
        // flag is what tells the two apart.
        QVERIFY(!errorOf(outcome)->isUnconfirmedWrite());
        m_service.release();
    }

    void answerAfterADelayArrives() {
        TestService::Answer late = TestService::json(200, "{\"id\": 9}");
        // 200 ms is far below the default limit of a minute, so the client has to wait and must
        // not take the pause for a failure.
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
        // An empty session is enough because the last argument turns authorisation off, as a login
        // must work before there is a token.
        const auto outcome = outcomeOf(APIClientTestAccess::request<Probe, ProbeBody>(
            client(), SessionState{}, QStringLiteral("login.php"), "POST", ProbeBody{}, false));
        QVERIFY(errorOf(outcome));
        QCOMPARE(errorOf(outcome)->code(), 401);
        QCOMPARE(errorOf(outcome)->apiErrorCode(), QStringLiteral("invalid_credentials"));
        // One request shows that the challenge did not lead to a second attempt with credentials.
        QCOMPARE(m_service.requestCount(), 1);
        QVERIFY(!m_service.lastRequest().hasHeader("Authorization"));
    }

    void redirectsStayOnTheSameOrigin() {
        // A second service listens on a port of its own, and a different port is enough to make a
        // different origin.
        TestService other;
        QVERIFY(other.start());
        // The other service would answer with a valid record, so following the redirect by mistake
        // would show up as a success with id 2.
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
        // Leaving the origin is reported with Qt's own code for a refused redirect, not as the 302
        // that the service sent.
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::InsecureRedirectError);
        // Stronger than looking for the token: not even a request without it reaches the other
        // service.
        QCOMPARE(other.requestCount(), 0);
    }

    void answersAreReadWithinBounds_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced"); // with Content-Length
        QTest::addColumn<bool>("read");
        // Errors have a fixed cap of their own, separate from the limit for successful answers
        // that the test sets on its client.
        const qint64 errorCap = APIClient::maxErrorBodyBytes;
        QTest::newRow("error at the cap") << 500 << errorCap << true << true;
        QTest::newRow("error one byte over") << 500 << errorCap + 1 << true << false;
        QTest::newRow("error of 4 MiB") << 500 << qint64(4 << 20) << true << false;
        // Without a Content-Length the client cannot refuse by the announced size and has to count
        // the bytes as they arrive. The size is 4,194,304 bytes.
        QTest::newRow("error of 4 MiB, unannounced") << 400 << qint64(4 << 20) << false << false;
        // successLimit is 65,536 bytes. A body of exactly that size is still accepted; the next
        // row adds one byte and is refused.
        QTest::newRow("success at the limit") << 200 << successLimit << true << true;
        QTest::newRow("success one byte over") << 200 << successLimit + 1 << true << false;
        QTest::newRow("success over, unannounced") << 200 << 4 * successLimit << false << false;
    }
    void answersAreReadWithinBounds() {
        QFETCH(int, status);
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        QFETCH(bool, read);
        // A JSON object of exactly `size` bytes: {"id":5,"message":"xxx…"}.
        const QByteArray head = "{\"id\":5,\"message\":\"";
        const QByteArray tail = "\"}";
        // The head takes 19 bytes and the tail 2, so a body of 65,536 bytes holds 65,515 letters.
        // The size has to be exact, since the rows differ from the limit by a single byte.
        const QByteArray body = head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
        TestService::Answer answer = TestService::json(status, body);
        answer.addContentLength = announced;
        m_service.setAnswer("GET", "/api/admin/sized", answer);
        APIClient client = this->client();
        // Lowers the limit from 128 MiB, so that a body of 64 KiB is enough to reach it.
        client.setMaxAnswerBytes(successLimit);
        const auto outcome = run<Probe>(client, sessionWithToken(QStringLiteral("t")),
                                        QStringLiteral("sized"), "GET");
        if (status == 200 && read) {
            QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
            QCOMPARE(std::get<Probe>(outcome).id, 5);
            return;
        }
        QVERIFY(errorOf(outcome));
        const APIError error = *errorOf(outcome);
        if (status == 200) {
            // The status was a success, so an oversized answer is a decoding error with a text of
            // its own and not an HTTP error.
            QCOMPARE(error.kind(), APIError::Kind::decoding);
            QCOMPARE(error.errorDescription(),
                     AppLocalizer::localized("Dữ liệu máy chủ trả về quá lớn."));
            return;
        }
        QCOMPARE(error.kind(), APIError::Kind::http);
        QCOMPARE(error.code(), status);
        if (read) {
            // The message consists of the filler letters alone, so its length proves that a body
            // at the cap was read to the last byte.
            QCOMPARE(error.errorDescription().size(), size - head.size() - tail.size());
        } else {
            // Cut short, the body no longer reads as the service's message.
            QCOMPARE(error.errorDescription(),
                     AppLocalizer::localized("Máy chủ trả về lỗi. Vui lòng thử lại.") +
                         QStringLiteral(" (HTTP %1)").arg(status));
        }
    }

    // 307 and 308 repeat the request with its method and body. 301, 302 and 303 turn it into a GET
    // without a body, even for DELETE.
    void redirectsAreFollowedOnce_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QByteArray>("followedMethod");
        QTest::addColumn<bool>("bodyKept");
        QTest::newRow("307 POST") << 307 << QByteArray("POST") << false << QByteArray("POST")
                                  << true;
        QTest::newRow("308 PATCH, relative")
            << 308 << QByteArray("PATCH") << true << QByteArray("PATCH") << true;
        QTest::newRow("301 POST") << 301 << QByteArray("POST") << false << QByteArray("GET")
                                  << false;
        QTest::newRow("302 DELETE")
            << 302 << QByteArray("DELETE") << true << QByteArray("GET") << false;
        QTest::newRow("303 POST") << 303 << QByteArray("POST") << false << QByteArray("GET")
                                  << false;
        QTest::newRow("303 GET") << 303 << QByteArray("GET") << true << QByteArray("GET") << false;
    }
    void redirectsAreFollowedOnce() {
        QFETCH(int, status);
        QFETCH(QByteArray, method);
        QFETCH(bool, relative);
        QFETCH(QByteArray, followedMethod);
        QFETCH(bool, bodyKept);
        TestService::Answer moved;
        moved.status = status;
        // A relative target has to be resolved against the address of the first request; an
        // absolute one names the same place in full.
        const QByteArray target = relative
                                      ? QByteArray("/api/admin/there")
                                      : m_service.url(QStringLiteral("/api/admin/there")).toUtf8();
        moved.headers = {{"Location", target}};
        m_service.setAnswer(method, "/api/admin/here", moved);
        // The answer is registered under the expected method, so a redirect followed with another
        // method would not meet it.
        m_service.setAnswer(followedMethod, "/api/admin/there",
                            TestService::json(200, "{\"id\":8}"));
        const bool withBody = method != "GET" && method != "DELETE";
        std::variant<Probe, APIError> outcome = APIError(APIClientError::invalidResponse);
        if (withBody)
            outcome = outcomeOf(APIClientTestAccess::request<Probe, ProbeBody>(
                client(), sessionWithToken(QStringLiteral("tok")), QStringLiteral("here"), method,
                ProbeBody{QStringLiteral("x")}, true));
        else
            outcome = run<Probe>(client(), sessionWithToken(QStringLiteral("tok")),
                                 QStringLiteral("here"), method);
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(std::get<Probe>(outcome).id, 8);
        // The first request and exactly one at the new place.
        QList<TestService::Request> sent = m_service.requests();
        sent.removeIf([](const TestService::Request& r) {
            return r.path() != "/api/admin/here" && r.path() != "/api/admin/there";
        });
        // Two requests rule out both a redirect left unfollowed and a write that is repeated at
        // the new place.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.first().path(), QByteArray("/api/admin/here"));
        const TestService::Request followed = sent.last();
        QCOMPARE(followed.path(), QByteArray("/api/admin/there"));
        QCOMPARE(followed.method, followedMethod);
        QCOMPARE(followed.header("Authorization"), QByteArray("Bearer tok"));
        // When the body is dropped its Content-Type has to go too, while the token is kept in
        // every row because the origin is the same.
        QCOMPARE(followed.hasHeader("Content-Type"), withBody && bodyKept);
        if (withBody && bodyKept)
            QCOMPARE(followed.body, sent.first().body);
        else
            QVERIFY(followed.body.isEmpty());
    }

    void redirectsEndInTime() {
        TestService::Answer loop;
        loop.status = 302;
        // The answer points back to its own path, so without a limit the client would never
        // finish.
        loop.headers = {{"Location", "/api/admin/loop"}};
        m_service.setAnswer("GET", "/api/admin/loop", loop);
        const auto outcome =
            run(client(), sessionWithToken(QStringLiteral("t")), QStringLiteral("loop"), "GET");
        QVERIFY(errorOf(outcome));
        QCOMPARE(errorOf(outcome)->networkError(), QNetworkReply::TooManyRedirectsError);
        // The first request is not a redirect, so with maxRedirects followed the service sees one
        // more than that number.
        QCOMPARE(m_service.requestCount(), APIClient::maxRedirects + 1);
    }

    // Statuses that Qt treats specially are the service's answers like any other.
    void specialStatusesAreMappedByStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        QTest::newRow("407") << 407 << QByteArray();
        QTest::newRow("301 without Location") << 301 << QByteArray();
        QTest::newRow("302 without Location") << 302 << QByteArray();
        // A single space, because the test adds the header only when the value is not empty. It
        // stands for a Location that is present but says nothing.
        QTest::newRow("303 with empty Location") << 303 << QByteArray(" ");
        QTest::newRow("307 without Location") << 307 << QByteArray();
        // The bracket opens an IPv6 host and is never closed, so no address can be made from it.
        QTest::newRow("308 with unusable Location") << 308 << QByteArray("http://[bad");
        // Unlike a redirect to another HTTP origin, which ends as a loading error, a target with a
        // scheme the client does not speak leaves the 302 itself as the error.
        QTest::newRow("302 to another scheme") << 302 << QByteArray("ftp://127.0.0.1/x");
    }
    void specialStatusesAreMappedByStatus() {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        TestService::Answer answer =
            TestService::json(status, R"({"message":"Chuyển đi rồi","code":"other"})");
        if (!location.isEmpty())
            answer.headers.append(qMakePair(QByteArray("Location"), location));
        // A proxy challenge makes Qt look for proxy credentials. The client has none to give, and
        // the answer's own message must still come through.
        if (status == 407)
            answer.headers.append(
                qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\"")));
        m_service.setAnswer("POST", "/api/admin/special", answer);
        const auto outcome = outcomeOf(APIClientTestAccess::request<Probe, ProbeBody>(
            client(), sessionWithToken(QStringLiteral("t")), QStringLiteral("special"), "POST",
            ProbeBody{}, true));
        QVERIFY(errorOf(outcome));
        const APIError error = *errorOf(outcome);
        QVERIFY2(error.kind() == APIError::Kind::http, error.what());
        QCOMPARE(error.code(), status);
        QCOMPARE(error.errorDescription(), QStringLiteral("Chuyển đi rồi"));
        // The answer is neither followed nor sent again, which matters because the request is a
        // POST.
        QCOMPARE(m_service.requestCount(), 1);
    }

    // The connection closes before an answer, on a new connection or on one that already
    // carried a request, or the answer is not HTTP: a write reaches the service once, and the
    // caller learns that it failed.
    void writesGoOutAtMostOnce_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QString>("failure");
        // Three failures times four kinds of write give twelve rows, with names such as "PATCH,
        // closed".
        for (const char* failure : {"closed", "closed on a reused connection", "garbage"}) {
            const auto row = [failure](const char* what, const char* method, bool body) {
                QTest::addRow("%s, %s", what, failure)
                    << QByteArray(method) << body << QString::fromLatin1(failure);
            };
            row("POST with body", "POST", true);
            row("POST without body", "POST", false);
            row("PATCH", "PATCH", true);
            row("DELETE", "DELETE", false);
        }
    }
    void writesGoOutAtMostOnce() {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        QFETCH(QString, failure);
        // A manager of its own, so that only this test's connections can be reused.
        QNetworkAccessManager network;
        // The manager is declared before the client and so outlives it. The app endpoint can stay
        // empty because these requests all go through the admin base.
        const APIClient client(m_service.url(QStringLiteral("/api/admin")), QString(), &network);
        const bool reused = failure.contains(u"reused");
        if (reused) {
            TestService::Answer open = TestService::json(200, "{\"id\":1}");
            open.keepAlive = true;
            m_service.setAnswer("GET", "/api/admin/first", open);
            // This read opens a connection and leaves it open, so that the write after it has one
            // to reuse.
            QVERIFY(!errorOf(run<Probe>(client, sessionWithToken(QStringLiteral("t")),
                                        QStringLiteral("first"), "GET")));
        }
        TestService::Answer broken;
        // The status line has letters where the number belongs, so the service has received the
        // write but its answer cannot be read.
        if (failure == u"garbage")
            broken.raw = "HTTP/1.1 abc Not a status\r\n\r\n";
        else
            broken.closeWithoutAnswer = true;
        m_service.setAnswer(method, "/api/admin/write", broken);

        const std::variant<Probe, APIError> outcome = sendWrite(client, method, withBody);
        QVERIFY(errorOf(outcome));
        QVERIFY2(errorOf(outcome)->isURLLoadingError(), errorOf(outcome)->what());
        // A replay, if one were sent, goes out before a sentinel sent after the outcome.
        m_service.setAnswer("GET", "/sentinel", TestService::json(200, "{}"));
        // The sentinel uses the same manager as the write, so a repeat that Qt had queued would be
        // recorded before it.
        QVERIFY(SentinelRequest::sendAndWait(&network, QUrl(m_service.url("/sentinel"))));
        // With the sentinel recorded last, nothing slipped in after it either, and the count of
        // writes below is final.
        QCOMPARE(m_service.requests().last().target, QByteArray("/sentinel"));
        QList<TestService::Request> writes = m_service.requests();
        writes.removeIf(
            [](const TestService::Request& r) { return r.path() != "/api/admin/write"; });
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first().method, method);
        if (withBody)
            QCOMPARE(parsedObject(writes.first().body).value("name").toString(),
                     QStringLiteral("once"));
        // The first recorded request is the read from above. Equal connection numbers prove that
        // the write really went over its connection; otherwise the row would only repeat the plain
        // "closed" case.
        if (reused)
            QCOMPARE(writes.first().connection, m_service.requests().first().connection);
    }

    // The service closes an idle kept-alive connection just as a write goes out on it, so the
    // write never reaches it: the write is not sent again, and the error says that its outcome
    // is unknown (a break after the service acted looks the same from here).
    void writeOnAClosedKeptAliveConnection_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("POST with body") << QByteArray("POST") << true;
        QTest::newRow("POST without body") << QByteArray("POST") << false;
        QTest::newRow("PATCH") << QByteArray("PATCH") << true;
        QTest::newRow("DELETE") << QByteArray("DELETE") << false;
    }
    void writeOnAClosedKeptAliveConnection() {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);
        QNetworkAccessManager network;
        const APIClient client(m_service.url(QStringLiteral("/api/admin")), QString(), &network);
        const int dropped = m_service.droppedCount();
        TestService::Answer open = TestService::json(200, "{\"id\":1}");
        open.keepAlive = true;
        m_service.setAnswer("GET", "/api/admin/first", open);
        QVERIFY(!errorOf(run<Probe>(client, sessionWithToken(QStringLiteral("t")),
                                    QStringLiteral("first"), "GET")));
        TestService::Answer answer = TestService::json(200, "{\"id\":2}");
        // The service drops the connection when this request comes in on one that was used before.
        // On a new connection it would answer normally, so a repeated write would succeed and be
        // noticed.
        answer.dropOnReusedConnection = true;
        m_service.setAnswer(method, "/api/admin/write", answer);

        const std::variant<Probe, APIError> outcome = sendWrite(client, method, withBody);
        QVERIFY(errorOf(outcome));
        // From the client's side nothing tells whether the service acted, so the write is marked
        // as unconfirmed although it was in fact lost.
        QVERIFY2(errorOf(outcome)->isUnconfirmedWrite(), errorOf(outcome)->what());
        QVERIFY(errorOf(outcome)->isURLLoadingError());
        QCOMPARE(m_service.droppedCount(), dropped + 1);
        // The one recorded request is the read that opened the connection; the dropped write is
        // counted in droppedCount instead.
        QCOMPARE(m_service.requestCount(), 1);
        // A read on the same manager afterwards: had Qt queued the write again, it would have
        // gone out first.
        m_service.setAnswer("GET", "/api/admin/after", TestService::json(200, "{\"id\":3}"));
        QVERIFY(!errorOf(run<Probe>(client, sessionWithToken(QStringLiteral("t")),
                                    QStringLiteral("after"), "GET")));
        // The opening read and this one: no write was recorded between them, and the unchanged
        // drop count below shows that none was tried and lost.
        QCOMPARE(m_service.requestCount(), 2);
        QCOMPARE(m_service.droppedCount(), dropped + 1);
    }

    // A read in the same situation is simply sent again on a new connection.
    void readOnAClosedKeptAliveConnectionIsRepeated() {
        QNetworkAccessManager network;
        const APIClient client(m_service.url(QStringLiteral("/api/admin")), QString(), &network);
        const int dropped = m_service.droppedCount();
        TestService::Answer open = TestService::json(200, "{\"id\":1}");
        open.keepAlive = true;
        m_service.setAnswer("GET", "/api/admin/first", open);
        QVERIFY(!errorOf(run<Probe>(client, sessionWithToken(QStringLiteral("t")),
                                    QStringLiteral("first"), "GET")));
        TestService::Answer answer = TestService::json(200, "{\"id\":2}");
        // The same setup as for the write: the first attempt is dropped, and the repeat on a new
        // connection gets id 2.
        answer.dropOnReusedConnection = true;
        m_service.setAnswer("GET", "/api/admin/read", answer);
        const auto outcome = run<Probe>(client, sessionWithToken(QStringLiteral("t")),
                                        QStringLiteral("read"), "GET");
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(m_service.droppedCount(), dropped + 1);
        // The opening read and the repeated one. The caller sees a plain success and does not
        // learn of the drop.
        QCOMPARE(m_service.requestCount(), 2);
    }

    void aTaskOutlivesItsClient() {
        TestService::Answer late = TestService::json(200, "{\"id\": 4}");
        late.delayMs = 100;
        m_service.setAnswer("GET", "/api/admin/me", late);
        m_service.setAnswer("POST", "/api/app/index.php", late);
        // The client dies when the lambda returns, at least 100 ms before the answer, so the task
        // must not refer back to it. The lambda is called on the spot and leaves just the task.
        auto fetch = [this] {
            const APIClient client = this->client();
            return client.fetchMe(sessionWithToken(QStringLiteral("t")));
        }();
        // The same check for a request through the app endpoint, which is a POST and is built from
        // the client's other address.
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
        // The first request succeeds and the second fails, so the clean-up is covered on both ways
        // out before the replies are counted.
        QVERIFY(!errorOf(
            run(client, sessionWithToken(QStringLiteral("t")), QStringLiteral("ok"), "GET")));
        QVERIFY(errorOf(
            run(client, sessionWithToken(QStringLiteral("t")), QStringLiteral("bad"), "GET")));
        // A task nobody waits for any more still finishes and removes its reply.
        TestService::Answer held;
        held.hold = true;
        m_service.setAnswer("GET", "/api/admin/held", held);
        {
            // The task object is destroyed at the end of this block while its request is still
            // held by the service.
            auto task = APIClientTestAccess::request<EmptyResponse>(
                client, sessionWithToken(QStringLiteral("t")), QStringLiteral("held"), "GET", true);
            // Waits until the service has the request, so that its reply certainly exists when the
            // block ends.
            QTRY_COMPARE(m_service.lastRequest().path(), QByteArray("/api/admin/held"));
        }
        // Replies are children of the manager that made them. Just one is left, the held one, so
        // the two finished requests have already removed theirs.
        QCOMPARE(network.findChildren<QNetworkReply*>().size(), 1);
        m_service.release();
        // Deletion goes through the event loop after the answer arrives, so the check has to be
        // repeated.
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
        // The handshake fails before the request is written, so the token does not reach a service
        // whose certificate is not accepted.
        QCOMPARE(secure.requestCount(), 0);

        // The same service, once its certificate is trusted.
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificate(secure.certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
        // Drops the connections and related data that the manager keeps, so the next request
        // starts a new handshake under the changed configuration.
        APIClient::sharedNetworkAccessManager()->clearConnectionCache();
        outcome = run<Probe>(client, sessionWithToken(QStringLiteral("tok")), QStringLiteral("me"),
                             "GET");
        // Restored before the checks, because a failing check returns at once and would leave the
        // certificate accepted for later tests.
        QSslConfiguration::setDefaultConfiguration(original);
        QVERIFY2(!errorOf(outcome), errorOf(outcome) ? errorOf(outcome)->what() : "");
        QCOMPARE(std::get<Probe>(outcome).id, 5);
        QCOMPARE(secure.lastRequest().header("Authorization"), QByteArray("Bearer tok"));
    }

    void clientErrorsAreDescribedWhenRead() {
        // Made while the language is Vietnamese and read after each switch: the text has to be
        // looked up on reading and not stored on creation.
        const APIError error(APIClientError::missingToken);
        QCOMPARE(error.kind(), APIError::Kind::client);
        // An error raised by the client itself has an empty domain, while an HTTP error carries
        // "APIClient", as statusBoundaries checks.
        QCOMPARE(error.domain(), QString());
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("en"));
        AppLanguage::reloadStoredPreference();
        QCOMPARE(error.errorDescription(),
                 AppLocalizer::localized("Bạn chưa đăng nhập.", AppLanguage::en));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
        QCOMPARE(error.errorDescription(),
                 AppLocalizer::localized("Bạn chưa đăng nhập.", AppLanguage::vi));
        QCOMPARE(APIClientError(APIClientError::invalidBaseURL).errorDescription(),
                 AppLocalizer::localized("Cấu hình server không hợp lệ.", AppLanguage::vi));
        QCOMPARE(APIClientError(APIClientError::invalidResponse).errorDescription(),
                 AppLocalizer::localized("Server trả về dữ liệu không hợp lệ.", AppLanguage::vi));
    }
};

// Makes a main function with an event loop but no GUI, which is enough for networking and lets the
// test run without a display. The moc file has to be included after it because the class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestAPIClientRequest)
#include "tst_APIClientRequest.moc"
