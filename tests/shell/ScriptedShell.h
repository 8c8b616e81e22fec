#pragma once

#include "ScaleAnswers.h"
#include "ShellFixture.h"

#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "SessionPersistence.h"
#include "TestService.h"

#include <QDialog>
#include <QSettings>
#include <QThreadPool>

// The console restored signed in as an administrator over the scripted test service: every list
// answer is generated (two records each unless a test says otherwise), writes of any path go
// through with an empty object, and a test can hold an answer back to play a slow service.
struct ScriptedShell {
    static QByteArray path(const char* resource) { return QByteArray("/api/admin/") + resource; }

    TestService service;
    std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
    std::unique_ptr<PelmarApp> app;
    ContentView* window = nullptr;

    ScriptedShell() {
        if (!service.start())
            qFatal("the test service cannot listen: %s", qPrintable(service.errorString()));
        service.setAnswer(
            "GET", path("dashboard"),
            TestService::json(
                200,
                R"({"packageCount":2,"keyCount":2,"activeDeviceCount":2,"lockedKeyCount":0})"));
        service.setAnswer(
            "GET", path("me"),
            TestService::json(
                200, R"({"id":7,"username":"an","role":"admin","email":"an@example.com"})"));
        service.setAnswer("GET", path("packages"),
                          TestService::json(200, ScaleAnswers::packages(2)));
        service.setAnswer("GET", path("keys"), TestService::json(200, ScaleAnswers::keys(2)));
        service.setAnswer("GET", path("devices"), TestService::json(200, ScaleAnswers::devices(2)));
        service.setAnswer("GET", path("users"), TestService::json(200, ScaleAnswers::users(2)));
        service.setFallbackAnswer(TestService::json(200, "{}"));
    }

    // Ends what is still in flight while the store it reports to exists.
    ~ScriptedShell() {
        app.reset();
        for (int round = 0; round < 3; ++round) {
            APIClient::abortPendingRequests();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // Starts the console with a stored session; it loads everything when its window shows.
    void start() {
        QSettings().clear();
        QSettings settings;
        settings.setValue(QString::fromLatin1(SessionPersistence::recordKey),
                          SessionPersistence::encodeRecord(
                              SessionState{QStringLiteral("an"), {}, {}, QStringLiteral("admin")}));
        settings.setValue(QString::fromLatin1(SessionPersistence::keychainFlagKey), true);
        tokens->stored = QStringLiteral("tok-A");
        auto state =
            std::make_unique<AppState>(APIClient(service.url(QStringLiteral("/api/admin")),
                                                 service.url(QStringLiteral("/api/app/index.php"))),
                                       tokens);
        app = std::make_unique<PelmarApp>(std::move(state));
        window = app->openWindow();
        window->resize(1240, 820);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("the window was not exposed");
    }

    AppState* state() const { return app->appState(); }
    QWidget* screen() const { return window->sectionScreen(); }

    // Whether the first load is over.
    bool loaded() const {
        return window->workspace() && window->sectionScreen() && !state()->isLoading() &&
               state()->dashboard().packageCount == 2;
    }

    // The sheets that belong to the shown screen: open ones and closed ones not yet freed.
    QList<QDialog*> sheets() const {
        return screen() ? screen()->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)
                        : QList<QDialog*>{};
    }
    QDialog* openSheet() const {
        for (QDialog* dialog : sheets())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Clicks the first row of the shown screen's list; returns the sheet it opened.
    QDialog* openFirstRow() const {
        auto* view = screen()->findChild<ResourceListPanel*>()->view();
        const QRect rect = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        return openSheet();
    }
};
