/*
 * Sends one GET through APIClientTestAccess::request to a local TestService and checks the
 * APIError that a failed status turns into. The data function lists answers with the text and code
 * expected for them, and mapsTheAnswer plays each row in Vietnamese and then in English. A second
 * test pins down when a text is translated: while the error is built for a failed status, on
 * reading for an error of the client itself. The service and the stored language are shared, so
 * both tests set the answer and the language before they send.
 */
#include "APIClient.h"
#include "APIClientTestAccess.h"
#include "AppLocalizer.h"
#include "ClientTestSupport.h"
#include "TestService.h"
#include "TestSettings.h"
#include "TranslationFixture.h"

#include <QTest>

// What the user reads when the service answers with a status outside 200…299.
class TestAPIClientResponseError : public QObject {
    Q_OBJECT

    TestService m_service;

private Q_SLOTS:
    // Runs once, ahead of the rows. A failure here keeps Qt Test from running the test functions,
    // which could not get an answer without the service.
    void initTestCase() {
        useIsolatedSettings();
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
    }

    // Qt Test calls this first and then runs mapsTheAnswer once per row. The Vietnamese texts are
    // also the lookup keys, so a row states its text once and the English one is derived from it.
    void mapsTheAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("wwwAuthenticate");
        QTest::addColumn<QByteArray>("body");
        // Handed to the request as its last argument. It decides how a 401 reads when no known
        // code or Basic challenge does: the message Invalid credentials means an expired session
        // when true and a wrong password when false.
        QTest::addColumn<bool>("authorised");
        // The expected text: looked up when `lookedUp`, else exactly as the service sent it.
        QTest::addColumn<QString>("message");
        // False for texts taken from the service, which must read the same in both languages.
        QTest::addColumn<bool>("lookedUp");
        QTest::addColumn<QString>("apiErrorCode"); // empty: no code attached

        const QByteArray none;
        // Adds a row for a code that has a text of its own in the client. The status and the
        // message are the same in these rows, so the expected text can come from nothing but the
        // code. The raw string stops inside the JSON; for invalid_code the pieces join to
        // {"message":"service text","code":"invalid_code"}.
        const auto known = [&](const char* code, const char* message) {
            QTest::addRow("known code %s", code)
                << 422 << none << QByteArray(R"({"message":"service text","code":")") + code + "\"}"
                << true << QString::fromUtf8(message) << true << QString::fromLatin1(code);
        };
        known("invalid_credentials", "Không tìm thấy tài khoản hoặc sai mật khẩu.");
        known("invalid_input", "Kiểm tra thông tin đã nhập.");
        known("invalid_code", "Mã xác thực không đúng. Vui lòng thử lại.");
        known("challenge_expired", "Mã xác thực đã hết hạn. Vui lòng bắt đầu lại.");
        known("rate_limited", "Bạn đã thử quá nhiều lần. Vui lòng thử lại sau.");
        known("account_exists", "Username hoặc email này đã được sử dụng.");
        known("mail_unavailable", "Chưa gửi được email. Vui lòng thử lại sau.");
        known("auth_unavailable", "Dịch vụ tài khoản tạm thời không khả dụng.");
        known("email_verification_required", "Cần email hợp lệ để bật xác minh hai bước.");
        known("already_enabled", "Xác minh hai bước đã được bật.");
        known("already_disabled", "Xác minh hai bước đã được tắt.");

        // Stands in when the body yields no message. The rows add the status to it, as in " (HTTP
        // 500)".
        const QString generic = QStringLiteral("Máy chủ trả về lỗi. Vui lòng thử lại.");
        const QString expired =
            QStringLiteral("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.");
        // Expected for a 401 with a Basic challenge, whether or not the call is authorised.
        const QString outdated = QStringLiteral(
            "Máy chủ đang dùng API quản trị cũ. Cần cập nhật API để đăng nhập bằng tài khoản web.");
        const QString wrongCredentials =
            QStringLiteral("Không tìm thấy tài khoản hoặc sai mật khẩu.");
        // Expected for a 401 on an unauthorised call whose body cannot be read.
        const QString refused =
            QStringLiteral("Máy chủ từ chối đăng nhập. Vui lòng kiểm tra cấu hình API.");

