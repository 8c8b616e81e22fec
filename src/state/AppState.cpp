/*
 * Holds the session and the data fetched for it, and runs the requests that refresh or change them
 * as coroutines. Views read the state and follow its change signals. An action sends its request
 * with a copy of the session and, except for the password change, ends in finishAction, which
 * reloads through loadAll. Since the object may be destroyed or the session replaced during a
 * wait, code that resumes checks a QPointer and compares the request's token with the current one.
 * A list, its digest and its arrived flag belong together, and failures pass through handleError,
 * which can sign out.
 */
#include "AppState.h"

#include "AppLocalizer.h"
#include "Attempt.h"
#include "KeychainTokenStore.h"
#include "MemoryRelease.h"

#include <QPointer>
#include <QThreadPool>

namespace {

const QString adminRole = QStringLiteral("admin");
const QString invalidCredentialsCode = QStringLiteral("invalid_credentials");

// Tells whether the value changed, so that a setter emits its signal only for a real change.
template <typename T> bool assign(T& member, const T& value) {
    if (member == value)
        return false;
    member = value;
    return true;
}

// Lets go of a list on a worker thread: when it holds the last reference to 100,000 records,
// freeing them there keeps the event loop free. Small lists go at once.
template <typename T> void releaseOnWorker(QList<T> list) {
    // A list of 999 records is freed here when the parameter goes out of scope; one of 1000 goes
    // to a worker.
    if (list.size() < 1000)
        return;
    // The list is moved into the task, so this thread keeps no reference of its own. The
    // assignment in the body drops the task's reference while it runs on the worker.
    QThreadPool::globalInstance()->start([list = std::move(list)]() mutable { list = QList<T>(); });
}

// Chosen over the general template for lists. The old list is exchanged out first and its last
// reference, if this is it, is dropped on a worker.
template <typename T> bool assign(QList<T>& member, const QList<T>& value) {
    if (member == value)
        return false;
    releaseOnWorker(std::exchange(member, value));
    return true;
}

// A write whose connection closed before its answer: the service may or may not have done it.
bool isUnconfirmedWrite(const std::exception_ptr& error) {
    // The error must not be null, as rethrowing a null exception_ptr is undefined; both callers
    // test it first. Rethrowing is the way to get at the type of a stored exception, and one that
    // is not an APIError counts as an ordinary failure.
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        return apiError.isUnconfirmedWrite();
    } catch (...) {
    }
    return false;
}

// A limit of 0 or less means no limit. With a limit of 5, 4 used leaves room and 5 used is full;
// with a limit of 0, 9 used is still not full.
bool quotaFull(qint64 limit, qint64 used) {
    return limit > 0 && used >= limit;
}

} // namespace

// Without a client or a token store the defaults are used, the latter being the keychain. The
// session is restored in the constructor, before anyone can connect to the signals, so views have
// to read the state once when they are built.
AppState::AppState(std::optional<APIClient> apiClient, std::shared_ptr<TokenStore> tokenStore,
                   QObject* parent, TokenRestore tokenRestore)
    : QObject(parent)
    , m_apiClient(apiClient ? std::move(*apiClient) : APIClient())
    , m_persistence(new SessionPersistence(
          tokenStore ? std::move(tokenStore) : std::make_shared<KeychainTokenStore>(), this)) {
    restoreSession(tokenRestore);
}

AppState::~AppState() = default;

// --- Published state -------------------------------------------------------------------------

void AppState::setSession(const SessionState& session) {
    if (assign(m_session, session))
        Q_EMIT sessionChanged();
}

void AppState::setUsername(const QString& username) {
    // Changes a copy and hands it to setSession, so that comparing and emitting happen in one
    // place.
    SessionState session = m_session;
    session.username = username;
    setSession(session);
}

void AppState::setPassword(const QString& password) {
    SessionState session = m_session;
    session.password = password;
    setSession(session);
}

void AppState::setDashboard(const DashboardSummary& dashboard) {
    // Published without a comparison, so each refresh that gets this far emits the signal.
    m_dashboard = dashboard;
    Q_EMIT dashboardChanged();
}

