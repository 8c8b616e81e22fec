// The sample service driven over real sockets with a bare QNetworkAccessManager, not the
// console's client: what it answers here is what the console will meet in scripts/run.

#include "AdminPackage.h"
#include "AdminUser.h"
#include "DecodingError.h"
#include "DeviceRecord.h"
#include "JsonDecode.h"
#include "LicenseKey.h"
#include "SampleService.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <optional>

namespace {

// Holds what a test needs from one reply, copied out so the reply itself can go. The status stays
// 0 when no HTTP response came back at all, so comparing it with the expected number also catches
// a failed connection.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;

    // Both readers parse the body anew on each call. A body that is not JSON, or has the other
    // top-level kind, gives an empty object or array instead of an error, so a missing field reads
    // as an empty string, 0 or false. Check the status as well before trusting such a value.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    // The machine-readable reason in a refusal's body, for example "not_found"; empty when the
    // body has no such member.
    QString code() const { return object().value(QStringLiteral("code")).toString(); }
};

// A 1×1 PNG picture.
const QByteArray tinyPng =
    QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                           "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

} // namespace

// Each test function, and each row of a data-driven one, runs between init() and cleanup() and so
// gets its own service on its own port. Requests pass through send(), which blocks until the reply
// is finished; admin(), appRoute() and login() only build the address and body for it. Most tests
// sign in through tokenFor() and hand the token to each later call, then compare the lists, the
// counters and the single-record answers with each other.
class tst_SampleService : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signIn_data();
    void signIn();
    void wrongPasswordAndCodes();
    void createAndListFollowTheCounters();
    void deviceActionsFollowTheCounters();
    void quotaRefusal();
    void tokenExpiry();
    void avatarUploadIsServed();
    void refusals_data();
    void refusals();
    void registrationAndVerification();
    void turningTwoStepOn();
    void largeAccount();
    void recordAnswersCountAsTheLists();

private:
    Answer send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                const QString& token = {},
                const QByteArray& contentType = QByteArrayLiteral("application/json"));
    // The path is joined to the base address as text before QUrl parses it, so it may carry a
    // query of its own, as "security.php?route=setup" does. The body is sent with send()'s default
    // JSON type; a form upload has to call send() directly.
    Answer admin(const QByteArray& method, const QString& path, const QByteArray& body = {},
                 const QString& token = {}) {
        return send(method, QUrl(m_service->adminBaseUrl().toString() + u'/' + path), body, token);
    }
    // These routes take no token: the route name travels in the query and the fields in a JSON
    // body, always by POST.
    Answer appRoute(const QString& route, const QJsonObject& body) {
        QUrl url = m_service->appRouteUrl();
        url.setQuery(QStringLiteral("route=") + route);
        return send("POST", url, QJsonDocument(body).toJson());
    }
    // Returns the answer to the first sign-in step. For an account with two-step verification that
    // is a challenge without a token, and the caller has to post the code itself.
    Answer login(const QString& username, const QString& password) {
        return admin("POST", QStringLiteral("login.php"),
                     QJsonDocument(QJsonObject{{QStringLiteral("username"), username},
                                               {QStringLiteral("password"), password},
                                               {QStringLiteral("language"), QStringLiteral("en")}})
                         .toJson());
    }
    // A list as the console reads it. A failed request or a refused body is a warning and no
    // list, so the test fails instead of the decoder's exception ending the whole program.
    template <typename T> std::optional<T> readList(const char* resource, const QString& token) {
        const Answer answer = admin("GET", QString::fromLatin1(resource), {}, token);
        // Checking the status first keeps the JSON of a refusal away from the decoder, so the
        // warning shows the status and not a misleading decoding error.
        if (answer.status != 200) {
            qWarning("%s: status %d", resource, answer.status);
            return std::nullopt;
        }
        try {
            return decodeJsonBytes<T>(answer.body);
        } catch (const DecodingError& error) {
            qWarning("%s: %s", resource, error.what());
            return std::nullopt;
        }
    }
    // Signs a sample account without two-step verification in and returns its token.
    QString tokenFor(const QString& username) {
        // If the sign-in fails, the token comes back empty. send() then leaves the Authorization
        // header out, and the failure first shows in the test as a 401 on the next request.
        const Answer answer = login(username, m_service->passwordFor(username));
        return answer.object().value(QStringLiteral("token")).toString();
    }
    static QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(); }

    // Shared by all tests of the run, unlike the service, which is why cleanup() has to clear the
    // connections it keeps.
    QNetworkAccessManager m_network;
    // Valid only from init() to cleanup(); null outside a test.
    SampleService* m_service = nullptr;
};

