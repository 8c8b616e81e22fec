#pragma once

#include "APIClient.h"
#include "AccountChallenge.h"
#include "AccountSecurity.h"
#include "AdminPackage.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "DeviceRecord.h"
#include "KeyFormData.h"
#include "LicenseKey.h"
#include "ListArrival.h"
#include "LoginResult.h"
#include "PackageFormData.h"
#include "PackageUpdate.h"
#include "PasswordChange.h"
#include "RegistrationForm.h"
#include "SessionPersistence.h"
#include "SessionState.h"
#include "TokenStore.h"
#include "UserFormData.h"
#include "UserUpdate.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <exception>
#include <memory>
#include <optional>

// The console's one store. It holds the session, everything loaded from the service, the
// loading flags, the one error and the one success text the user sees, and the pending code
// challenges, and it is the only caller of the client. Every property has a change signal.
//
// Actions are coroutines that never throw: each reports its outcome through errorMessage and
// successMessage. They are not serialised against each other; each copies what it needs before
// it waits. Lives on the GUI thread.
class AppState : public QObject {
    Q_OBJECT

public:
    // The lists a refresh brings.
    enum class List { packages, keys, devices, adminUsers };

    // When the saved session's token is read from the token store: while the store is built
    // (waiting for the keychain), or only when finishRestoringSession() asks for it.
    enum class TokenRestore { atOnce, whenAsked };

    // Builds the default client when none is given and keeps the token in the system keychain
    // when no token store is given. Restores the saved session.
    explicit AppState(std::optional<APIClient> apiClient = std::nullopt,
                      std::shared_ptr<TokenStore> tokenStore = nullptr, QObject* parent = nullptr,
                      TokenRestore tokenRestore = TokenRestore::atOnce);
    ~AppState() override;

    // --- Published state ---
    const SessionState& session() const { return m_session; }
    const DashboardSummary& dashboard() const { return m_dashboard; }
    const QList<AdminPackage>& packages() const { return m_packages; }
    const QList<LicenseKey>& keys() const { return m_keys; }
    const QList<DeviceRecord>& devices() const { return m_devices; }
    // Empty, or exactly the signed-in account as the service last reported it.
    const QList<AdminUser>& users() const { return m_users; }
    // The console's user list, loaded for the role "admin" only.
    const QList<AdminUser>& adminUsers() const { return m_adminUsers; }
    // Picture bytes the user uploaded in this run, while the account still reports that picture.
    const std::optional<QByteArray>& currentAvatarData() const { return m_currentAvatarData; }
    bool isLoading() const { return m_isLoading; }
    // Whether the list came with a refresh since sign-in, else whether a load is under way.
    ListArrival listArrival(List list) const;
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<QString>& successMessage() const { return m_successMessage; }
    const std::optional<AccountChallenge>& authChallenge() const { return m_authChallenge; }
    const std::optional<AccountSecurity>& security() const { return m_security; }
    const std::optional<AccountChallenge>& securityChallenge() const { return m_securityChallenge; }
    bool isSecurityLoading() const { return m_isSecurityLoading; }
    // The saved session's token is still to be read (TokenRestore::whenAsked): the session holds
    // the saved user name and role, and no token yet.
    bool isRestoringSession() const { return m_isRestoringSession; }

    // --- What views edit directly ---
    // The sign-in form's fields. The shell saves the session when the user name changes.
    void setUsername(const QString& username);
    void setPassword(const QString& password);
    void setErrorMessage(const std::optional<QString>& message);
    void setSuccessMessage(const std::optional<QString>& message);
    void clearMessages();
    // The two-step panel drops the pending switch when the user cancels or leaves.
    void setSecurityChallenge(const std::optional<AccountChallenge>& challenge);

    // --- Session ---
    // Saves user name and role in the preferences and the token in the token store.
    void persistSession();
    // Resumes once every save asked for so far has been written.
    QCoro::Task<> waitUntilSessionSaved();
    // For quitting: writes the saves still pending, waiting `limit` at most; true when done.
    bool finishSavingSession(std::chrono::milliseconds limit);
    // Reads the saved session's token when it is still to be read, and restores the session
    // with it. True when that signed the session in.
    QCoro::Task<bool> finishRestoringSession();
    // Clears the loaded data, the challenges and the token; keeps user name, role and messages.
    void logout();