void AppState::setPackages(const QList<AdminPackage>& packages) {
    // The digest stands for the bytes the shown list was read from, and a list set here has none.
    // Were it kept, a logout that empties the list followed by a sign-in receiving the same bytes
    // would match in publishList, and the list would stay empty. The keys, devices and admin users
    // follow the same rule.
    m_packagesDigest.clear();
    if (assign(m_packages, packages))
        Q_EMIT packagesChanged();
}

void AppState::setKeys(const QList<LicenseKey>& keys) {
    m_keysDigest.clear();
    if (assign(m_keys, keys))
        Q_EMIT keysChanged();
}

void AppState::setDevices(const QList<DeviceRecord>& devices) {
    m_devicesDigest.clear();
    if (assign(m_devices, devices))
        Q_EMIT devicesChanged();
}

void AppState::setUsers(const QList<AdminUser>& users) {
    if (assign(m_users, users))
        Q_EMIT usersChanged();
}

void AppState::setAdminUsers(const QList<AdminUser>& users) {
    m_adminUsersDigest.clear();
    if (assign(m_adminUsers, users))
        Q_EMIT adminUsersChanged();
}

void AppState::setCurrentAvatarData(const std::optional<QByteArray>& data) {
    if (assign(m_currentAvatarData, data))
        Q_EMIT currentAvatarDataChanged();
}

void AppState::setIsLoading(bool loading) {
    // listArrival is worked out from the loading flag as well, so a list that has not arrived
    // changes between missing and loading here and its signal has to go out too.
    if (assign(m_isLoading, loading)) {
        Q_EMIT isLoadingChanged();
        Q_EMIT listArrivalChanged();
    }
}

ListArrival AppState::listArrival(List list) const {
    // Arrived wins over loading: a refresh of a list already shown does not take it back to
    // loading.
    if (m_arrived.at(size_t(list)))
        return ListArrival::arrived;
    return m_isLoading ? ListArrival::loading : ListArrival::missing;
}

void AppState::setArrived(List list, bool arrived) {
    if (assign(m_arrived.at(size_t(list)), arrived))
        Q_EMIT listArrivalChanged();
}

void AppState::setErrorMessage(const std::optional<QString>& message) {
    if (assign(m_errorMessage, message))
        Q_EMIT errorMessageChanged();
}

void AppState::setSuccessMessage(const std::optional<QString>& message) {
    if (assign(m_successMessage, message))
        Q_EMIT successMessageChanged();
}

void AppState::clearMessages() {
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
}

void AppState::setAuthChallenge(const std::optional<AccountChallenge>& challenge) {
    // The challenges and the security data are published on every call, even when the same value
    // is set again.
    m_authChallenge = challenge;
    Q_EMIT authChallengeChanged();
}

void AppState::setSecurity(const std::optional<AccountSecurity>& security) {
    m_security = security;
    Q_EMIT securityChanged();
}

void AppState::setSecurityChallenge(const std::optional<AccountChallenge>& challenge) {
    m_securityChallenge = challenge;
    Q_EMIT securityChallengeChanged();
}

void AppState::setIsSecurityLoading(bool loading) {
    if (assign(m_isSecurityLoading, loading))
        Q_EMIT isSecurityLoadingChanged();
}

// --- Session ---------------------------------------------------------------------------------

void AppState::restoreSession(TokenRestore tokenRestore) {
    // The whole session, token included, is read before the constructor returns. The other way
    // reads the record first and leaves a pending token to finishRestoringSession.
    if (tokenRestore == TokenRestore::atOnce) {
        if (const std::optional<SessionState> restored = m_persistence->restore())
            adoptRestoredSession(*restored);
        return;
    }
    bool tokenPending = false;
    const std::optional<SessionState> record = m_persistence->restoreRecord(&tokenPending);
    if (!record)
        return;
    if (!tokenPending) {
        adoptRestoredSession(*record);
        return;
    }
    // Nothing is saved until the token is known: a save now would take the session for
    // signed out.
    setSession(*record);
    m_isRestoringSession = true;
}

