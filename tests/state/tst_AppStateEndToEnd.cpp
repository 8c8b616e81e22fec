/*
 * Runs whole user flows of AppState against a SampleService created anew for each test: sign-in
 * with and without a code, registration, creating and deleting a package, an expired session and a
 * used-up quota. A slot builds the store with make(), drives its coroutines to their end with
 * finish() and then checks the messages, lists and session the store exposes. Settings and
 * keychain outlive a single AppState, so init() clears the settings, and cleanup() signs out and
 * waits for the save before the store and then the service go away.
 */
#include "AppLanguage.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "KeychainTokenStore.h"
#include "SampleService.h"
#include "SessionPersistence.h"
#include "TestSettings.h"

#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// Blocks until the coroutine has ended while the event loop keeps running, so network replies are
// still handled and a slot can be written as straight steps.
template <typename T> T finish(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

// Looks an expected text up by its Vietnamese literal, so the comparisons follow whatever language
// is in force.
QString localizedText(const char* literal) {
    return AppLocalizer::localized(literal);
}

} // namespace

// The store against the stateful sample service: whole flows as a person would run them, with
// the token in the real keychain of the private test session.
class TestAppStateEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<SampleService> m_service;
    // Declared after the service so that it is destroyed first; cleanup() resets the two in the
    // same order.
    std::unique_ptr<AppState> m_state;

    // Needs a listening service, because its URLs are read here. The reference is good until the
    // next make() or cleanup() destroys the store.
    AppState& make() {
        m_state = std::make_unique<AppState>(
            APIClient(m_service->adminBaseUrl().toString(), m_service->appRouteUrl().toString()),
            std::make_shared<KeychainTokenStore>());
        return *m_state;
    }

    void signIn(AppState& state, const QString& username) {
        state.setUsername(username);
        state.setPassword(m_service->passwordFor(username));
        finish(state.authenticate());
        // An account without a second step has no challenge at this point, so one helper serves
        // both kinds. Nothing is checked here; a failed sign-in shows up in the caller's own
        // checks.
        if (state.authChallenge())
            finish(state.submitAuthCode(m_service->lastCodeFor(username)));
    }