    // --- Sign-in, registration and e-mail codes ---
    QCoro::Task<> authenticate();
    QCoro::Task<> registerAccount(RegistrationForm form);
    QCoro::Task<> submitAuthCode(QString code);
    QCoro::Task<> resendVerification();
    void cancelAuthentication();

    // --- Two-step verification ---
    QCoro::Task<> loadSecurity();
    QCoro::Task<> beginSecurityChange(bool enabled, QString password);
    QCoro::Task<> confirmSecurityChange(QString code);

    // --- Data refresh ---
    // Fetches everything again, one request after another. True when every required fetch
    // succeeded; false when there is no token, a fetch failed (already reported), or the
    // session changed while it ran.
    QCoro::Task<bool> loadAll();

    // --- Packages, keys and devices ---
    // Each action below resolves to whether its request went through: true once the service
    // accepted the request, even when the refresh after it failed (errorMessage then holds the
    // refresh's error and successMessage stays unset); false when a check refused it or the
    // request failed. A sheet closes, and a creation form resets, on that result, so a retry
    // never repeats a request the service already carried out.
    QCoro::Task<bool> createPackage(PackageFormData form);
    QCoro::Task<bool> updatePackage(AdminPackage package, PackageUpdate update);
    QCoro::Task<bool> deletePackage(AdminPackage package);
    QCoro::Task<bool> createKey(KeyFormData form);
    QCoro::Task<bool> updateKey(LicenseKey key, QDateTime expiresAt);
    QCoro::Task<bool> toggleKeyLock(LicenseKey key);
    QCoro::Task<bool> resetDevice(LicenseKey key);
    QCoro::Task<bool> deleteKey(LicenseKey key);
    QCoro::Task<bool> toggleDeviceLock(DeviceRecord device);
    QCoro::Task<bool> deleteDevice(DeviceRecord device);

    // --- Users and the own account ---
    QCoro::Task<bool> createUser(UserFormData form);
    QCoro::Task<bool> updateUser(AdminUser user, UserUpdate update);
    QCoro::Task<bool> deleteUser(AdminUser user);
    QCoro::Task<bool> updateCurrentAccount(QString email, QString fullName);
    QCoro::Task<bool> changeCurrentPassword(PasswordChange change);
    QCoro::Task<bool> updateCurrentAvatar(AvatarUploadForm form);