Answer tst_SampleService::send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                               const QString& token, const QByteArray& contentType) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    // An empty token means no header at all, which is how the tests make an unauthenticated
    // request.
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    // Without an explicit type Qt would label the body as a URL-encoded form. A request with no
    // body carries no type.
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // The custom request takes the verb as bytes, so GET, POST, PATCH and DELETE all share this
    // one path.
    QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
    // However long a busy machine takes: a service that never answers is stopped by the test's
    // own limit, a slow one must not fail the test.
    QEventLoop loop;
    // The connection is made before the finished check. If the reply were already finished, the
    // signal would be past and exec() would wait for good, so the loop only starts while the reply
    // is still open.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Answer answer;
    // The reply's error state is not consulted: for a 4xx answer Qt reports an error but still
    // keeps the status and the body, and these are what the tests compare.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Everything needed has been copied by now. The deletion waits for the event loop, as Qt asks
    // for network replies.
    reply->deleteLater();
    return answer;
}

void tst_SampleService::init() {
    // Keeps a proxy set up on the machine from getting between the test and the local service.
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_service = new SampleService(this);
    // Port 0 lets the system pick a free port, so parallel runs do not collide. A failed check
    // here keeps the test function from running against a service that does not listen.
    QVERIFY(m_service->listen(0));
    QVERIFY(m_service->port() != 0);
}

void tst_SampleService::cleanup() {
    // The test object is the parent and lives for the whole run, so without this the services of
    // earlier tests would stay alive until the end.
    delete m_service;
    m_service = nullptr;
    // Drops kept-alive connections to the service just deleted, so the next test cannot pick up a
    // dead one if its service happens to get the same port.
    m_network.clearConnectionCache();
}

// The last row signs in with an address in upper case, which covers both the address as a user
// name and the disregard of case.
void tst_SampleService::signIn_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<bool>("twoStep");
    QTest::addColumn<QString>("role");
    QTest::newRow("admin") << "admin" << false << "admin";
    QTest::newRow("user") << "user" << false << "user";
    QTest::newRow("two-step account") << "secure" << true << "admin";
    QTest::newRow("by e-mail address") << "QUOTA@pelmar.test" << false << "user";
}

void tst_SampleService::signIn() {
    QFETCH(QString, username);
    QFETCH(bool, twoStep);
    QFETCH(QString, role);
    const QString account = username.section(u'@', 0, 0).toLower();
    const QString password = m_service->passwordFor(account);
    // The length is measured in UTF-8 bytes, not characters, so an accented letter counts more
    // than once.
    QVERIFY(password.toUtf8().size() >= 12 && password.toUtf8().size() <= 72);

    Answer answer = login(username, password);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.object().value(QStringLiteral("twoFactorRequired")).toBool(), twoStep);
    if (twoStep) {
        // The password alone must not yield a token for such an account, only a challenge to be
        // answered with the code.
        QVERIFY(!answer.object().contains(QStringLiteral("token")));
        const QString challengeId = answer.object().value(QStringLiteral("challengeId")).toString();
        QVERIFY(!challengeId.isEmpty());
        QCOMPARE(answer.object().value(QStringLiteral("emailHint")).toString(),
                 QStringLiteral("s***@pelmar.test"));
        // The code can be looked up by address or by user name in any case, and both ways must
        // lead to the same one.
        const QString code = m_service->lastCodeFor(QStringLiteral("secure@pelmar.test"));
        QCOMPARE(code.size(), 6);
        QCOMPARE(m_service->lastCodeFor(QStringLiteral("Secure")), code);
        // The second step goes to the same login.php; the body with a challenge id and a code, in
        // place of name and password, tells the two steps apart.
        answer = admin(
            "POST", QStringLiteral("login.php"),
            json({{QStringLiteral("challengeId"), challengeId}, {QStringLiteral("code"), code}}));
        QCOMPARE(answer.status, 200);
    }
    // From here on the answer is the one that completed the sign-in: the first for a plain
    // account, the second for a two-step one. Both must have the same shape.
    const QJsonObject signedIn = answer.object();
    QCOMPARE(signedIn.value(QStringLiteral("username")).toString(), account);
    QCOMPARE(signedIn.value(QStringLiteral("role")).toString(), role);
    QCOMPARE(signedIn.value(QStringLiteral("tokenType")).toString(), QStringLiteral("Bearer"));
    const QString token = signedIn.value(QStringLiteral("token")).toString();
    QVERIFY(!token.isEmpty());

    const Answer me = admin("GET", QStringLiteral("me"), {}, token);
    QCOMPARE(me.status, 200);
    QCOMPARE(me.object().value(QStringLiteral("username")).toString(), account);
    QVERIFY(!me.object().value(QStringLiteral("last_login_at")).toString().isEmpty());
}

