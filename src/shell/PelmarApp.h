#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>

class AppState;
class ContentView;
class FrameworkTranslations;
class QWidget;

// The application: the one store for the whole run, the two preferences applied to every window,
// and the windows, each showing its own root view over that store.
class PelmarApp : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 1240;
    static constexpr int defaultHeight = 820;
    // Room for the sidebar beside a narrow section page, and for the sign-in card.
    static constexpr int minimumWidth = 640;
    static constexpr int minimumHeight = 480;
    // How long quitting waits for a session save still on its way to the keychain.
    static constexpr std::chrono::seconds quitSaveLimit{10};

    // Builds the store with its default client. The saved session's token is read from the
    // keychain once a window has painted; until then the windows show no face.
    explicit PelmarApp(QObject* parent = nullptr);
    // Takes a store made elsewhere, as the tests do. A store still restoring its session
    // (AppState::TokenRestore::whenAsked) finishes once a window has painted.
    explicit PelmarApp(std::unique_ptr<AppState> appState, QObject* parent = nullptr);
    // Quitting: closes the windows, ends the requests still waiting, and lets the session saves
    // still pending finish (for quitSaveLimit at most) before the store goes.
    ~PelmarApp() override;

    AppState* appState() const { return m_appState.get(); }

    // Opens one more window of the group, at the default size.
    ContentView* openWindow();
    QList<ContentView*> windows() const;
    // Closes every window, `last` last (the one the next start restores), and ends the run.
    void quit(ContentView* last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLanguage();
    // Builds the window's alert in a turn of its own, ahead of its first message.
    static void prepareAlert(ContentView* window);

    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<FrameworkTranslations> m_frameworkTranslations;
    QList<QPointer<ContentView>> m_windows;
    bool m_windowIconSet = false;
};