    // The account that may exceed every quota.
    static constexpr char quotaExemptUsername[] = "VeskNoMap";

Q_SIGNALS:
    void sessionChanged();
    void dashboardChanged();
    void packagesChanged();
    void keysChanged();
    void devicesChanged();
    void usersChanged();
    void adminUsersChanged();
    void currentAvatarDataChanged();
    void isLoadingChanged();
    // listArrival() of some list may have changed (also sent when isLoading changes).
    void listArrivalChanged();
    void errorMessageChanged();
    void successMessageChanged();
    void authChallengeChanged();
    void securityChanged();
    void securityChallengeChanged();
    void isSecurityLoadingChanged();
    void isRestoringSessionChanged();

private:
    void restoreSession(TokenRestore tokenRestore);
    // Takes the restored session and moves a token found in an older record into the keychain.
    void adoptRestoredSession(const SessionState& restored);
    // Turns a failed request into the error message. Signs out on an expired session, but only
    // when the request was made with the session's current token.
    void handleError(std::exception_ptr error, const QString& requestToken);
    // The two kinds of account step. A sign-in step (sign-in, registration, e-mail code,
    // resend) runs without a session and shows as isLoading. A two-step step runs with the
    // session's token and shows as isSecurityLoading; its answer counts only while that token
    // is still the session's.
    enum class AccountStep { signIn, twoStep };
    // The common course of an account step: raises the step's loading flag, sends the request
    // that makeRequest builds from the session as it is then, and reports a failure or hands
    // the answer to apply (awaiting apply when it returns a task), then lowers the flag. Nothing
    // happens after the store is gone. Callers hand both callables over as named locals, moved:
    // GCC 12 frees temporaries of a co_await expression too early.
    template <typename MakeRequest, typename Apply>
    QCoro::Task<> runAccountStep(AccountStep step, MakeRequest makeRequest, Apply apply);
    QCoro::Task<> applyLoginResult(LoginResult result);
    void applyCurrentUser(const AdminUser& user, const std::optional<QByteArray>& avatarData);
    // The end of an action's request: reports a failure, drops a success that arrived for an
    // older session, else refreshes. True when the caller may confirm the action.
    QCoro::Task<bool> finishAction(std::exception_ptr error, QString requestToken);
    // The common end of an action: awaits its request (started with the session's token
    // requestToken), finishes it, and confirms with successText (a literal marked for the text
    // tables), looked up only once the refresh has succeeded.
    // Resolves to whether the request itself succeeded.
    template <typename T>
    QCoro::Task<bool> completeAction(QCoro::Task<T> request, QString requestToken,
                                     const char* successText);
    // Says that a write may not have been carried out: its connection closed before the answer.
    void reportUnconfirmedWrite();
    // Sets the success text, then clears the error.
    void confirm(const QString& success);
    // For a step of the refresh: reports a failure or notices a changed session, and then ends
    // the refresh. True when the refresh has to stop.
    bool refreshStepFailed(const std::exception_ptr& error, const QString& requestToken);
    // One list answer of the refresh: read only when its digest differs from that of the list
    // shown and, when the records differ too, published with the digest (unless the session
    // changed meanwhile). Reading and comparing happen on a worker.
    template <typename T>
    QCoro::Task<> publishList(ListAnswer<T> answer, QString requestToken, List which,
                              QList<T> AppState::*list, QByteArray AppState::*digest,
                              void (AppState::*changed)());
    // The step after a list whose reading has started: awaits the next list's request, then the
    // reading, so that the two overlap. The next answer when the refresh goes on; a failure of
    // the list read is reported before one of the next request.
    template <typename T>
    QCoro::Task<std::optional<ListAnswer<T>>>
    nextAfterRead(QCoro::Task<ListAnswer<T>> next, QCoro::Task<> reading, QString requestToken);
    // Replaces a list known to differ, tells the views, then lets go of the old one off the GUI
    // thread.
    template <typename T>
    void replaceList(QList<T> AppState::*list, QList<T> value, void (AppState::*changed)());
    bool quotaAllowsPackage() const;
    bool quotaAllowsKey() const;

    void setSession(const SessionState& session);
    void setDashboard(const DashboardSummary& dashboard);
    void setPackages(const QList<AdminPackage>& packages);
    void setKeys(const QList<LicenseKey>& keys);
    void setDevices(const QList<DeviceRecord>& devices);
    void setUsers(const QList<AdminUser>& users);
    void setAdminUsers(const QList<AdminUser>& users);
    void setCurrentAvatarData(const std::optional<QByteArray>& data);
    void setIsLoading(bool loading);
    void setArrived(List list, bool arrived);
    void setAuthChallenge(const std::optional<AccountChallenge>& challenge);
    void setSecurity(const std::optional<AccountSecurity>& security);
    void setIsSecurityLoading(bool loading);

    SessionState m_session;
    DashboardSummary m_dashboard;
    QList<AdminPackage> m_packages;
    QList<LicenseKey> m_keys;
    QList<DeviceRecord> m_devices;
    QList<AdminUser> m_users;
    QList<AdminUser> m_adminUsers;
    // Digests of the answers the lists above were read from (see ListAnswer); empty when a list
    // was set otherwise.
    QByteArray m_packagesDigest;
    QByteArray m_keysDigest;
    QByteArray m_devicesDigest;
    QByteArray m_adminUsersDigest;
    std::optional<QByteArray> m_currentAvatarData;
    bool m_isLoading = false;
    // Per List: its answer arrived since sign-in.
    std::array<bool, 4> m_arrived{};
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    std::optional<AccountChallenge> m_authChallenge;
    std::optional<AccountSecurity> m_security;
    std::optional<AccountChallenge> m_securityChallenge;
    bool m_isSecurityLoading = false;
    bool m_isRestoringSession = false;

    APIClient m_apiClient;
    SessionPersistence* m_persistence;
    QString m_currentAvatarURL;
};