void tst_SampleService::wrongPasswordAndCodes() {
    Answer answer = login(QStringLiteral("admin"), QStringLiteral("not-the-password"));
    QCOMPARE(answer.status, 401);
    QCOMPARE(answer.code(), QStringLiteral("invalid_credentials"));
    // An unknown name gets the same status as a wrong password.
    QCOMPARE(login(QStringLiteral("nobody"), QStringLiteral("whatever-password")).status, 401);

    answer = login(QStringLiteral("secure"), m_service->passwordFor(QStringLiteral("secure")));
    const QString challengeId = answer.object().value(QStringLiteral("challengeId")).toString();
    const QString code = m_service->lastCodeFor(QStringLiteral("secure"));
    // Picks a code that is certain to be wrong: "000000", or "111111" should the real code happen
    // to be "000000". A fixed value could otherwise match and sign in.
    const QString wrong =
        code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    const QByteArray wrongBody =
        json({{QStringLiteral("challengeId"), challengeId}, {QStringLiteral("code"), wrong}});
    // Attempts 1 to 4 are answered as a wrong code; the fifth, sent after the loop, uses up the
    // challenge and gets 429. All of them must name the same challenge, since the limit is being
    // counted against it.
    for (int attempt = 1; attempt < 5; ++attempt) {
        answer = admin("POST", QStringLiteral("login.php"), wrongBody);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), QStringLiteral("invalid_code"));
    }
    answer = admin("POST", QStringLiteral("login.php"), wrongBody);
    QCOMPARE(answer.status, 429);
    QCOMPARE(answer.code(), QStringLiteral("rate_limited"));
    // The challenge is gone: not even the right code opens it now.
    answer =
        admin("POST", QStringLiteral("login.php"),
              json({{QStringLiteral("challengeId"), challengeId}, {QStringLiteral("code"), code}}));
    QCOMPARE(answer.status, 400);
    QCOMPARE(answer.code(), QStringLiteral("challenge_expired"));
}

void tst_SampleService::createAndListFollowTheCounters() {
    const QString token = tokenFor(QStringLiteral("user"));
    // The whole object is kept, not just the counters, because the end of the test compares the
    // complete dashboard with it.
    const QJsonObject before = admin("GET", QStringLiteral("dashboard"), {}, token).object();
    const int usedBefore =
        admin("GET", QStringLiteral("me"), {}, token).object().value("used_packages").toInt();

    // The request spells its fields with underscores and the package answer in camel case:
    // guest_mode_enabled comes back as guestModeEnabled.
    Answer created = admin("POST", QStringLiteral("packages"),
                           json({{"name", "Travel Diary"},
                                 {"contact_link", "https://t.me/travel"},
                                 {"maintenance_enabled", false},
                                 {"guest_mode_enabled", true}}),
                           token);
    QCOMPARE(created.status, 201);
    const QJsonObject package = created.object();
    QCOMPARE(package.value("name").toString(), QStringLiteral("Travel Diary"));
    QCOMPARE(package.value("guestModeEnabled").toBool(), true);
    QCOMPARE(package.value("projectToken").toString().size(), 32);
    const int packageId = package.value("id").toInt();

    const QJsonArray packages = admin("GET", QStringLiteral("packages"), {}, token).array();
    const bool listed = std::any_of(packages.begin(), packages.end(), [&](const QJsonValue& p) {
        return p.toObject().value("id").toInt() == packageId;
    });
    QVERIFY(listed);

    // A static key carries a fixed end date, which must come back as expiresAt exactly as it was
    // sent.
    created = admin("POST", QStringLiteral("keys"),
                    json({{"package_id", packageId},
                          {"type", "static"},
                          {"max_devices", 2},
                          {"static_expiry_date", "2030-01-31T08:00:00Z"}}),
                    token);
    QCOMPARE(created.status, 201);
    const QJsonObject key = created.object();
    QVERIFY(key.value("code").toString().startsWith(QStringLiteral("PLM-")));
    QCOMPARE(key.value("packageName").toString(), QStringLiteral("Travel Diary"));
    QCOMPARE(key.value("expiresAt").toString(), QStringLiteral("2030-01-31T08:00:00Z"));
    const QString keyPath = QStringLiteral("keys/%1").arg(key.value("id").toInt());
    // Locking the key here makes three dashboard counters differ from before, so the deletion
    // further down has to bring all three back.
    QCOMPARE(admin("POST", keyPath + QStringLiteral("/lock"), {}, token).status, 200);

    const QJsonObject after = admin("GET", QStringLiteral("dashboard"), {}, token).object();
    QCOMPARE(after.value("packageCount").toInt(), before.value("packageCount").toInt() + 1);
    QCOMPARE(after.value("keyCount").toInt(), before.value("keyCount").toInt() + 1);
    QCOMPARE(after.value("lockedKeyCount").toInt(), before.value("lockedKeyCount").toInt() + 1);
    const QJsonObject me = admin("GET", QStringLiteral("me"), {}, token).object();
    QCOMPARE(me.value("used_packages").toInt(), usedBefore + 1);
    const QJsonArray keys = admin("GET", QStringLiteral("keys"), {}, token).array();
    // The id is compared as a JSON value; the iterator is checked against end() before it is read.
    const auto listedKey = std::find_if(keys.begin(), keys.end(), [&](const QJsonValue& k) {
        return k.toObject().value("id") == key.value("id");
    });
    QVERIFY(listedKey != keys.end());
    QCOMPARE(listedKey->toObject().value("isLocked").toBool(), true);

    // Deleting the package takes its keys along.
    QCOMPARE(admin("DELETE", QStringLiteral("packages/%1").arg(packageId), {}, token).status, 200);
    // The key was never deleted by itself, so the key and locked-key counts can only return to
    // their old values if it went with the package.
    QCOMPARE(admin("GET", QStringLiteral("dashboard"), {}, token).object(), before);
    // The key has to be gone as a record too, not merely left out of the counts.
    QCOMPARE(admin("PATCH", keyPath, json({{"max_devices", 3}}), token).status, 404);
}