void AppState::adoptRestoredSession(const SessionState& restored) {
    setSession(restored);
    // Moves a token found in an older record into the keychain.
    persistSession();
}

QCoro::Task<bool> AppState::finishRestoringSession() {
    if (!m_isRestoringSession)
        co_return false;
    // Guards against the object being destroyed during the wait; without it the next line would
    // read a member of a dead object.
    const QPointer<AppState> self(this);
    const SessionState restored = co_await m_persistence->restoreToken(m_session);
    // The flag is read again because two calls can wait at once: the first to resume adopts the
    // session and clears the flag, the second returns false.
    if (!self || !m_isRestoringSession)
        co_return false;
    // The flag goes first: the views take a session with a token for signed in only once
    // nothing is being restored any more.
    m_isRestoringSession = false;
    adoptRestoredSession(restored);
    Q_EMIT isRestoringSessionChanged();
    co_return !m_session.bearerToken.isEmpty();
}

void AppState::persistSession() {
    m_persistence->save(m_session);
}

QCoro::Task<> AppState::waitUntilSessionSaved() {
    return m_persistence->waitUntilSaved();
}

bool AppState::finishSavingSession(std::chrono::milliseconds limit) {
    return m_persistence->finishSaving(limit);
}

// Empties the data before the token and saves the result. In the session only the password and the
// token are cleared; the other fields, such as the username, stay. The error and success messages
// are not touched, so handleError can still set one afterwards.
void AppState::logout() {
    setAuthChallenge(std::nullopt);
    setSecurity(std::nullopt);
    setSecurityChallenge(std::nullopt);
    setPassword(QString());
    setDashboard(DashboardSummary{});
    setPackages({});
    setKeys({});
    setDevices({});
    setUsers({});
    setAdminUsers({});
    setCurrentAvatarData(std::nullopt);
    // Forgotten with the picture, so that the next account's URL is not compared with this one's.
    m_currentAvatarURL.clear();
    // The lists are empty now, but not because the service said so. Without this they would still
    // count as arrived, and the sidebar would show 0 instead of no count.
    for (List list : {List::packages, List::keys, List::devices, List::adminUsers})
        setArrived(list, false);
    MemoryRelease::afterRefresh();
    // The token goes last: the sign-in screen appears only once the data is gone.
    SessionState session = m_session;
    session.bearerToken.clear();
    setSession(session);
    persistSession();
}

void AppState::handleError(std::exception_ptr error, const QString& requestToken) {
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        // A 401 that carries invalid_credentials is about the credentials sent with that request,
        // not about the session's token, so it does not sign out.
        const bool expiredSession = apiError.domain() == QLatin1String(APIError::httpDomain) &&
                                    apiError.code() == 401 &&
                                    apiError.apiErrorCode() != invalidCredentialsCode;
        // A 401 for a request made before a sign-out or with another account's token says
        // nothing about the session now in place.
        if (expiredSession && !m_session.bearerToken.isEmpty() &&
            requestToken == m_session.bearerToken) {
            logout();
            // A success message left from before would otherwise stand beside the sign-out.
            setSuccessMessage(std::nullopt);
        }
        if (apiError.isURLLoadingError()) {
            message = AppLocalizer::localized(
                "Không kết nối được máy chủ. Kiểm tra kết nối mạng và thử lại.");
        } else {
            message = apiError.errorDescription();
        }
    } catch (const std::exception& other) {
        message = QString::fromLocal8Bit(other.what());
    } catch (...) {
        message = AppLocalizer::localized("Máy chủ trả về lỗi. Vui lòng thử lại.");
    }
    // Set after a possible logout, so the reason is still there once the sign-in screen appears.
    setErrorMessage(message);
}

// --- Data refresh ----------------------------------------------------------------------------

