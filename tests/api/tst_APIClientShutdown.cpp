#include "APIClient.h"
#include "APIClientTestAccess.h"
#include "TestService.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTest>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace {

using ShutdownOutcome = std::variant<std::monostate, APIError>;

// Awaits one request of the client and keeps how it ended.
QCoro::Task<> awaitEnd(QCoro::Task<> request, std::optional<ShutdownOutcome>* outcome) {
    try {
        co_await std::move(request);
        outcome->emplace(std::monostate{});
    } catch (const APIError& error) {
        outcome->emplace(error);
    }
}

template <typename T> QCoro::Task<> dropValue(QCoro::Task<T> task) {
    co_await std::move(task);
}

} // namespace

// The application goes while requests still wait for their answers, with nothing ending them
// first. Each case runs in an application of its own; the sanitizer build fails the program on
// anything the transfers leave behind once every application has gone.
class TestAPIClientShutdown : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsInFlightEndWithTheApplication_data() {
        QTest::addColumn<bool>("write");
        // The requests are ended just before the application goes, as it quits.
        QTest::addColumn<bool>("abortedFirst");
        QTest::newRow("list reads") << false << false;
        QTest::newRow("list reads, aborted first") << false << true;
        QTest::newRow("writes") << true << false;
        QTest::newRow("writes, aborted first") << true << true;
    }
    void requestsInFlightEndWithTheApplication() {
        QFETCH(bool, write);
        QFETCH(bool, abortedFirst);
        // The requests may end only as the application goes, after this.
        std::optional<ShutdownOutcome> outcomes[2];
        int argc = 1;
        char program[] = "api_tests";
        char* argv[] = {program, nullptr};
        auto app = std::make_unique<QCoreApplication>(argc, argv);
        // Outlives the application: were it to close the connections first, the requests would
        // end on their own.
        auto service = std::make_unique<TestService>();
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        TestService::Answer held;
        held.hold = true;
        service->setFallbackAnswer(held);

        SessionState session;
        session.bearerToken = QStringLiteral("tok");
        const APIClient client(service->url(QStringLiteral("/api/admin")));
        // A task let go of still runs to its end: the requests are left to the application.
        std::vector<QCoro::Task<>> tasks;
        for (std::optional<ShutdownOutcome>& outcome : outcomes) {
            tasks.push_back(
                awaitEnd(write ? dropValue(APIClientTestAccess::request<EmptyResponse>(
                                     client, session, QStringLiteral("write"), "POST", true))
                               : dropValue(client.fetchDevicesAnswer(session)),
                         &outcome));
        }
        tasks.clear();
        QTRY_COMPARE(service->requestCount(), 2);
        QVERIFY(!outcomes[0] && !outcomes[1]);
        if (abortedFirst)
            APIClient::abortPendingRequests();
        app.reset();
        for (const std::optional<ShutdownOutcome>& outcome : outcomes) {
            QVERIFY(outcome);
            const APIError* error = std::get_if<APIError>(&*outcome);
            QVERIFY(error);
            QCOMPARE(error->networkError(), QNetworkReply::OperationCanceledError);
        }
        service.reset();
    }
};

QTEST_APPLESS_MAIN(TestAPIClientShutdown)
#include "tst_APIClientShutdown.moc"