void tst_SampleService::deviceActionsFollowTheCounters() {
    const QString token = tokenFor(QStringLiteral("admin"));
    // Asks the service again on each call, so each comparison below sees the counter as it stands
    // after the step before it.
    const auto activeDevices = [&] {
        return admin("GET", QStringLiteral("dashboard"), {}, token)
            .object()
            .value("activeDeviceCount")
            .toInt();
    };
    const int before = activeDevices();
    // The first listed device has to be an active one, as the count must drop by exactly one when
    // it is locked. It is addressed by uuid here, while the deletion below uses the numeric id.
    const QJsonObject device =
        admin("GET", QStringLiteral("devices"), {}, token).array()[0].toObject();
    const QString uuid = device.value("uuid").toString();

    Answer answer = admin("POST", QStringLiteral("devices/%1/lock").arg(uuid), {}, token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.object().value("isLocked").toBool(), true);
    QCOMPARE(activeDevices(), before - 1);
    QCOMPARE(admin("POST", QStringLiteral("devices/%1/unlock").arg(uuid), {}, token).status, 200);
    QCOMPARE(activeDevices(), before);

    // Resetting a key releases all of its activations.
    const QJsonArray keys = admin("GET", QStringLiteral("keys"), {}, token).array();
    const auto key = std::find_if(keys.begin(), keys.end(), [&](const QJsonValue& k) {
        return k.toObject().value("code") == device.value("keyCode");
    });
    QVERIFY(key != keys.end());
    // Read after the device was unlocked again, so that device is among those counted and the
    // number is above zero. With 10 active devices and 3 of them on this key, the count must fall
    // to 7 after the reset.
    const int released = key->toObject().value("activeDevices").toInt();
    QVERIFY(released > 0);
    answer = admin("POST",
                   QStringLiteral("keys/%1/reset-device").arg(key->toObject().value("id").toInt()),
                   {}, token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.object().value("activeDevices").toInt(), 0);
    QCOMPARE(activeDevices(), before - released);

    // The list is fetched again because the reset changed it. The entry now in first place must be
    // an active device, or deleting it would not lower the count by one more.
    const QJsonObject other =
        admin("GET", QStringLiteral("devices"), {}, token).array()[0].toObject();
    const QString path = QStringLiteral("devices/%1").arg(other.value("id").toInt());
    QCOMPARE(admin("DELETE", path, {}, token).status, 200);
    // Deleting twice is refused, so the count below must have fallen only once.
    QCOMPARE(admin("DELETE", path, {}, token).status, 404);
    QCOMPARE(activeDevices(), before - released - 1);
}

void tst_SampleService::quotaRefusal() {
    const QString token = tokenFor(QStringLiteral("quota"));
    const QJsonObject me = admin("GET", QStringLiteral("me"), {}, token).object();
    // The test rests on the account starting with exactly one free place for a package and one for
    // a key. Sample data with more room would let the second request of each pair succeed.
    QCOMPARE(me.value("max_packages").toInt(), me.value("used_packages").toInt() + 1);
    QCOMPARE(me.value("max_keys").toInt(), me.value("used_keys").toInt() + 1);

    // The same body is sent twice, so nothing but the quota can explain the different answers. It
    // also shows that an empty contact link is accepted.
    const QByteArray package = json({{"name", "One More"}, {"contact_link", ""}});
    const Answer first = admin("POST", QStringLiteral("packages"), package, token);
    QCOMPARE(first.status, 201);
    const Answer second = admin("POST", QStringLiteral("packages"), package, token);
    QCOMPARE(second.status, 403);
    QCOMPARE(second.code(), QStringLiteral("quota_exceeded"));
    QVERIFY(!second.object().value("message").toString().isEmpty());

    // The key belongs to the package that did get created; the id is passed on as the JSON value
    // it came as.
    const QByteArray key = json({{"package_id", first.object().value("id")},
                                 {"type", "dynamic"},
                                 {"max_devices", 1},
                                 {"dynamic_days", 30}});
    QCOMPARE(admin("POST", QStringLiteral("keys"), key, token).status, 201);
    const Answer refused = admin("POST", QStringLiteral("keys"), key, token);
    QCOMPARE(refused.status, 403);
    QCOMPARE(refused.code(), QStringLiteral("quota_exceeded"));
    // The refused request must not have left a package behind: the list is exactly full, not one
    // over.
    QCOMPARE(admin("GET", QStringLiteral("packages"), {}, token).array().size(),
             me.value("max_packages").toInt());
}