bool AppState::refreshStepFailed(const std::exception_ptr& error, const QString& requestToken) {
    // An error is reported, and the refresh stops. Without an error the step still fails when the
    // token has changed, but silently. A null error therefore turns this into a plain check of the
    // session.
    if (error)
        handleError(error, requestToken);
    else if (m_session.bearerToken == requestToken)
        return false;
    // Failed, or the session changed while the request waited: what arrived belongs to a
    // session that is no longer in place, and the rest is not fetched.
    setIsLoading(false);
    return true;
}

template <typename T>
void AppState::replaceList(QList<T> AppState::*list, QList<T> value, void (AppState::*changed)()) {
    // Makes no comparison: publishList calls this only when reading has produced a new list. The
    // old list is kept alive in a local until the views have been told.
    QList<T> old = std::exchange(this->*list, std::move(value));
    Q_EMIT(this->*changed)();
    // After the views have taken the new list, so that this is the last reference.
    releaseOnWorker(std::move(old));
}

template <typename T>
QCoro::Task<> AppState::publishList(ListAnswer<T> answer, QString requestToken, List which,
                                    QList<T> AppState::*list, QByteArray AppState::*digest,
                                    void (AppState::*changed)()) {
    QPointer<AppState> self(this);
    // The same bytes as the list shown: nothing to read, compare or publish.
    if (answer.digest == this->*digest) {
        APIClient::releaseListAnswer(std::move(answer));
        // The list may hold the right records without being marked as arrived, so the flag is set
        // on this path as well.
        if (m_session.bearerToken == requestToken)
            setArrived(which, true);
        co_return;
    }
    // Remembered to notice, after the wait, whether the list shown is still the one the answer was
    // read against.
    const QByteArray shownDigest = this->*digest;
    const QByteArray answerDigest = answer.digest;
    // A second reference to the shared list keeps the records alive and unchanged during the
    // reading, even if the member is replaced meanwhile.
    QList<T> shown = this->*list;
    // An empty result means that the records equal those shown although the bytes differ, so
    // nothing needs publishing.
    std::optional<QList<T>> read = co_await APIClient::readListAnswer(std::move(answer), shown);
    // After a change of session the answer is dropped, but its lists are still let go of below.
    if (self && m_session.bearerToken == requestToken) {
        if (this->*digest == shownDigest) {
            if (read)
                replaceList(list, *std::move(read), changed);
        } else if (assign(this->*list, read ? *read : shown)) {
            // Another refresh published its list meanwhile; this answer, the last to arrive,
            // wins, and only a plain compare tells whether that changes anything.
            Q_EMIT(this->*changed)();
        }
        // Set only after the list is in place, and also when the records turned out equal, so the
        // next identical answer takes the short way at the top.
        this->*digest = answerDigest;
        setArrived(which, true);
    }
    // Holds the records when they were not published. After replaceList it is a moved-from, empty
    // list, and releasing it costs nothing.
    if (read)
        releaseOnWorker(*std::move(read));
    releaseOnWorker(std::move(shown));
}

template <typename T>
QCoro::Task<std::optional<ListAnswer<T>>> AppState::nextAfterRead(QCoro::Task<ListAnswer<T>> next,
                                                                  QCoro::Task<> reading,
                                                                  QString requestToken) {
    QPointer<AppState> self(this);
    // QCoro tasks start when they are created, so the request and the reading are both under way
    // before either is awaited here. Both are awaited to the end, even when one fails.
    Attempt<ListAnswer<T>> answer = co_await attempt(std::move(next));
    Attempt<void> read = co_await attempt(std::move(reading));
    // The earlier list's reading is checked before the next answer, whichever finished first, so
    // failures are reported in list order. The checks stop at the first failure, so only one is
    // reported.
    if (!self || refreshStepFailed(read.error, requestToken) ||
        refreshStepFailed(answer.error, requestToken)) {
        // The next list may have arrived although the refresh stops here; its answer is then let
        // go of unread.
        if (answer.value)
            APIClient::releaseListAnswer(*std::move(answer.value));
        co_return std::nullopt;
    }
    co_return std::move(answer.value);
}

