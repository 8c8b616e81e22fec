#include "PelmarApp.h"

#include "APIClient.h"
#include "AppState.h"
#include "ContentView.h"
#include "FontWarmUp.h"
#include "FrameworkTranslations.h"
#include "MemoryRelease.h"
#include "MessageAlert.h"
#include "PreferenceNotifier.h"
#include "ShellPreferences.h"
#include "TurnQueue.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLocale>
#include <QShortcut>

PelmarApp::PelmarApp(QObject* parent)
    : PelmarApp(std::make_unique<AppState>(std::nullopt, nullptr, nullptr,
                                           AppState::TokenRestore::whenAsked),
                parent) {}

PelmarApp::PelmarApp(std::unique_ptr<AppState> appState, QObject* parent)
    : QObject(parent)
    , m_appState(std::move(appState))
    , m_frameworkTranslations(std::make_unique<FrameworkTranslations>()) {
    MemoryRelease::configureAllocator();
    // What the first frame does not need waits until the first widget has painted: the saved
    // session's token, whose keychain read opens the session bus and may wait for the keyring,
    // the window icon, an SVG whose drawing loads the SVG libraries, the watch on the desktop's
    // light or dark choice, which opens the session bus too, and what a sign-in would otherwise
    // set up in its stall (the workspace's fonts, each window's alert).
    QCoreApplication::instance()->installEventFilter(this);
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            &PelmarApp::applyLanguage);
    applyLanguage();
}

PelmarApp::~PelmarApp() {
    for (const QPointer<ContentView>& window : std::as_const(m_windows))
        delete window.data();
    // Every task awaiting a reply finishes now, with a failure nobody sees any more; otherwise
    // the replies would go with the network manager unfinished and their tasks never end.
    APIClient::abortPendingRequests();
    // A sign-in right before quitting is saved whole (token, flag and record), so the next
    // launch neither starts signed out nor leaves the token orphaned in the keychain.
    m_appState->finishSavingSession(quitSaveLimit);
}

ContentView* PelmarApp::openWindow() {
    auto* window = new ContentView(m_appState.get());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Pelmar Console"));
    window->setLocale(QLocale());
    window->setMinimumSize(minimumWidth, minimumHeight);
    // The first window comes back where the last one closed was left; more windows of the same
    // run open at the default size, not on top of it.
    if (m_windows.isEmpty())
        WindowPlacement::restore(window, QSize(defaultWidth, defaultHeight));
    else
        window->resize(defaultWidth, defaultHeight);
    window->installEventFilter(this);
    // Like any window group: one more window over the same store.
    auto* newWindow = new QShortcut(QKeySequence::New, window);
    connect(newWindow, &QShortcut::activated, this, [this] { openWindow()->show(); });
    connect(window, &ContentView::quitRequested, this, [this, window] { quit(window); });
    m_windows.append(window);
    if (m_windowIconSet)
        prepareAlert(window);
    return window;
}

QList<ContentView*> PelmarApp::windows() const {
    QList<ContentView*> open;
    for (const QPointer<ContentView>& window : m_windows) {
        if (window)
            open.append(window);
    }
    return open;
}

void PelmarApp::quit(ContentView* last) {
    for (ContentView* window : windows()) {
        if (window != last)
            window->close();
    }
    last->close();
    QCoreApplication::quit();
}

bool PelmarApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        if (auto* window = qobject_cast<ContentView*>(watched))
            WindowPlacement::remember(window);
    }
    if (event->type() == QEvent::Paint && !m_windowIconSet) {
        m_windowIconSet = true;
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                QCoro::connect(m_appState->finishRestoringSession(), this, [this](bool signedIn) {
                    // Loaded once restored, as a session restored at once is when its window
                    // first shows.
                    if (signedIn)
                        m_appState->loadAll();
                });
                QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/pelmar-console.svg")));
                PreferenceNotifier::instance()->watchDesktopScheme();
                FontWarmUp::enqueue(this);
                for (ContentView* window : windows())
                    prepareAlert(window);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void PelmarApp::prepareAlert(ContentView* window) {
    TurnQueue::instance()->enqueue(window, [window] { window->alert()->prepare(); });
}

void PelmarApp::applyLanguage() {
    const QLocale locale(ShellPreferences::localeCode(ShellPreferences::languageRaw()));
    QLocale::setDefault(locale);
    for (ContentView* window : windows())
        window->setLocale(locale);
    m_frameworkTranslations->apply(ShellPreferences::viewLanguage());
}
