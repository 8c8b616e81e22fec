#pragma once

#include "APIError.h"
#include "AccountChallenge.h"
#include "AccountSecurity.h"
#include "AdminPackage.h"
#include "AdminUser.h"
#include "AvatarUploadForm.h"
#include "DashboardSummary.h"
#include "DeviceRecord.h"
#include "EmptyResponse.h"
#include "JsonDecode.h"
#include "KeyFormData.h"
#include "LicenseKey.h"
#include "ListAnswer.h"
#include "LoginResult.h"
#include "PackageFormData.h"
#include "PackageUpdate.h"
#include "PasswordChange.h"
#include "RegistrationForm.h"
#include "SessionState.h"
#include "UpdateUserPayload.h"
#include "UserFormData.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <concepts>
#include <optional>

class QNetworkAccessManager;

// A request body: a record that writes itself as one JSON object (and may throw an encoding
// APIError when it cannot).
template <typename T>
concept JsonRequestBody = requires(const T& body) {
    { body.toJson() } -> std::same_as<QJsonObject>;
};

// The client of the service's admin API and its public application endpoint. A small value
// holding only constants: copy it freely. Every operation is one run of the request template
// below and fails by throwing APIError through co_await.
//
// An operation reads the client only before its first suspension, so a task stays valid even
// when the client it was started from is gone.
class APIClient {
public:
    // The service of this build (the PELMAR_SERVICE_ORIGIN setting) through the process-wide
    // network access manager.
    APIClient();
    // Another admin base (without trailing slash) and app route endpoint, for instance a test
    // service. A null `network` uses the process-wide manager.
    explicit APIClient(QString adminBaseURLString,
                       QString appRouteEndpoint = defaultAppRouteEndpoint(),
                       QNetworkAccessManager* network = nullptr);

    static QString defaultAdminBaseURLString();
    static QString defaultAppRouteEndpoint();
    // The one network access manager of the process, made on first use and owned by the
    // application object.
    static QNetworkAccessManager* sharedNetworkAccessManager();

    static constexpr int defaultTransferTimeoutMs = 60000;
    // A success answer may be this large (lists of 100,000 records take tens of MB); a larger one
    // is refused before it fills the memory.
    static constexpr qint64 defaultMaxAnswerBytes = 128 * 1024 * 1024;
    // The lists' reads of a refresh may be larger: a million keys take about 190 MB of JSON and
    // a million devices about 215 MB, so this leaves room for records with texts several times
    // as long. What the records of a list may take is bounded by the reader, relative to the
    // answer's bytes, so a larger bound does not let an answer ask for more than a multiple of
    // what it sends.
    static constexpr qint64 defaultMaxListAnswerBytes = qint64(1) << 30;
    // Of an error answer only this much is read: its message is meant for an alert.
    static constexpr qint64 maxErrorBodyBytes = 16 * 1024;
    // Same-origin redirects followed for one request.
    static constexpr int maxRedirects = 20;