// Fetches the dashboard, packages, keys, devices, own account and, for admins, the users, one
// request after another. The first failure stops the refresh, but what was published before it
// stays. True means that it went through to the end with the same session.
QCoro::Task<bool> AppState::loadAll() {
    if (m_session.bearerToken.isEmpty())
        co_return false;
    QPointer<AppState> self(this);
    // A copy, since m_session can change during any of the waits below; each step compares against
    // it.
    const QString token = m_session.bearerToken;
    setIsLoading(true);

    Attempt<DashboardSummary> dashboard = co_await attempt(m_apiClient.fetchDashboard(m_session));
    // self comes first: when the object is gone, refreshStepFailed must not be called on it. The
    // same order holds in the steps below.
    if (!self || refreshStepFailed(dashboard.error, token))
        co_return false;
    setDashboard(*dashboard.value);

    // The packages and the keys are each read on a worker while the next list's request is out,
    // so that the wait for the service and the reading do not add up. The requests still go one
    // after another, and the lists are published, or their failures reported, in their order.
    Attempt<ListAnswer<AdminPackage>> packages =
        co_await attempt(m_apiClient.fetchPackagesAnswer(m_session));
    if (!self || refreshStepFailed(packages.error, token))
        co_return false;
    // Starts reading as soon as it is created. The keys request goes out in the next statement,
    // and nextAfterRead waits for both.
    QCoro::Task<> packagesRead =
        publishList(*std::move(packages.value), token, List::packages, &AppState::m_packages,
                    &AppState::m_packagesDigest, &AppState::packagesChanged);

    QCoro::Task<std::optional<ListAnswer<LicenseKey>>> keysStep =
        nextAfterRead(m_apiClient.fetchKeysAnswer(m_session), std::move(packagesRead), token);
    std::optional<ListAnswer<LicenseKey>> keys = co_await std::move(keysStep);
    // Empty when the object is gone or a step failed; refreshStepFailed has then already reported
    // the error and ended the loading.
    if (!keys)
        co_return false;
    QCoro::Task<> keysRead = publishList(*std::move(keys), token, List::keys, &AppState::m_keys,
                                         &AppState::m_keysDigest, &AppState::keysChanged);

    QCoro::Task<std::optional<ListAnswer<DeviceRecord>>> devicesStep =
        nextAfterRead(m_apiClient.fetchDevicesAnswer(m_session), std::move(keysRead), token);
    std::optional<ListAnswer<DeviceRecord>> devices = co_await std::move(devicesStep);
    if (!devices)
        co_return false;
    // The account's answer is short, so the devices are published before it is asked for: a
    // refresh that stops while they are read sends nothing more.
    Attempt<void> devicesRead = co_await attempt(
        publishList(*std::move(devices), token, List::devices, &AppState::m_devices,
                    &AppState::m_devicesDigest, &AppState::devicesChanged));
    if (!self || refreshStepFailed(devicesRead.error, token))
        co_return false;

    Attempt<AdminUser> me = co_await attempt(m_apiClient.fetchMe(m_session));
    if (!self || refreshStepFailed(me.error, token))
        co_return false;
    applyCurrentUser(*me.value, std::nullopt);

    if (m_session.role == adminRole) {
        Attempt<ListAnswer<AdminUser>> users =
            co_await attempt(m_apiClient.fetchUsersAnswer(m_session));
        std::exception_ptr usersError = users.error;
        // The value exists only without an error. The error of the request or of the reading is
        // kept aside here instead of going through refreshStepFailed.
        if (self && !usersError) {
            Attempt<void> read = co_await attempt(publishList(
                *std::move(users.value), token, List::adminUsers, &AppState::m_adminUsers,
                &AppState::m_adminUsersDigest, &AppState::adminUsersChanged));
            usersError = read.error;
        }
        // Passes no error, so only a changed session stops the refresh at this point.
        if (!self || refreshStepFailed(nullptr, token))
            co_return false;
        // The users list is a bonus for admins: its failure is not the refresh's.
        if (usersError) {
            // Empty and not arrived: listArrival says loading until the flag is dropped below,
            // then missing, so a failure is not taken for an account list with no users.
            setAdminUsers({});
            setArrived(List::adminUsers, false);
        }
    } else {
        // Not the admin role: no users list comes, and none is to be shown.
        setAdminUsers({});
        setArrived(List::adminUsers, true);
    }

    // Only a complete refresh clears an earlier error. The success message is left alone; actions
    // set theirs after this returns.
    setErrorMessage(std::nullopt);
    persistSession();
    setIsLoading(false);
    MemoryRelease::afterRefresh();
    co_return true;
}

