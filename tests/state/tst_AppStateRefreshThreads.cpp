// The refresh while its list answers are read on a worker thread: what only threads can break.

#include "LargeAnswers.h"
#include "StoreFixture.h"

#include <QThread>
#include <QThreadPool>
#include <QTimer>

using namespace StoreFixture;

namespace {

// Only the decoding pool reads answers; the global pool also runs the store's frees and trims.
bool decoding() {
    return APIClient::decodingPool()->activeThreadCount() > 0;
}

// Waits until neither pool has work, so that a busy decoding pool means a new answer is read.
void waitForPools() {
    APIClient::decodingPool()->waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

// Calls `action` once, on the GUI thread, as soon as `ready` holds while the decoding pool is
// busy reading an answer.
class WhileDecoding : public QObject {
public:
    template <typename Ready, typename Action> WhileDecoding(Ready ready, Action action) {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this, ready, action] {
            if (!ready() || !decoding())
                return;
            m_timer.stop();
            fired = true;
            action();
        });
        m_timer.start();
    }
    bool fired = false;

private:
    QTimer m_timer;
};

// Counts the store's data signals and checks that each comes on the GUI thread.
struct Published {
    QStringList names;
    bool offThread = false;

    explicit Published(AppState& state) {
        const auto watch = [&](auto signal, const char* name) {
            QObject::connect(
                &state, signal, &state,
                [this, name] {
                    names.append(QString::fromLatin1(name));
                    offThread |= QThread::currentThread() != qApp->thread();
                },
                Qt::DirectConnection);
        };
        watch(&AppState::dashboardChanged, "dashboard");
        watch(&AppState::packagesChanged, "packages");
        watch(&AppState::keysChanged, "keys");
        watch(&AppState::devicesChanged, "devices");
        watch(&AppState::usersChanged, "users");
        watch(&AppState::adminUsersChanged, "adminUsers");
    }
};

} // namespace

class TestAppStateRefreshThreads : public StoreTest {
    Q_OBJECT

private Q_SLOTS:
    void signingOutWhileALargeListIsRead() {
        AppState& state = ctx->makeSignedIn();
        waitForPools();
        ctx->service.setAnswer("GET", path("devices"),
                               TestService::json(200, largeDevices(150000)));
        Published published(state);
        QStringList afterSignOut;
        WhileDecoding signOut([&] { return ctx->service.requestCount() >= 4; },
                              [&] {
                                  state.logout();
                                  afterSignOut = published.names;
                              });

        QVERIFY(!run(state.loadAll()));
        QVERIFY(signOut.fired);
        // Nothing arrived after the sign-out: the list read meanwhile is dropped, and the rest
        // is not fetched.
        QCOMPARE(published.names, afterSignOut);
        QVERIFY(state.devices().isEmpty());
        QVERIFY(state.keys().isEmpty());
        QVERIFY(state.session().bearerToken.isEmpty());
        QVERIFY(!state.isLoading());
        QCOMPARE(requestedPaths(ctx->service),
                 (QStringList{"GET /api/admin/dashboard", "GET /api/admin/packages",
                              "GET /api/admin/keys", "GET /api/admin/devices"}));
        QVERIFY(!published.offThread);
    }

    // The same while the answer is still arriving, received on the network thread.
    void signingOutWhileAListArrives() {
        AppState& state = ctx->makeSignedIn();
        TestService::Answer held = TestService::json(200, largeKeys(60000));
        held.hold = true;
        ctx->service.setAnswer("GET", path("keys"), held);
        Published published(state);

        QCoro::Task<bool> refresh = state.loadAll();
        QTRY_COMPARE(ctx->service.requestCount(), 3);
        state.logout();
        const QStringList afterSignOut = published.names;
        ctx->service.release();
        QVERIFY(!wait(refresh));
        QCOMPARE(published.names, afterSignOut);
        QVERIFY(state.keys().isEmpty());
        QVERIFY(state.session().bearerToken.isEmpty());
        QVERIFY(!state.isLoading());
        QVERIFY(!state.errorMessage());
        QCOMPARE(ctx->service.requestCount(), 3);
        QVERIFY(!published.offThread);
    }