        // The code decides under 404 as well, so the mapping is not tied to one status.
        QTest::newRow("404 with known code")
            << 404 << none << QByteArray(R"({"message":"anything","code":"invalid_input"})") << true
            << "Kiểm tra thông tin đã nhập." << true << "invalid_input";
        // An unknown code is dropped, not passed on: the error carries no code although the
        // service sent duplicate.
        QTest::newRow("unknown code shows the message")
            << 400 << none << QByteArray(R"({"message":"Gói đã tồn tại","code":"duplicate"})")
            << true << "Gói đã tồn tại" << false << "";
        QTest::newRow("code in other case is unknown")
            << 400 << none << QByteArray(R"({"message":"m","code":"INVALID_INPUT"})") << true << "m"
            << false << "";
        // A null code counts as no code, whereas the numeric one further down spoils the whole
        // body.
        QTest::newRow("null code") << 400 << none << QByteArray(R"({"message":"m","code":null})")
                                   << true << "m" << false << "";
        // An empty message is still a message, so the generic text does not replace it.
        QTest::newRow("empty message is shown as is")
            << 409 << none << QByteArray(R"({"message":""})") << true << "" << false << "";
        QTest::newRow("other members are ignored")
            << 400 << none << QByteArray(R"({"message":"m","detail":{"a":1}})") << true << "m"
            << false << "";
        QTest::newRow("html body") << 500 << none << QByteArray("<html>oops</html>") << true
                                   << generic + " (HTTP 500)" << true << "";
        QTest::newRow("empty body")
            << 503 << none << QByteArray() << false << generic + " (HTTP 503)" << true << "";
        // The body is readable only with a message. Without one even a known code is lost, from
        // the text and from apiErrorCode alike.
        QTest::newRow("known code without message is unreadable")
            << 400 << none << QByteArray(R"({"code":"invalid_input"})") << true
            << generic + " (HTTP 400)" << true << "";
        QTest::newRow("numeric code makes the body unreadable")
            << 400 << none << QByteArray(R"({"message":"m","code":42})") << true
            << generic + " (HTTP 400)" << true << "";
        QTest::newRow("numeric message makes the body unreadable")
            << 400 << none << QByteArray(R"({"message":42})") << true << generic + " (HTTP 400)"
            << true << "";
        // The top level has to be an object; the element inside would be a valid body by itself.
        QTest::newRow("array body") << 400 << none << QByteArray(R"([{"message":"m"}])") << true
                                    << generic + " (HTTP 400)" << true << "";
        // 300 is the first status past the success range.
        QTest::newRow("300 like any other status")
            << 300 << none << QByteArray(R"({"message":"moved"})") << true << "moved" << false
            << "";