void AppState::applyCurrentUser(const AdminUser& user,
                                const std::optional<QByteArray>& avatarData) {
    // The new URL is stored and the old one kept for the comparison below.
    const QString previousURL = std::exchange(m_currentAvatarURL, user.avatar_url);
    // Bytes passed in win. Without them the picture is kept as long as the URL is the same: after
    // an upload answered with URL x the bytes are stored, and the refresh that follows, reporting
    // x again without bytes, leaves them. A different URL drops them.
    if (avatarData)
        setCurrentAvatarData(avatarData);
    else if (user.avatar_url != previousURL)
        setCurrentAvatarData(std::nullopt);
    // Last, so that views woken by usersChanged find the picture already matching the account.
    setUsers({user});
}

// --- Actions ---------------------------------------------------------------------------------

template <typename T>
QCoro::Task<bool> AppState::completeAction(QCoro::Task<T> request, QString requestToken,
                                           const char* successText) {
    // The request is already running when it gets here. successText is an untranslated literal,
    // which outlives the waits, and is translated only when shown. The result tells whether the
    // request itself succeeded: a failed refresh afterwards withholds the message but still gives
    // true.
    QPointer<AppState> self(this);
    Attempt<T> outcome = co_await attempt(std::move(request));
    if (self && co_await finishAction(outcome.error, requestToken))
        confirm(AppLocalizer::localized(successText));
    co_return !outcome.error;
}

// Returns true only when the action succeeded, the session is unchanged and the refresh went
// through; only then do the callers confirm. An unconfirmed write also refreshes, but ends in a
// warning and false.
QCoro::Task<bool> AppState::finishAction(std::exception_ptr error, QString requestToken) {
    if (error && isUnconfirmedWrite(error)) {
        QPointer<AppState> self(this);
        // The lists as the service has them now show whether the change was made.
        if (m_session.bearerToken == requestToken && !m_session.bearerToken.isEmpty()) {
            co_await loadAll();
            if (!self)
                co_return false;
        }
        // Has to follow loadAll, because a complete refresh clears the error message and would
        // wipe this one.
        reportUnconfirmedWrite();
        co_return false;
    }
    if (error) {
        handleError(error, requestToken);
        co_return false;
    }
    // Signed out, or signed in as someone else, while the request waited.
    if (m_session.bearerToken != requestToken)
        co_return false;
    co_return co_await loadAll();
}

void AppState::reportUnconfirmedWrite() {
    setErrorMessage(AppLocalizer::localized(
        "Kết nối tới máy chủ bị ngắt khi đang gửi yêu cầu nên thay đổi có thể chưa được thực "
        "hiện. Hãy kiểm tra lại trước khi thử lại."));
}

void AppState::confirm(const QString& success) {
    // Called after the refresh, and clears the error so that only one of the two messages stands.
    setSuccessMessage(success);
    setErrorMessage(std::nullopt);
}

bool AppState::quotaAllowsPackage() const {
    // Before the account has been fetched there are no figures to judge by, so the request is let
    // through and the answer is left to the service.
    if (m_session.username == QLatin1String(quotaExemptUsername) || m_users.isEmpty())
        return true;
    const AdminUser& account = m_users.first();
    return !quotaFull(account.max_packages, account.used_packages);
}

bool AppState::quotaAllowsKey() const {
    if (m_session.username == QLatin1String(quotaExemptUsername) || m_users.isEmpty())
        return true;
    const AdminUser& account = m_users.first();
    return !quotaFull(account.max_keys, account.used_keys);
}