    const QString& adminBaseURLString() const { return m_adminBaseURLString; }
    const QString& appRouteEndpoint() const { return m_appRouteEndpoint; }
    int transferTimeoutMs() const { return m_transferTimeoutMs; }
    // A request fails when no data moves for this long (tests shorten it).
    void setTransferTimeoutMs(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }
    // Tests lower it.
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }
    // The bound of the refresh's list reads (fetch…Answer); tests lower it.
    qint64 maxListAnswerBytes() const { return m_maxListAnswerBytes; }
    void setMaxListAnswerBytes(qint64 bytes) { m_maxListAnswerBytes = bytes; }

    // Ends every request still waiting for its answer as cancelled, so that the tasks awaiting
    // them finish. Called when the application quits.
    static void abortPendingRequests();

    // --- Sign-in, registration and e-mail code: no bearer token. Sign-in goes to the admin
    // API's "login.php", the rest to the app route endpoint. Arguments are sent unchanged.

    QCoro::Task<LoginResult> login(QString username, QString password) const;
    // Finishes a sign-in that was answered with an e-mail code challenge.
    QCoro::Task<LoginResult> completeLogin(QString challengeId, QString code) const;
    // Sends the form's user name, e-mail address and password; the confirmation is the store's
    // to check.
    QCoro::Task<AccountChallenge> registerAccount(RegistrationForm form) const;
    // Any success answer confirms the address; its body is not read.
    QCoro::Task<void> verifyEmail(QString challengeId, QString code) const;
    QCoro::Task<AccountChallenge> resendVerification(QString challengeId) const;

    // --- Two-step verification of the signed-in account ("security.php") ---

    QCoro::Task<AccountSecurity> fetchSecurity(SessionState session) const;
    // Asks to switch two-step verification on (`enabled`) or off; answers the code challenge.
    QCoro::Task<AccountChallenge> beginSecurityChange(SessionState session, bool enabled,
                                                      QString password) const;
    QCoro::Task<AccountSecurity> confirmSecurityChange(SessionState session, QString challengeId,
                                                       QString code) const;

    // --- Data fetch: authorised GETs, answered as the service sent them ---

    QCoro::Task<DashboardSummary> fetchDashboard(SessionState session) const;
    QCoro::Task<QList<AdminPackage>> fetchPackages(SessionState session) const;
    QCoro::Task<QList<LicenseKey>> fetchKeys(SessionState session) const;
    QCoro::Task<QList<DeviceRecord>> fetchDevices(SessionState session) const;
    QCoro::Task<QList<AdminUser>> fetchUsers(SessionState session) const;
    // The signed-in account.
    QCoro::Task<AdminUser> fetchMe(SessionState session) const;

    // The same four list requests for the store's refresh, answered as their bytes and digest
    // (see ListAnswer), with the failures of the fetches above but for an undecodable body,
    // which readListAnswer() reports.
    QCoro::Task<ListAnswer<AdminPackage>> fetchPackagesAnswer(SessionState session) const;
    QCoro::Task<ListAnswer<LicenseKey>> fetchKeysAnswer(SessionState session) const;
    QCoro::Task<ListAnswer<DeviceRecord>> fetchDevicesAnswer(SessionState session) const;
    QCoro::Task<ListAnswer<AdminUser>> fetchUsersAnswer(SessionState session) const;

    // Reads a list answer into records on a worker thread and compares them there with `shown`:
    // no value when they are equal. Fails with invalidResponse when the bytes do not read as the
    // list. Nothing of the answer, the records or `shown` is freed on the calling thread.
    template <typename T>
    static QCoro::Task<std::optional<QList<T>>> readListAnswer(ListAnswer<T> answer,
                                                               QList<T> shown) {
        // Outer value: the bytes read; inner value: they differ from `shown`.
        using Read = std::optional<std::optional<QList<T>>>;
        QFuture<Read> reading = QtConcurrent::run(
            decodingPool(),
            [](QByteArray bytes, QList<T> compared) -> Read {
                try {
                    QList<T> list = decodeJsonBytes<QList<T>>(bytes);
                    if (list == compared)
                        return std::optional<QList<T>>();
                    return std::optional<QList<T>>(std::move(list));
                } catch (const DecodingError&) {
                    return std::nullopt;
                }
            },
            std::move(answer.body), std::move(shown));
        Read read = co_await takeWhenFinished(std::move(reading));
        if (!read)
            throw APIError(APIClientError::invalidResponse);
        co_return *std::move(read);
    }

    // The one worker thread on which list answers are digested and read (tests and benchmarks
    // wait for it). The reader keeps buffers sized for the largest answer with its thread; one
    // thread keeps one set, and they go with the thread once it has had nothing to do for a
    // while.
    static QThreadPool* decodingPool();

    // Lets go of an answer's bytes on a worker thread.
    template <typename T> static void releaseListAnswer(ListAnswer<T> answer) {
        releaseOnWorker(std::move(answer.body));
    }