void tst_SampleService::tokenExpiry() {
    // With a lifetime of 0 the sign-in still hands out a token, but that token is already expired
    // at its first use.
    m_service->setTokenLifetime(0);
    QString token = tokenFor(QStringLiteral("admin"));
    QVERIFY(!token.isEmpty());
    Answer answer = admin("GET", QStringLiteral("me"), {}, token);
    QCOMPARE(answer.status, 401);
    QVERIFY(!answer.code().isEmpty());
    // A wrong password is also answered with 401, so only the code lets a client tell an ended
    // session from bad credentials.
    QVERIFY(answer.code() != QLatin1String("invalid_credentials"));

    m_service->setTokenLifetime(3600);
    // A new token is needed, as the one above was issued under the lifetime of 0. It is shown to
    // work first, so the 401 after expireTokens() can only come from the expiry.
    token = tokenFor(QStringLiteral("admin"));
    QCOMPARE(admin("GET", QStringLiteral("me"), {}, token).status, 200);
    m_service->expireTokens();
    QCOMPARE(admin("GET", QStringLiteral("packages"), {}, token).status, 401);
    // No token at all gets the same status as an expired one.
    QCOMPARE(admin("GET", QStringLiteral("packages")).status, 401);
}

void tst_SampleService::avatarUploadIsServed() {
    const QString token = tokenFor(QStringLiteral("user"));
    // The form exactly as the console lays it out: an unquoted boundary, one "avatar" part.
    const QByteArray boundary = "Boundary-3F2504E0-4F89-11D3-9A0C-0305E82C3301";
    // The header names the boundary bare; in the body each delimiter puts "--" in front, and the
    // closing one adds "--" behind. The line break before the closing delimiter belongs to the
    // delimiter and not to the picture, which the byte comparison below would notice. The file
    // name goes out as raw UTF-8.
    const QByteArray form = "--" + boundary + "\r\n" +
                            "Content-Disposition: form-data; name=\"avatar\"; "
                            "filename=\"ảnh đại diện.png\"\r\n" +
                            "Content-Type: image/png\r\n\r\n" + tinyPng + "\r\n--" + boundary +
                            "--\r\n";
    // Built by hand because admin() would label the form as JSON.
    const QUrl uploadUrl(m_service->adminBaseUrl().toString() + QStringLiteral("/me/avatar"));
    Answer answer =
        send("POST", uploadUrl, form, token, "multipart/form-data; boundary=" + boundary);
    QCOMPARE(answer.status, 200);
    const QString avatarUrl = answer.object().value("avatar_url").toString();
    // The address must be absolute and on the service's own origin, since it is fetched below just
    // as it stands.
    QVERIFY(avatarUrl.startsWith(m_service->origin().toString() + u'/'));
    QCOMPARE(admin("GET", QStringLiteral("me"), {}, token).object().value("avatar_url").toString(),
             avatarUrl);

    const Answer picture = send("GET", QUrl(avatarUrl)); // no token
    QCOMPARE(picture.status, 200);
    // The picture must come back byte for byte, with no part of the form around it.
    QCOMPARE(picture.body, tinyPng);
    QCOMPARE(picture.contentType, QByteArray("image/png"));

    // Something that is not a picture is refused, whatever its name says.
    const QByteArray notPicture = "--" + boundary + "\r\n" +
                                  "Content-Disposition: form-data; name=\"avatar\"; "
                                  "filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\n"
                                  "<html></html>\r\n--" +
                                  boundary + "--\r\n";
    answer =
        send("POST", uploadUrl, notPicture, token, "multipart/form-data; boundary=" + boundary);
    QCOMPARE(answer.status, 400);
    QCOMPARE(answer.code(), QStringLiteral("invalid_input"));
    // The refused upload must leave the earlier picture in place.
    QCOMPARE(send("GET", QUrl(avatarUrl)).status, 200);
}