QCoro::Task<bool> AppState::createPackage(PackageFormData form) {
    // Trimming is for the check only: a name of blanks is refused, any other is sent as typed.
    if (form.name.trimmed().isEmpty()) {
        setErrorMessage(AppLocalizer::localized("Tên package không được để trống."));
        co_return false;
    }
    if (!quotaAllowsPackage()) {
        setErrorMessage(AppLocalizer::localized("Đã tới giới hạn package rồi."));
        co_return false;
    }
    // The copy fixes the token the request is sent with. It is handed to completeAction, which can
    // then tell whether the session changed during the wait. The other actions do the same.
    const SessionState session = m_session;
    auto request = m_apiClient.createPackage(session, form);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã tạo package."));
}

QCoro::Task<bool> AppState::updatePackage(AdminPackage package, PackageUpdate update) {
    const SessionState session = m_session;
    auto request = m_apiClient.updatePackage(session, package.id, std::move(update));
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã cập nhật package."));
}

QCoro::Task<bool> AppState::deletePackage(AdminPackage package) {
    const SessionState session = m_session;
    auto request = m_apiClient.deletePackage(session, package.id);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã xóa package."));
}

QCoro::Task<bool> AppState::createKey(KeyFormData form) {
    // The package has to be in the list now held, so nothing can be chosen before the packages
    // have arrived. The ID is tested before any_of, which therefore never dereferences an empty
    // one.
    const bool packageKnown = form.packageID && std::any_of(m_packages.cbegin(), m_packages.cend(),
                                                            [&](const AdminPackage& p) {
                                                                return p.id == *form.packageID;
                                                            });
    if (!packageKnown) {
        setErrorMessage(AppLocalizer::localized("Bạn cần chọn package."));
        co_return false;
    }
    if (!quotaAllowsKey()) {
        setErrorMessage(AppLocalizer::localized("Đã tới giới hạn key rồi."));
        co_return false;
    }
    const SessionState session = m_session;
    auto request = m_apiClient.createKey(session, form);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã tạo key."));
}

QCoro::Task<bool> AppState::updateKey(LicenseKey key, QDateTime expiresAt) {
    const SessionState session = m_session;
    // Only the expiry is given; the last argument is left without a value.
    auto request =
        m_apiClient.updateKey(session, key.id, std::optional<QDateTime>(expiresAt), std::nullopt);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã đổi thời gian key."));
}

QCoro::Task<bool> AppState::toggleKeyLock(LicenseKey key) {
    const SessionState session = m_session;
    // Taken from the record passed in: it decides both the state asked for, the opposite one, and
    // the message. A locked key is sent false and reports that it was unlocked.
    const bool wasLocked = key.isLocked;
    auto request = m_apiClient.setKeyLock(session, key.id, !wasLocked);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      wasLocked
                                          ? QT_TRANSLATE_NOOP("AppLocalizer", "Đã mở khóa key.")
                                          : QT_TRANSLATE_NOOP("AppLocalizer", "Đã khóa key."));
}

QCoro::Task<bool> AppState::resetDevice(LicenseKey key) {
    const SessionState session = m_session;
    auto request = m_apiClient.resetDevice(session, key.id);
    co_return co_await completeAction(
        std::move(request), session.bearerToken,
        QT_TRANSLATE_NOOP("AppLocalizer", "Đã reset device cho key."));
}

QCoro::Task<bool> AppState::deleteKey(LicenseKey key) {
    const SessionState session = m_session;
    auto request = m_apiClient.deleteKey(session, key.id);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã xóa key."));
}

QCoro::Task<bool> AppState::toggleDeviceLock(DeviceRecord device) {
    const SessionState session = m_session;
    const bool wasLocked = device.isLocked;
    // The lock request names the device by its uuid as text, while deleteDevice goes by its id.
    auto request = m_apiClient.setDeviceLock(session, device.uuid.toString(), !wasLocked);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      wasLocked
                                          ? QT_TRANSLATE_NOOP("AppLocalizer", "Đã mở khóa device.")
                                          : QT_TRANSLATE_NOOP("AppLocalizer", "Đã khóa device."));
}