private:
    friend struct APIClientTestAccess;

    struct NoBody {
        QJsonObject toJson() const { return {}; }
    };

    // The request template. `path` is the path under the admin base, or the route name when
    // `appRoute` is set; `route`, for admin calls, adds the query item "route". Without a body
    // the request has neither a body nor a Content-Type. The answer of a status in 200…299 is
    // decoded as Response (EmptyResponse: the body is not read at all).
    template <typename Response, JsonRequestBody Body>
    QCoro::Task<Response> request(SessionState session, QString path, QByteArray method,
                                  std::optional<Body> body, bool requiresAuthorization,
                                  bool appRoute = false,
                                  std::optional<QString> route = std::nullopt) const {
        // Steps before the first suspension may throw; the task carries the error to the caller.
        QNetworkRequest prepared =
            prepareRequest(session, path, appRoute, route, requiresAuthorization);
        std::optional<QByteArray> bytes;
        if (body)
            bytes = QJsonDocument(body->toJson()).toJson(QJsonDocument::Compact);
        QByteArray data = co_await send(network(), std::move(prepared), std::move(method),
                                        std::move(bytes), requiresAuthorization, m_maxAnswerBytes);
        if constexpr (JsonDecode::isList<Response>) {
            std::optional<Response> decoded =
                co_await takeWhenFinished(decodeOnWorker<Response>(std::move(data)));
            if (!decoded)
                throw APIError(APIClientError::invalidResponse);
            co_return *std::move(decoded);
        } else {
            co_return decodeResponse<Response>(data);
        }
    }

    template <typename Response>
    QCoro::Task<Response> request(SessionState session, QString path, QByteArray method,
                                  bool requiresAuthorization, bool appRoute = false,
                                  std::optional<QString> route = std::nullopt) const {
        return request<Response, NoBody>(std::move(session), std::move(path), std::move(method),
                                         std::nullopt, requiresAuthorization, appRoute,
                                         std::move(route));
    }

    // A list answer, which may run to many megabytes, is read into records on a worker thread
    // while the event loop goes on; only the bytes go there and only plain values come back.
    // No value when the body does not decode.
    template <typename Response>
    static QFuture<std::optional<Response>> decodeOnWorker(QByteArray data) {
        return QtConcurrent::run(
            decodingPool(),
            [](QByteArray bytes) -> std::optional<Response> {
                try {
                    return decodeJsonBytes<Response>(bytes);
                } catch (const DecodingError&) {
                    return std::nullopt;
                }
            },
            std::move(data));
    }

    // The result of a worker's task once it is done, moved out of the future: awaiting the
    // future itself would copy it and leave the future's own copy to be freed with the last
    // watcher, on this thread. It is awaited as a QFuture<void> sharing the same state, watched
    // on this thread; a continuation would run on the worker and race its completion.
    template <typename T> static QCoro::Task<T> takeWhenFinished(QFuture<T> future) {
        co_await QFuture<void>(future);
        co_return future.takeResult();
    }

    // A list answer's bytes and their digest, made on a worker thread. Through the process-wide
    // manager, the answer is received on the network thread: its bytes never pass through the
    // GUI thread's event loop.
    template <typename T>
    QCoro::Task<ListAnswer<T>> requestListAnswer(SessionState session, QString path) const {
        QNetworkRequest prepared =
            prepareRequest(session, path, false, std::nullopt, /*requiresAuthorization=*/true);
        QByteArray data = co_await send(m_network, std::move(prepared), "GET", std::nullopt,
                                        /*requiresAuthorization=*/true, m_maxListAnswerBytes);
        co_return co_await takeWhenFinished(QtConcurrent::run(
            decodingPool(),
            [](QByteArray bytes) {
                ListAnswer<T> answer;
                answer.digest = answerDigest(bytes);
                answer.body = std::move(bytes);
                return answer;
            },
            std::move(data)));
    }

    // Equal for equal bytes; answers that differ get different digests but for a chance of
    // about 2^-128.
    static QByteArray answerDigest(const QByteArray& bytes);

    static void releaseOnWorker(QByteArray bytes);

    template <typename Response> static Response decodeResponse(const QByteArray& data) {
        // An ignored answer is never read: any success body is accepted.
        if constexpr (std::is_same_v<Response, EmptyResponse>) {
            return EmptyResponse{};
        } else {
            try {
                return decodeJsonBytes<Response>(data);
            } catch (const DecodingError&) {
                throw APIError(APIClientError::invalidResponse);
            }
        }
    }

    // Forms the URL, checks the token and sets the headers (all but Content-Type).
    QNetworkRequest prepareRequest(const SessionState& session, const QString& path, bool appRoute,
                                   const std::optional<QString>& route,
                                   bool requiresAuthorization) const;
    QUrl requestURL(const QString& path, bool appRoute, const std::optional<QString>& route) const;
    QNetworkAccessManager* network() const;

    // Sends the request and answers the body of a status in 200…299; throws otherwise. A body
    // goes out as JSON unless the request names its own Content-Type. Same-origin redirects are
    // followed, each as one new request; a write (any method but GET) goes out at most once. A
    // null `network` sends a read through the network thread's own manager, where its answer is
    // received and collected whole (a write through the process-wide one).
    static QCoro::Task<QByteArray> send(QNetworkAccessManager* network, QNetworkRequest request,
                                        QByteArray method, std::optional<QByteArray> body,
                                        bool requiresAuthorization, qint64 maxAnswerBytes);

    // One answer of the service, before its status is judged.
    struct Answer {
        int status = 0;
        QByteArray body;
        QByteArray wwwAuthenticate;
        QByteArray location;
    };
    // One exchange with the service, redirects not followed; `network` as for send().
    static QCoro::Task<Answer> transfer(QNetworkAccessManager* network, QNetworkRequest request,
                                        QByteArray method, std::optional<QByteArray> body,
                                        qint64 maxAnswerBytes);
    // The error for an answer with a status outside 200…299.
    static APIError responseError(const QByteArray& data, int status,
                                  const QByteArray& wwwAuthenticate, bool requiresAuthorization);

    QString m_adminBaseURLString;
    QString m_appRouteEndpoint;
    QNetworkAccessManager* m_network = nullptr;
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
    qint64 m_maxAnswerBytes = defaultMaxAnswerBytes;
    qint64 m_maxListAnswerBytes = defaultMaxListAnswerBytes;