        // The scheme is matched without regard to case and outranks the message. With the same
        // body and flag but no header, the sign-in row below expects the wrong-credentials text.
        QTest::newRow("401 Basic, any case, wins over the body")
            << 401 << QByteArray("bAsIc realm=\"x\"")
            << QByteArray(R"({"message":"Invalid credentials"})") << false << outdated << true
            << "";
        // The bare scheme without a realm is enough, and it also beats the expired-session text.
        QTest::newRow("401 Basic with an authorised call")
            << 401 << QByteArray("Basic") << QByteArray() << true << outdated << true << "";
        // Together with the two rows above this fixes the order for a 401: known code, then Basic
        // challenge, then the message and the authorised flag.
        QTest::newRow("401 Basic loses to a known code")
            << 401 << QByteArray("Basic") << QByteArray(R"({"message":"m","code":"rate_limited"})")
            << false << "Bạn đã thử quá nhiều lần. Vui lòng thử lại sau." << true << "rate_limited";
        QTest::newRow("401 Bearer challenge is not Basic")
            << 401 << QByteArray("Bearer realm=\"admin\"") << QByteArray() << true << expired
            << true << "";
        QTest::newRow("401 authorised with Invalid credentials")
            << 401 << none << QByteArray(R"({"message":"Invalid credentials"})") << true << expired
            << true << "";
        QTest::newRow("401 authorised with a known code")
            << 401 << none << QByteArray(R"({"message":"x","code":"invalid_code"})") << true
            << "Mã xác thực không đúng. Vui lòng thử lại." << true << "invalid_code";
        QTest::newRow("401 sign-in with Invalid credentials")
            << 401 << none << QByteArray(R"({"message":"Invalid credentials"})") << false
            << wrongCredentials << true << "";
        // Reads like the row above, but here the code is attached to the error as well.
        QTest::newRow("401 sign-in with code invalid_credentials")
            << 401 << none << QByteArray(R"({"message":"x","code":"invalid_credentials"})") << false
            << wrongCredentials << true << "invalid_credentials";
        // One extra full stop makes it a different message: the comparison is exact, and so is the
        // case in the next row.
        QTest::newRow("401 sign-in with another message")
            << 401 << none << QByteArray(R"({"message":"Invalid credentials."})") << false
            << "Invalid credentials." << false << "";
        QTest::newRow("401 sign-in with lower-case message")
            << 401 << none << QByteArray(R"({"message":"invalid credentials"})") << false
            << "invalid credentials" << false << "";
        // A 401 gets this text without the status suffix, unlike the 503 with an empty body.
        QTest::newRow("401 sign-in with empty body")
            << 401 << none << QByteArray() << false << refused << true << "";
        QTest::newRow("401 sign-in with html body")
            << 401 << none << QByteArray("<h1>401</h1>") << false << refused << true << "";
    }

    void mapsTheAnswer() {
        QFETCH(int, status);
        QFETCH(QByteArray, wwwAuthenticate);
        QFETCH(QByteArray, body);
        QFETCH(bool, authorised);
        QFETCH(QString, message);
        QFETCH(bool, lookedUp);
        QFETCH(QString, apiErrorCode);

        TestService::Answer answer = TestService::json(status, body);
        // Rows without a challenge send no header at all, which is not the same as an empty one.
        if (!wwwAuthenticate.isEmpty())
            answer.headers.append(qMakePair(QByteArray("WWW-Authenticate"), wwwAuthenticate));
        m_service.setAnswer("GET", "/api/admin/thing", answer);

        for (const AppLanguage language : {AppLanguage::vi, AppLanguage::en}) {
            // The language has to be in place before the request is sent, because the text of a
            // failed status is fixed as the error is built.
            QSettings().setValue(AppLanguage::settingsKey, language.rawValue());
            AppLanguage::reloadStoredPreference();
            SessionState session;
            session.bearerToken = QStringLiteral("token");
            const auto outcome = outcomeOf(APIClientTestAccess::request<EmptyResponse>(
                APIClient(m_service.url(QStringLiteral("/api/admin"))), session,
                QStringLiteral("thing"), "GET", authorised));
            // Must come before the dereference below; a failed check leaves the function here.
            QVERIFY(errorOf(outcome));
            const APIError error = *errorOf(outcome);
            QCOMPARE(error.kind(), APIError::Kind::http);
            QCOMPARE(error.domain(), QStringLiteral("APIClient"));
            QCOMPARE(error.code(), status);
            // For the html row the message ends in " (HTTP 500)": the part before it is translated
            // and the suffix is joined on again. A 401 text has no suffix and is looked up whole.
            QString expected = message;
            if (lookedUp) {
                // Only the leading text is looked up; the status suffix is appended as is.
                const qsizetype suffix = message.indexOf(QStringLiteral(" (HTTP "));
                expected = suffix < 0 ? AppLocalizer::localized(message, language)
                                      : AppLocalizer::localized(message.left(suffix), language) +
                                            message.mid(suffix);
            }
            QCOMPARE(error.errorDescription(), expected);
            // Compared as optionals, so an empty code in place of no code fails the row.
            QCOMPARE(error.apiErrorCode(), apiErrorCode.isEmpty()
                                               ? std::optional<QString>()
                                               : std::optional<QString>(apiErrorCode));
        }
    }

    // Changes the language between building an error and reading it. Both kinds of error are
    // tried, since they translate at different moments.
    void messagesAreLookedUpAtTheRightMoment() {
        // Supplies the English texts for the two keys used here, so the expected strings stand in
        // the test itself.
        TranslationFixture translations;
        QString reason;
        QVERIFY2(translations.install({{QStringLiteral("Kiểm tra thông tin đã nhập."),
                                        QStringLiteral("Check what you entered.")},
                                       {QStringLiteral("Bạn chưa đăng nhập."),
                                        QStringLiteral("You are not signed in.")}},
                                      &reason),
                 qPrintable(reason));

        // The message of a failed status is fixed when the error is built...
        m_service.setAnswer("GET", "/api/admin/thing",
                            TestService::json(400, R"({"message":"m","code":"invalid_input"})"));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("en"));
        AppLanguage::reloadStoredPreference();
        SessionState session;
        session.bearerToken = QStringLiteral("token");
        const auto outcome = outcomeOf(APIClientTestAccess::request<EmptyResponse>(
            APIClient(m_service.url(QStringLiteral("/api/admin"))), session,
            QStringLiteral("thing"), "GET", true));
        // The language is switched back before the text is read. Were it looked up on reading, the
        // next check would see Vietnamese.
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("vi"));
        AppLanguage::reloadStoredPreference();
        QCOMPARE(errorOf(outcome)->errorDescription(), QStringLiteral("Check what you entered."));

        // ...while the client's own errors are described when they are read.
        const auto missing = outcomeOf(APIClientTestAccess::request<EmptyResponse>(
            APIClient(m_service.url(QStringLiteral("/api/admin"))), SessionState{},
            QStringLiteral("thing"), "GET", true));
        // The same error object is read twice with a language change in between, and its text
        // follows the change. The empty session has no token, which is what causes this error.
        QCOMPARE(errorOf(missing)->errorDescription(), QStringLiteral("Bạn chưa đăng nhập."));
        QSettings().setValue(AppLanguage::settingsKey, QStringLiteral("en"));
        AppLanguage::reloadStoredPreference();
        QCOMPARE(errorOf(missing)->errorDescription(), QStringLiteral("You are not signed in."));
    }
};

// Provides a QCoreApplication, whose event loop the network code needs, without requiring a
// display.
QTEST_GUILESS_MAIN(TestAPIClientResponseError)
#include "tst_APIClientResponseError.moc"