    // A list is read on the worker while the next request is out, and shown as soon as it is
    // read: the reading does not add to the wait for the service. The requests still go one
    // after another, each once the answer before it has come.
    void nextRequestGoesOutWhileAListIsRead() {
        AppState& state = ctx->makeSignedIn();
        waitForPools();
        ctx->service.setAnswer("GET", path("keys"), TestService::json(200, largeKeys(150000)));
        TestService::Answer held = TestService::json(200, devicesJson);
        held.hold = true;
        ctx->service.setAnswer("GET", path("devices"), held);
        Published published(state);
        QStringList publishedWhenAsked;
        WhileDecoding asked([&] { return ctx->service.requestCount() >= 4; },
                            [&] { publishedWhenAsked = published.names; });

        QCoro::Task<bool> refresh = state.loadAll();
        QTRY_VERIFY_WITH_TIMEOUT(asked.fired, 20000);
        QVERIFY(!publishedWhenAsked.contains(QStringLiteral("keys")));
        // Shown while the devices are still on their way.
        QTRY_COMPARE_WITH_TIMEOUT(state.keys().size(), 150000, 20000);
        QVERIFY(state.isLoading());
        QCOMPARE(ctx->service.requestCount(), 4);
        ctx->service.release();
        QVERIFY(wait(refresh));
        QCOMPARE(requestedPaths(ctx->service),
                 (QStringList{"GET /api/admin/dashboard", "GET /api/admin/packages",
                              "GET /api/admin/keys", "GET /api/admin/devices", "GET /api/admin/me",
                              "GET /api/admin/users"}));
        QVERIFY(!state.errorMessage());
        QVERIFY(!published.offThread);
    }

    void secondRefreshWhileTheFirstReads() {
        AppState& state = ctx->makeSignedIn();
        ctx->service.setAnswer("GET", path("keys"), TestService::json(200, largeKeys(60000)));
        ctx->service.setAnswer("GET", path("devices"), TestService::json(200, largeDevices(60000)));
        Published published(state);
        std::optional<QCoro::Task<bool>> second;
        WhileDecoding startSecond([&] { return ctx->service.requestCount() >= 3; },
                                  [&] { second.emplace(state.loadAll()); });

        QCoro::Task<bool> first = state.loadAll();
        QVERIFY(wait(first));
        QVERIFY(startSecond.fired);
        QVERIFY(second.has_value());
        QVERIFY(wait(*second));

        // Both ran in full, one request after another each, and the store holds the lists.
        QCOMPARE(ctx->service.requestCount(), 12);
        QCOMPARE(state.keys().size(), 60000);
        QCOMPARE(state.devices().size(), 60000);
        QCOMPARE(state.devices().last().uuid, QStringLiteral("U-59999"));
        QCOMPARE(state.adminUsers().size(), 2);
        QVERIFY(!state.isLoading());
        QVERIFY(!state.errorMessage());
        // Each new list was published once, in the refresh's order; the second refresh's equal
        // lists change nothing (the dashboard is set by each).
        QCOMPARE(published.names.count(QStringLiteral("dashboard")), 2);
        published.names.removeAll(QStringLiteral("dashboard"));
        QCOMPARE(published.names, (QStringList{"keys", "devices"}));
        QVERIFY(!published.offThread);
    }

    void storeGoneWhileAListIsRead() {
        ctx->makeSignedIn();
        ctx->service.setAnswer("GET", path("devices"),
                               TestService::json(200, largeDevices(150000)));
        WhileDecoding closeWindow([&] { return ctx->service.requestCount() >= 4; },
                                  [&] { ctx->state.reset(); });

        QCoro::Task<bool> refresh = ctx->state->loadAll();
        QVERIFY(!wait(refresh));
        QVERIFY(closeWindow.fired);
        QVERIFY(!ctx->state);
        waitForPools();
        QCoreApplication::processEvents();
        QCOMPARE(ctx->service.requestCount(), 4);
    }

    void storeGoneWhileAListArrives() {
        ctx->makeSignedIn();
        TestService::Answer held = TestService::json(200, largeKeys(60000));
        held.hold = true;
        ctx->service.setAnswer("GET", path("keys"), held);

        QCoro::Task<bool> refresh = ctx->state->loadAll();
        QTRY_COMPARE(ctx->service.requestCount(), 3);
        ctx->state.reset();
        ctx->service.release();
        QVERIFY(!wait(refresh));
        waitForPools();
        QCoreApplication::processEvents();
        QCOMPARE(ctx->service.requestCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestAppStateRefreshThreads)
#include "tst_AppStateRefreshThreads.moc"
