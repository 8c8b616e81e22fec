#pragma once

#include "APIClient.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "ContentView.h"
#include "DSStyle.h"
#include "LoginView.h"
#include "PelmarApp.h"
#include "SampleService.h"
#include "SidebarSection.h"
#include "TestSettings.h"
#include "TokenStore.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QLineEdit>
#include <QTest>
#include <memory>

// Data tables of the shell tests take sections.
Q_DECLARE_METATYPE(SidebarSection)

// A fixed text as the Vietnamese table shows it (the tests run with Vietnamese preferred).
inline QString vi(const char* text) {
    return AppLocalizer::localized(text, AppLanguage::vi);
}

// The token kept in memory, so the tests leave no keychain item behind.
class MemoryTokenStore final : public TokenStore {
public:
    std::optional<QString> stored;
    // While set, writes wait, as a slow keychain's round trips do; once cleared they finish on a
    // later turn of the event loop.
    bool holdWrites = false;
    int reads = 0;

    std::optional<QString> readNow() override {
        ++reads;
        return stored;
    }
    QCoro::Task<std::optional<QString>> read() override { co_return readNow(); }
    QCoro::Task<bool> write(QString token) override {
        // Polled: a timer's signal awaited from a coroutine upsets the undefined-behaviour
        // sanitizer (see the state tests' token store).
        while (holdWrites)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (token.isEmpty())
            stored.reset();
        else
            stored = token;
        co_return true;
    }
};

// One application over a fresh sample service, with its first window shown.
struct ShellFixture {
    SampleService service;
    std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
    std::unique_ptr<PelmarApp> app;
    ContentView* window = nullptr;

    ShellFixture() {
        QSettings().clear();
        AppLanguage::reloadStoredPreference();
        if (!service.listen())
            qFatal("the sample service cannot listen");
        start();
    }

    // A new application over the same service and preferences, as after a restart.
    void start(AppState::TokenRestore tokenRestore = AppState::TokenRestore::atOnce) {
        app.reset();
        auto state = std::make_unique<AppState>(
            APIClient(service.adminBaseUrl().toString(), service.appRouteUrl().toString()), tokens,
            nullptr, tokenRestore);
        app = std::make_unique<PelmarApp>(std::move(state));
        window = app->openWindow();
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("the window was not exposed");
    }

    AppState* state() const { return app->appState(); }
    LoginView* login() const { return window->loginView(); }

    template <typename T = QWidget> T* find(const char* name, QWidget* in = nullptr) const {
        return (in ? in : static_cast<QWidget*>(window))->findChild<T*>(QLatin1String(name));
    }

    // Types into the sign-in form and presses the button.
    void signIn(const QString& username, const QString& password) {
        auto* identifier = find<QLineEdit>("loginIdentifier");
        auto* secret = find<QLineEdit>("loginPassword");
        if (!identifier->text().isEmpty()) {
            identifier->selectAll();
            QTest::keyClick(identifier, Qt::Key_Backspace);
        }
        QTest::keyClicks(identifier, username);
        QTest::keyClicks(secret, password);
        QTest::mouseClick(find("loginSubmit"), Qt::LeftButton);
    }

    // The workspace whole and its first load over. Its parts come in turns, the section's
    // screen last.
    bool workspaceLoaded() const {
        return window->workspace() && window->sectionScreen() && !state()->isLoading();
    }

    void signInAsAdmin() {
        signIn(QStringLiteral("admin"), service.passwordFor(QStringLiteral("admin")));
        QTRY_VERIFY_WITH_TIMEOUT(workspaceLoaded(), 10000);
    }
};