// Each row names the account to sign in with, the request, and the status and code it must be
// refused with. $PASSWORD in a body stands for that account's real password, filled in by
// refusals().
void tst_SampleService::refusals_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");

    const QByteArray none;
    // A resource closed to the role as a whole is answered with 403, unlike another account's
    // single record further down, which gets 404.
    QTest::newRow("users list for the user role")
        << "user" << QByteArray("GET") << "users" << none << 403 << "forbidden";
    QTest::newRow("unknown package") << "admin" << QByteArray("PATCH") << "packages/999"
                                     << QByteArray("{}") << 404 << "not_found";
    QTest::newRow("key id not a number")
        << "admin" << QByteArray("DELETE") << "keys/abc" << none << 404 << "not_found";
    // The package exists but belongs to someone else, and the answer is the same as for the
    // unknown id 999.
    QTest::newRow("another account's package")
        << "user" << QByteArray("DELETE") << "packages/1" << none << 404 << "not_found";
    QTest::newRow("another account's device")
        << "user" << QByteArray("POST") << "devices/6F9619FF-8B86-D011-B42D-00C04FC964FF/lock"
        << none << 404 << "not_found";
    QTest::newRow("blank package name") << "admin" << QByteArray("POST") << "packages"
                                        << QByteArray(R"({"name":"  "})") << 400 << "invalid_input";
    QTest::newRow("body not JSON") << "admin" << QByteArray("POST") << "packages"
                                   << QByteArray("name=x") << 400 << "invalid_input";
    // A number is not converted: 1 is no substitute for true.
    QTest::newRow("switch as a number")
        << "admin" << QByteArray("POST") << "packages"
        << QByteArray(R"({"name":"A","maintenance_enabled":1})") << 400 << "invalid_input";
    QTest::newRow("unknown key type")
        << "admin" << QByteArray("POST") << "keys"
        << QByteArray(R"({"package_id":1,"type":"weekly","max_devices":1})") << 400
        << "invalid_input";
    QTest::newRow("static key without date")
        << "admin" << QByteArray("POST") << "keys"
        << QByteArray(R"({"package_id":1,"type":"static","max_devices":1})") << 400
        << "invalid_input";
    QTest::newRow("key for an unknown package")
        << "admin" << QByteArray("POST") << "keys"
        << QByteArray(R"({"package_id":999,"type":"dynamic","max_devices":1,"dynamic_days":5})")
        << 404 << "not_found";
    // The name differs from the existing "user" only in case, and the other fields are acceptable,
    // so the clash alone causes the 409. The two adjacent raw strings form one JSON text.
    QTest::newRow("taken user name")
        << "admin" << QByteArray("POST") << "users"
        << QByteArray(R"({"username":"USER","password":"long enough password","role":"user",)"
                      R"("max_packages":1,"max_keys":1})")
        << 409 << "account_exists";
    QTest::newRow("short password for a new user")
        << "admin" << QByteArray("POST") << "users"
        << QByteArray(R"({"username":"kim","password":"short","role":"user",)"
                      R"("max_packages":1,"max_keys":1})")
        << 400 << "invalid_input";
    // Relies on the admin account having the id 1.
    QTest::newRow("deleting oneself")
        << "admin" << QByteArray("DELETE") << "users/1" << none << 409 << "cannot_delete_self";
    QTest::newRow("wrong password for two-step")
        << "admin" << QByteArray("POST") << "security.php?route=setup"
        << QByteArray(R"({"password":"wrong password!","language":"en"})") << 401
        << "invalid_credentials";
    // The right password is filled in, so the request passes the password check and is refused for
    // the state of the account.
    QTest::newRow("two-step already off")
        << "admin" << QByteArray("POST") << "security.php?route=disable"
        << QByteArray(R"({"password":"$PASSWORD","language":"en"})") << 409 << "already_disabled";
    QTest::newRow("wrong current password")
        << "user" << QByteArray("POST") << "me"
        << QByteArray(R"({"current_password":"nope","new_password":"new password 123",)"
                      R"("retype_password":"new password 123"})")
        << 401 << "invalid_credentials";
    // The current password is correct and the new ones differ only in the last digit, which leaves
    // the mismatch as the reason.
    QTest::newRow("new passwords differ")
        << "user" << QByteArray("POST") << "me"
        << QByteArray(R"({"current_password":"$PASSWORD","new_password":"new password 123",)"
                      R"("retype_password":"new password 124"})")
        << 400 << "invalid_input";
    QTest::newRow("unknown resource")
        << "admin" << QByteArray("GET") << "licences" << none << 404 << "not_found";
    // A known resource with an unsupported verb gets 405, where the unknown resource above gets
    // 404.
    QTest::newRow("wrong method") << "admin" << QByteArray("DELETE") << "dashboard" << none << 405
                                  << "method_not_allowed";
}

void tst_SampleService::refusals() {
    QFETCH(QString, account);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, code);

    const QString token = tokenFor(account);
    // Changes nothing in rows without the placeholder. The password goes into the JSON text
    // unescaped, so it must hold no quote or backslash.
    body.replace("$PASSWORD", m_service->passwordFor(account).toUtf8());
    const Answer answer = admin(method, path, body, token);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.code(), code);
    // Whatever the reason, a refusal has to carry a text for the reader and be JSON; the type may
    // be followed by a charset.
    QVERIFY(!answer.object().value("message").toString().isEmpty());
    QVERIFY(answer.contentType.startsWith("application/json"));
}