public:
    // --- Packages, keys and devices ---

    QCoro::Task<AdminPackage> createPackage(SessionState session, PackageFormData form) const;
    // Only the values given are sent; absent ones stay as the service has them.
    QCoro::Task<AdminPackage> updatePackage(SessionState session, qint64 packageID,
                                            PackageUpdate update) const;
    QCoro::Task<void> deletePackage(SessionState session, qint64 packageID) const;
    // Fails with invalidResponse before anything else when the form has no package.
    QCoro::Task<LicenseKey> createKey(SessionState session, KeyFormData form) const;
    QCoro::Task<LicenseKey> updateKey(SessionState session, qint64 keyID,
                                      std::optional<QDateTime> expiresAt,
                                      std::optional<qint64> maxDevices) const;
    QCoro::Task<void> setKeyLock(SessionState session, qint64 keyID, bool locked) const;
    // The service's reset-device request for the key.
    QCoro::Task<void> resetDevice(SessionState session, qint64 keyID) const;
    QCoro::Task<void> deleteKey(SessionState session, qint64 keyID) const;
    // A device is locked by its UUID (one percent-encoded path segment) and deleted by its id.
    QCoro::Task<void> setDeviceLock(SessionState session, QString uuid, bool locked) const;
    QCoro::Task<void> deleteDevice(SessionState session, qint64 deviceID) const;

    // --- Console users and the signed-in account ---

    QCoro::Task<AdminUser> createUser(SessionState session, UserFormData form) const;
    // Sends the values the change holds; the store always gives all three.
    QCoro::Task<AdminUser> updateUser(SessionState session, qint64 userID,
                                      UpdateUserPayload change) const;
    QCoro::Task<void> deleteUser(SessionState session, qint64 userID) const;
    QCoro::Task<AdminUser> updateMe(SessionState session, QString email, QString fullName) const;
    QCoro::Task<void> changePassword(SessionState session, PasswordChange change) const;
    // A multipart upload to "me/avatar". Unlike the other calls, a success answer that does not
    // read as an account fails with the reader's own error.
    QCoro::Task<AdminUser> updateAvatar(SessionState session, AvatarUploadForm form) const;
};