private Q_SLOTS:
    void initTestCase() {
        // A skip in initTestCase() skips every test of the class, so outside the private session
        // no keychain is touched.
        if (qEnvironmentVariableIsEmpty("PELMAR_IN_TEST_SESSION"))
            QSKIP("needs the private keyring of scripts/with-test-session");
        // Has to come before the first init(), whose clear() would otherwise empty the default
        // settings.
        useIsolatedSettings();
        // A keychain item of its own, apart from other test programs running at the same time.
        qApp->setProperty("desktopFileName", QStringLiteral("org.pelmar.tests.EndToEnd"));
        AppLanguage::setPreferredLanguagesOverride(QStringList{"vi-VN"});
    }
    void init() {
        // A session record left by an earlier test could otherwise be restored by the next
        // AppState.
        QSettings().clear();
        m_service = std::make_unique<SampleService>();
        QVERIFY(m_service->listen());
    }
    void cleanup() {
        if (m_state) {
            m_state->logout();
            finish(m_state->waitUntilSessionSaved());
        }
        m_state.reset();
        m_service.reset();
    }

    void twoStepSignInLoadsEverythingAndKeepsTheTokenInTheKeychain() {
        AppState& state = make();
        state.setUsername("secure");
        state.setPassword(m_service->passwordFor("secure"));
        finish(state.authenticate());
        QVERIFY(state.authChallenge());
        QVERIFY(state.authChallenge()->twoFactorRequired);
        QVERIFY(state.session().bearerToken.isEmpty());

        // The added newline checks that a code with trailing white space is still accepted.
        finish(state.submitAuthCode(m_service->lastCodeFor("secure") + "\n"));
        QVERIFY2(!state.errorMessage(), qPrintable(state.errorMessage().value_or("")));
        QCOMPARE(state.successMessage(), localizedText("Đăng nhập thành công."));
        QVERIFY(!state.session().bearerToken.isEmpty());
        QCOMPARE(state.session().role, QStringLiteral("admin"));
        QVERIFY(!state.packages().isEmpty());
        QVERIFY(!state.keys().isEmpty());
        QVERIFY(!state.adminUsers().isEmpty());
        QCOMPARE(state.users().size(), 1);
        QCOMPARE(state.users().first().username, QStringLiteral("secure"));

        // Saving goes on after the sign-in has returned, so the file and the keychain are read
        // only once it is done.
        finish(state.waitUntilSessionSaved());
        const QString token = state.session().bearerToken;
        QSettings settings;
        // Flushes pending changes, so that the raw bytes read below are the settings as they
        // stand.
        settings.sync();
        QFile file(settings.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains(token.toUtf8()));
        QVERIFY(!stored.contains(m_service->passwordFor("secure").toUtf8()));
        QCOMPARE(KeychainTokenStore().readNow(), token);

        // The next launch is signed in with the same token.
        AppState next(APIClient(m_service->adminBaseUrl().toString()),
                      std::make_shared<KeychainTokenStore>());
        // The token can only come from the keychain, as the settings file was just shown not to
        // contain it.
        QCOMPARE(next.session(), (SessionState{"secure", "", token, "admin"}));
    }

    void createAndDeleteAPackage() {
        AppState& state = make();
        signIn(state, "admin");
        // Counting from here keeps the test independent of how many packages the service starts
        // with.
        const qsizetype before = state.packages().size();
        finish(state.createPackage(PackageFormData{"End to end", "", false, true}));
        QCOMPARE(state.successMessage(), localizedText("Đã tạo package."));
        QCOMPARE(state.packages().size(), before + 1);
        const auto created =
            std::find_if(state.packages().cbegin(), state.packages().cend(),
                         [](const AdminPackage& p) { return p.name == "End to end"; });
        QVERIFY(created != state.packages().cend());
        QVERIFY(created->guestModeEnabled);
        finish(state.deletePackage(*created));
        QCOMPARE(state.successMessage(), localizedText("Đã xóa package."));
        QCOMPARE(state.packages().size(), before);
    }

    void registrationThenFirstSignIn() {
        AppState& state = make();
        const QString password = QStringLiteral("a long enough password");
        finish(state.registerAccount({.username = " newcomer ",
                                      .email = "newcomer@pelmar.test",
                                      .password = password,
                                      .confirmation = password}));
        // Registration ends in a challenge like a two-step sign-in does, and the same
        // submitAuthCode() answers it. The spaces around the name are gone by then.
        QVERIFY2(state.authChallenge(), qPrintable(state.errorMessage().value_or("")));
        QCOMPARE(state.session().username, QStringLiteral("newcomer"));
        finish(state.submitAuthCode(m_service->lastCodeFor("newcomer")));
        QCOMPARE(state.successMessage(),
                 localizedText("Email đã được xác thực. Bạn có thể đăng nhập."));
        // Confirming the email does not sign in. The username is still set from the registration,
        // so only the password is entered again.
        state.setPassword(password);
        finish(state.authenticate());
        QVERIFY2(!state.session().bearerToken.isEmpty(),
                 qPrintable(state.errorMessage().value_or("")));
        QCOMPARE(state.users().first().username, QStringLiteral("newcomer"));
    }

    void expiredSessionSignsOut() {
        AppState& state = make();
        signIn(state, "user");
        QVERIFY(!state.packages().isEmpty());
        m_service->expireTokens();
        QVERIFY(!finish(state.loadAll()));
        QVERIFY(state.session().bearerToken.isEmpty());
        QVERIFY(state.packages().isEmpty());
        QCOMPARE(state.session().username, QStringLiteral("user"));
        QVERIFY(state.errorMessage());
        finish(state.waitUntilSessionSaved());
        // The keychain entry is gone altogether; an empty token would not compare equal to
        // nullopt.
        QCOMPARE(KeychainTokenStore().readNow(), std::nullopt);
    }

    void quotaBlocksOnceUsedUp() {
        AppState& state = make();
        signIn(state, "quota");
        // A copy, because creating packages reloads the users while the loop still needs the
        // starting numbers.
        const AdminUser account = state.users().first();
        QVERIFY(account.max_packages > 0);
        // Fills exactly what is left: with 1 of 3 used, it would create "Filler 1" and "Filler 2".
        for (qint64 used = account.used_packages; used < account.max_packages; ++used) {
            finish(state.createPackage(
                PackageFormData{QStringLiteral("Filler %1").arg(used), "", false, false}));
            QCOMPARE(state.successMessage(), localizedText("Đã tạo package."));
        }
        QCOMPARE(state.users().first().used_packages, account.max_packages);
        // Removes the success message of the last filler, so the final check shows that the
        // refused package set none.
        state.clearMessages();
        finish(state.createPackage(PackageFormData{"One too many", "", false, false}));
        QCOMPARE(state.errorMessage(), localizedText("Đã tới giới hạn package rồi."));
        QVERIFY(!state.successMessage());
    }
};

QTEST_GUILESS_MAIN(TestAppStateEndToEnd)
#include "tst_AppStateEndToEnd.moc"