QCoro::Task<bool> AppState::deleteDevice(DeviceRecord device) {
    const SessionState session = m_session;
    auto request = m_apiClient.deleteDevice(session, device.id);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã xóa device."));
}

// --- Users and the own account ---------------------------------------------------------------

QCoro::Task<bool> AppState::createUser(UserFormData form) {
    const SessionState session = m_session;
    auto request = m_apiClient.createUser(session, std::move(form));
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã tạo user."));
}

QCoro::Task<bool> AppState::updateUser(AdminUser user, UserUpdate update) {
    const SessionState session = m_session;
    // The payload is built from the role and the two limits, the parts of the update that the
    // request carries.
    auto request = m_apiClient.updateUser(
        session, user.id,
        UpdateUserPayload{std::move(update.role), update.maxPackages, update.maxKeys});
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã cập nhật user."));
}

QCoro::Task<bool> AppState::deleteUser(AdminUser user) {
    const SessionState session = m_session;
    auto request = m_apiClient.deleteUser(session, user.id);
    co_return co_await completeAction(std::move(request), session.bearerToken,
                                      QT_TRANSLATE_NOOP("AppLocalizer", "Đã xóa user."));
}

QCoro::Task<bool> AppState::updateCurrentAccount(QString email, QString fullName) {
    QPointer<AppState> self(this);
    const SessionState session = m_session;
    Attempt<AdminUser> outcome = co_await attempt(m_apiClient.updateMe(session, email, fullName));
    // With the object gone nothing can be shown, but the caller still learns whether the service
    // accepted the change. This action does not use completeAction, because it needs the returned
    // account.
    if (!self)
        co_return !outcome.error;
    // The returned account is shown before the refresh, so it stays even when that fails.
    if (!outcome.error && m_session.bearerToken == session.bearerToken)
        applyCurrentUser(*outcome.value, std::nullopt);
    if (co_await finishAction(outcome.error, session.bearerToken))
        confirm(AppLocalizer::localized("Đã lưu thông tin tài khoản."));
    co_return !outcome.error;
}

QCoro::Task<bool> AppState::changeCurrentPassword(PasswordChange change) {
    QPointer<AppState> self(this);
    const SessionState session = m_session;
    // Unlike the other actions this one ends without a refresh, as no list depends on the
    // password. The unconfirmed case is therefore handled here and not in finishAction.
    auto outcome = co_await attempt(m_apiClient.changePassword(session, std::move(change)));
    if (!self)
        co_return !outcome.error;
    if (outcome.error && isUnconfirmedWrite(outcome.error)) {
        reportUnconfirmedWrite();
        co_return false;
    }
    if (outcome.error) {
        handleError(outcome.error, session.bearerToken);
        co_return false;
    }
    // With another session in place the message is withheld, though the result is still true
    // because the password was changed.
    if (m_session.bearerToken == session.bearerToken)
        confirm(AppLocalizer::localized("Đã đổi mật khẩu."));
    co_return true;
}

QCoro::Task<bool> AppState::updateCurrentAvatar(AvatarUploadForm form) {
    QPointer<AppState> self(this);
    const SessionState session = m_session;
    // Taken before the form is moved into the request. QByteArray shares its data, so this does
    // not copy the picture.
    const QByteArray imageData = form.picture;
    Attempt<AdminUser> outcome =
        co_await attempt(m_apiClient.updateAvatar(session, std::move(form)));
    if (!self)
        co_return !outcome.error;
    // The uploaded bytes become the shown avatar at once, without being downloaded again. The
    // refresh in finishAction keeps them if the account still reports the same URL.
    if (!outcome.error && m_session.bearerToken == session.bearerToken)
        applyCurrentUser(*outcome.value, imageData);
    if (co_await finishAction(outcome.error, session.bearerToken))
        confirm(AppLocalizer::localized("Đã cập nhật avatar."));
    co_return !outcome.error;
}
