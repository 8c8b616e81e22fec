#pragma once

#include "APIClient.h"
#include "AppLanguage.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "FakeTokenStore.h"
#include "SentinelRequest.h"
#include "SessionPersistence.h"
#include "TestService.h"
#include "TestSettings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

// A store driven against the loopback test service through the real client, with the token in
// an in-memory token store.
namespace StoreFixture {

inline const QByteArray adminBase = "/api/admin/";

inline const QByteArray dashboardJson =
    R"({"packageCount":2,"keyCount":1,"activeDeviceCount":1,"lockedKeyCount":0})";
inline const QByteArray packagesJson =
    R"([{"id":1,"name":"Alpha","project_token":"p-1"},{"id":2,"name":"Beta"}])";
inline const QByteArray keysJson =
    R"([{"id":10,"code":"K-10","packageID":1,"packageName":"Alpha","type":"static",)"
    R"("maxDevices":1,"activeDevices":0,"isLocked":false,"expiresAt":"2030-01-01T00:00:00Z"}])";
inline const QByteArray devicesJson =
    R"([{"id":5,"uuid":"U-5","deviceName":"Phone","packageName":"Alpha","keyCode":"K-10",)"
    R"("isLocked":true,"activatedAt":"2025-01-01T00:00:00Z"}])";
inline const QByteArray usersJson = R"([{"id":7,"username":"an"},{"id":8,"username":"binh"}])";

// The signed-in account's own record.
inline QByteArray meJson(const QString& avatarURL = QStringLiteral("/avatars/7.png"),
                         qint64 maxPackages = 0, qint64 usedPackages = 0, qint64 maxKeys = 0,
                         qint64 usedKeys = 0) {
    const QJsonObject me{{"id", 7},
                         {"username", "an"},
                         {"role", "admin"},
                         {"email", "an@example.com"},
                         {"max_packages", maxPackages},
                         {"used_packages", usedPackages},
                         {"max_keys", maxKeys},
                         {"used_keys", usedKeys},
                         {"avatar_url", avatarURL}};
    return QJsonDocument(me).toJson(QJsonDocument::Compact);
}

inline QByteArray signedInJson(const QString& token, const QString& username = "an",
                               const QString& role = "admin") {
    return QJsonDocument(QJsonObject{{"token", token}, {"username", username}, {"role", role}})
        .toJson(QJsonDocument::Compact);
}

inline QByteArray challengeJson(const QString& id, bool twoFactor) {
    QJsonObject challenge{{"challengeId", id}, {"emailHint", "a***@example.com"}};
    challenge.insert(twoFactor ? "twoFactorRequired" : "verificationRequired", true);
    return QJsonDocument(challenge).toJson(QJsonDocument::Compact);
}

inline QByteArray errorJson(const QString& message, const QString& code = {}) {
    QJsonObject error{{"message", message}};
    if (!code.isEmpty())
        error.insert("code", code);
    return QJsonDocument(error).toJson(QJsonDocument::Compact);
}

inline QByteArray path(const char* resource) {
    return adminBase + resource;
}

// Answers every request of a full refresh; with keepAlive the connections stay open for the
// client's next requests.
inline void scriptRefresh(TestService& service, const QByteArray& me = meJson(),
                          bool keepAlive = false) {
    const auto answer = [keepAlive](const QByteArray& body) {
        TestService::Answer ok = TestService::json(200, body);
        ok.keepAlive = keepAlive;
        return ok;
    };
    service.setAnswer("GET", path("dashboard"), answer(dashboardJson));
    service.setAnswer("GET", path("packages"), answer(packagesJson));
    service.setAnswer("GET", path("keys"), answer(keysJson));
    service.setAnswer("GET", path("devices"), answer(devicesJson));
    service.setAnswer("GET", path("me"), answer(me));
    service.setAnswer("GET", path("users"), answer(usersJson));
}

inline QStringList requestedPaths(const TestService& service) {
    QStringList paths;
    for (const TestService::Request& request : service.requests())
        paths.append(QString::fromUtf8(request.method + ' ' + request.target));
    return paths;
}

// The sentinel as requestedPaths() lists it.
inline const QString sentinelRequest = QStringLiteral("GET /sentinel");

// Shows what an action sent, without a fixed wait: a sentinel request follows it through the
// store client's network access manager (see SentinelRequest), and the requests the service saw
// from the `from`th on are returned once it is answered. An action that sent nothing leaves the
// sentinel alone.
inline QStringList requestsUntilSentinel(TestService& service, qsizetype from = 0) {
    service.setAnswer("GET", "/sentinel", TestService::json(200, "{}"));
    if (!SentinelRequest::sendAndWait(APIClient::sharedNetworkAccessManager(),
                                      QUrl(service.url(QStringLiteral("/sentinel")))))
        return {QStringLiteral("(the sentinel was not answered)")};
    return requestedPaths(service).mid(from);
}

inline QJsonObject lastBody(const TestService& service) {
    return QJsonDocument::fromJson(service.lastRequest().body).object();
}

// Stores a session as a previous run would have left it: record, flag and keychain item.
inline void storeSignedInSession(FakeTokenStore& tokens, const QString& token,
                                 const QString& role = "admin", const QString& username = "an") {
    QSettings settings;
    settings.setValue(QString::fromLatin1(SessionPersistence::recordKey),
                      SessionPersistence::encodeRecord(SessionState{username, {}, {}, role}));
    settings.setValue(QString::fromLatin1(SessionPersistence::keychainFlagKey), true);
    tokens.stored = token;
}

// Looks a message up the way the store does.
inline QString text(const char* literal) {
    return AppLocalizer::localized(literal);
}

template <typename T> T wait(QCoro::Task<T>& task) {
    return QCoro::waitFor(task);
}
template <typename T> T run(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

// Common set-up of every store test: isolated preferences in Vietnamese, a running service.
struct Context {
    TestService service;
    std::shared_ptr<FakeTokenStore> tokens = std::make_shared<FakeTokenStore>();
    std::unique_ptr<AppState> state;

    Context() {
        QSettings().clear();
        QSettings().setValue(QString::fromLatin1(AppLanguage::settingsKey), "vi");
        QVERIFY2(service.start(), qPrintable(service.errorString()));
    }
    // A test may end while one of its requests is still held by the service, or while an answer
    // is being decoded on a worker: end them here, while the store they report to still exists,
    // so no task is left waiting. An answer already on its way may still start the refresh after
    // an action, so a few rounds end that one too.
    ~Context() {
        for (int round = 0; round < 5; ++round) {
            APIClient::abortPendingRequests();
            APIClient::decodingPool()->waitForDone();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    APIClient client() const {
        return APIClient(service.url("/api/admin"), service.url("/api/app/index.php"));
    }

    AppState& make() {
        state = std::make_unique<AppState>(client(), tokens);
        return *state;
    }

    // A store restored with a valid token and a completed first refresh.
    AppState& makeSignedIn(const QString& role = "admin", const QByteArray& me = meJson()) {
        storeSignedInSession(*tokens, "tok-A", role);
        scriptRefresh(service, me);
        make();
        const bool loaded = run(state->loadAll());
        QTest::qVerify(loaded, "loadAll()", "first refresh", __FILE__, __LINE__);
        service.clearRequests();
        return *state;
    }
};

// The base of the store test classes: isolated preferences with Vietnamese as the system's
// language for the whole program, and a fresh Context (ctx) around every test function.
class StoreTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<Context> ctx;

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        AppLanguage::setPreferredLanguagesOverride(QStringList{"vi-VN"});
    }
    void init() { ctx = std::make_unique<Context>(); }
    void cleanup() { ctx.reset(); }
};

} // namespace StoreFixture