void tst_SampleService::registrationAndVerification() {
    // Spaces and letters beyond ASCII check that the password survives both the registration and
    // the later sign-in.
    const QString password = QStringLiteral("mật khẩu đủ dài");
    Answer answer = appRoute(QStringLiteral("register"), {{"username", "minh"},
                                                          {"email", "Minh@Example.org"},
                                                          {"password", password},
                                                          {"language", "vi"}});
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.object().value("verificationRequired").toBool(), true);
    QCOMPARE(answer.object().value("twoFactorRequired").toBool(), false);
    const QString firstId = answer.object().value("challengeId").toString();
    const QString firstCode = m_service->lastCodeFor(QStringLiteral("minh@example.org"));
    QCOMPARE(firstCode.size(), 6);

    // Signing in before the address is confirmed asks for the confirmation.
    answer = login(QStringLiteral("minh"), password);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.object().value("verificationRequired").toBool(), true);
    QVERIFY(!answer.object().contains("token"));

    // Resending opens a new challenge and ends the old one: the first id with its own, once
    // correct code must then be answered as expired.
    answer = appRoute(QStringLiteral("resend-verification"), {{"challengeId", firstId}});
    QCOMPARE(answer.status, 200);
    const QString secondId = answer.object().value("challengeId").toString();
    QVERIFY(secondId != firstId);
    answer =
        appRoute(QStringLiteral("verify-email"), {{"challengeId", firstId}, {"code", firstCode}});
    QCOMPARE(answer.code(), QStringLiteral("challenge_expired"));
    answer = appRoute(QStringLiteral("verify-email"),
                      {{"challengeId", secondId}, {"code", m_service->lastCodeFor("minh")}});
    QCOMPARE(answer.status, 200);

    answer = login(QStringLiteral("minh"), password);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.object().value("role").toString(), QStringLiteral("user"));
    QVERIFY(!answer.object().value("token").toString().isEmpty());

    // The user name is new, so the address alone, here in another case than at registration,
    // causes the conflict.
    answer =
        appRoute(QStringLiteral("register"),
                 {{"username", "other"}, {"email", "minh@example.org"}, {"password", password}});
    QCOMPARE(answer.status, 409);
    QCOMPARE(answer.code(), QStringLiteral("account_exists"));
}

void tst_SampleService::turningTwoStepOn() {
    const QString token = tokenFor(QStringLiteral("admin"));
    const QString password = m_service->passwordFor(QStringLiteral("admin"));
    // Setup checks the password and sends a code, and the confirm step below turns the setting on.
    // Both need the token of the signed-in account.
    Answer answer = admin("POST", QStringLiteral("security.php?route=setup"),
                          json({{"password", password}, {"language", "en"}}), token);
    QCOMPARE(answer.status, 200);
    const QString challengeId = answer.object().value("challengeId").toString();
    answer = admin("POST", QStringLiteral("security.php?route=confirm"),
                   json({{"challengeId", challengeId},
                         {"code", m_service->lastCodeFor(QStringLiteral("admin"))}}),
                   token);
    QCOMPARE(answer.status, 200);
    // The whole object is compared, so an additional or missing member fails too.
    QCOMPARE(answer.object(), QJsonObject({{"email", "admin@pelmar.test"},
                                           {"emailVerified", true},
                                           {"twoFactorEnabled", true}}));
    // The token from before the change still works, and the stored state reads the same as the
    // answer to the confirm step.
    QCOMPARE(admin("GET", QStringLiteral("security.php"), {}, token).object(), answer.object());

    answer = login(QStringLiteral("admin"), password);
    QCOMPARE(answer.object().value("twoFactorRequired").toBool(), true);
}

void tst_SampleService::largeAccount() {
    // Scaling to 2000 gives that many keys and devices, and a tenth as many packages and accounts.
    m_service->scaleTo(2000);
    const QString token = tokenFor(QStringLiteral("admin"));
    // The lists read with the console's own decoders.
    const auto keyList = readList<QList<LicenseKey>>("keys", token);
    const auto deviceList = readList<QList<DeviceRecord>>("devices", token);
    const auto packageList = readList<QList<AdminPackage>>("packages", token);
    const auto userList = readList<QList<AdminUser>>("users", token);
    // All four must hold a list before they are dereferenced below. The references then point into
    // these optionals, which live to the end of the test.
    QVERIFY(keyList && deviceList && packageList && userList);
    const QList<LicenseKey>& keys = *keyList;
    const QList<DeviceRecord>& devices = *deviceList;
    const QList<AdminPackage>& packages = *packageList;
    const QList<AdminUser>& users = *userList;
    QCOMPARE(keys.size(), 2000);
    QCOMPARE(devices.size(), 2000);
    QCOMPARE(packages.size(), 200);
    QCOMPARE(users.size(), 200);

    QSet<QString> codes;
    int locked = 0, expired = 0, vietnamese = 0;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const LicenseKey& key : keys) {
        // A set drops duplicates, so the size check below holds only if no two keys share a code.
        codes.insert(key.code.toString());
        locked += key.isLocked;
        // A key without an expiry date has no value here and does not count; the test for it must
        // come before the dereference.
        expired += key.expiresAt && *key.expiresAt < now;
    }
    QCOMPARE(codes.size(), keys.size());
    // The bounds are wide on purpose of shape, not number: some keys must be locked or expired,
    // but not the greater part.
    QVERIFY(locked > 50 && locked < 400);
    QVERIFY(expired > 200 && expired < 1200);
    // Starts at the present, so devices that were all activated recently leave it too late and
    // fail the check below.
    QDateTime oldest = now;
    for (const DeviceRecord& device : devices)
        oldest = std::min(oldest, device.activatedAt);
    QVERIFY(oldest < now.addYears(-2));
    // Counts names with at least one character outside ASCII, as a sign that accented names are in
    // the data.
    for (const AdminUser& user : users)
        vietnamese += user.full_name.toString().contains(
            QRegularExpression(QStringLiteral("[^\\x00-\\x7f]")));
    QVERIFY(vietnamese > 20);

    // The counts agree with the lists.
    qint64 keysCounted = 0, devicesCounted = 0;
    // The sums only come to 2000 if each key and each device is counted under exactly one package.
    for (const AdminPackage& package : packages) {
        keysCounted += package.totalKeys;
        devicesCounted += package.deviceCount;
    }
    QCOMPARE(keysCounted, 2000);
    QCOMPARE(devicesCounted, 2000);
    const QJsonObject dashboard = admin("GET", QStringLiteral("dashboard"), {}, token).object();
    QCOMPARE(dashboard.value("keyCount").toInt(), 2000);
    // Compared before the lock below, which may change the number counted from the list.
    QCOMPARE(dashboard.value("lockedKeyCount").toInt(), locked);

    // A change shows in the next list.
    QCOMPARE(admin("POST", QStringLiteral("keys/%1/lock").arg(keys.first().id), {}, token).status,
             200);
    // The check takes the first entry again, so it also relies on the lock leaving the order of
    // the list alone.
    const auto again = readList<QList<LicenseKey>>("keys", token);
    QVERIFY(again && !again->isEmpty());
    QVERIFY(again->first().isLocked);
}

// The answer about one key, package or account carries the same counts as that record in its
// list, on an account large enough that every count has many records behind it.
void tst_SampleService::recordAnswersCountAsTheLists() {
    m_service->scaleTo(2000);
    const QString token = tokenFor(QStringLiteral("admin"));
    // Fetches the list and looks for the record with this id. An unknown id or a refused request
    // gives an empty object.
    const auto entry = [&](const char* resource, const QJsonValue& id) {
        const QJsonArray list = admin("GET", QString::fromLatin1(resource), {}, token).array();
        for (const QJsonValue& record : list) {
            if (record.toObject().value("id") == id)
                return record.toObject();
        }
        return QJsonObject();
    };
    // Two absent members compare as equal, so an empty first object is turned down; otherwise two
    // failed lookups would pass as a match.
    const auto same = [](const QJsonObject& a, const QJsonObject& b, const char* member) {
        return !a.isEmpty() && a.value(QLatin1String(member)) == b.value(QLatin1String(member));
    };

    // A key with active devices, answered by its unlock.
    const QJsonArray keys = admin("GET", QStringLiteral("keys"), {}, token).array();
    // More than one active device is asked for, so that a count stuck at 0 or 1 cannot match by
    // chance.
    const auto used = std::find_if(keys.begin(), keys.end(), [](const QJsonValue& k) {
        return k.toObject().value("activeDevices").toInt() > 1;
    });
    QVERIFY(used != keys.end());
    const QJsonObject key = used->toObject();
    const QJsonObject unlocked =
        admin("POST", QStringLiteral("keys/%1/unlock").arg(key.value("id").toInt()), {}, token)
            .object();
    QVERIFY(same(unlocked, key, "activeDevices"));

    // That key's package, answered by a change of its guest mode.
    const QJsonObject package = entry("packages", key.value("packageID"));
    // Zero on both sides would prove nothing, so the package must have keys and devices.
    QVERIFY(package.value("totalKeys").toInt() > 0 && package.value("deviceCount").toInt() > 0);
    // The new value is the opposite of the current one, which makes this a real change, yet one
    // that has no bearing on the counts.
    const QJsonObject changed =
        admin("PATCH", QStringLiteral("packages/%1").arg(key.value("packageID").toInt()),
              json({{"guest_mode_enabled", !package.value("guestModeEnabled").toBool()}}), token)
            .object();
    QVERIFY(same(changed, package, "totalKeys"));
    QVERIFY(same(changed, package, "deviceCount"));

    // The signed-in account.
    const QJsonObject me = admin("GET", QStringLiteral("me"), {}, token).object();
    // Reading the list of accounts takes the admin role; the user role is refused it.
    const QJsonObject listed = entry("users", me.value("id"));
    QVERIFY(listed.value("used_keys").toInt() > 0);
    for (const char* member : {"used_packages", "used_keys", "used_devices"})
        QVERIFY2(same(me, listed, member), member);
}

// Runs the tests with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SampleService)
#include "tst_SampleService.moc"
