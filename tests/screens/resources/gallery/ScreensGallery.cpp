// Shows the console's devices, dashboard and users screens with their sheets against the sample
// service, in light and dark, Vietnamese and English, and saves a capture of each window:
// screens_gallery <output folder> [port]. Run it on an X display (captures use xwd). Not a test.

#include "AppAppearance.h"
#include "AppLanguage.h"
#include "AppState.h"
#include "ContentView.h"
#include "DSAccentButton.h"
#include "DSStyle.h"
#include "DashboardView.h"
#include "DeviceManagementView.h"
#include "PelmarApp.h"
#include "PreferenceNotifier.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "SampleService.h"
#include "TestSettings.h"
#include "TokenStore.h"
#include "UsersView.h"
#include "WorkspaceHeading.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {

// One instance serves the whole run, because the sign-in happens once, before the loops. The token
// lives in memory and is gone when the program ends.
class MemoryTokens final : public TokenStore {
public:
    std::optional<QString> stored;
    std::optional<QString> readNow() override { return stored; }
    QCoro::Task<std::optional<QString>> read() override { co_return stored; }
    QCoro::Task<bool> write(QString token) override {
        // An empty token is stored as nullopt, so a reader sees "no token" and not a token of
        // length zero.
        stored = token.isEmpty() ? std::nullopt : std::optional<QString>(token);
        co_return true;
    }
};

// Set once in main before the first capture, which builds its file path from it.
QString outputFolder;

// Keeps the event loop turning for the given time, so queued layout, painting and animation steps
// can run. A plain sleep would hold them up.
void settle(int ms = 350) {
    QTest::qWait(ms);
}

// Takes the picture from the X server by window id, not by asking the widget to draw itself. The
// window therefore has to be shown on an X display before the call.
void capture(QWidget* window, const QString& name) {
    settle();
    const QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    // The path stands in single quotes, so a folder name with spaces stays one argument to
    // convert.
    const QString command =
        QStringLiteral("xwd -silent -id %1 | convert xwd:- '%2'").arg(window->winId()).arg(path);
    // The pipe needs a shell, hence bash -c. The call blocks until the command ends, so the window
    // cannot be resized or switched to another section while it is being captured.
    QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    std::printf("%s\n", qPrintable(path));
}

// visualRect is in viewport coordinates, so the click goes to the viewport and not to the view.
// The row has to exist and be scrolled into sight for its centre to hit it.
void clickRow(ResourceListView* view, int row) {
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// One signed-in window serves all four combinations: scheme and language change while it is open,
// and each pass goes through the same sections again.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    useIsolatedSettings();
    DSStyle::install(app);
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    QDir().mkpath(outputFolder);
    const quint16 port = argc > 2 ? quint16(QString::fromLocal8Bit(argv[2]).toUInt()) : 0;

    SampleService service;
    if (!service.listen(port))
        qFatal("the sample service cannot listen");
    auto tokens = std::make_shared<MemoryTokens>();
    // Built after listen has succeeded, since the client is given the addresses the service
    // reports.
    auto state = std::make_unique<AppState>(
        APIClient(service.adminBaseUrl().toString(), service.appRouteUrl().toString()), tokens);
    PelmarApp pelmar(std::move(state));
    AppState* store = pelmar.appState();
    ContentView* window = pelmar.openWindow();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the window was not exposed");
    store->setUsername(QStringLiteral("admin"));
    store->setPassword(service.passwordFor(QStringLiteral("admin")));
    // Waits in an event loop until the sign-in is done, so the sections are opened only after it.
    // Clearing the messages keeps any it left out of the captures.
    QCoro::waitFor(store->authenticate());
    store->clearMessages();

    for (const char* scheme : {"light", "dark"}) {
        for (const char* language : {"vi", "en"}) {
            // Both values are stored before either notification, so a listener that reads the
            // settings during the first one already finds the new pair.
            QSettings().setValue(QString::fromLatin1(AppAppearance::settingsKey),
                                 QString::fromLatin1(scheme));
            QSettings().setValue(QString::fromLatin1(AppLanguage::settingsKey),
                                 QString::fromLatin1(language));
            PreferenceNotifier::instance()->notifyAppearanceChanged();
            PreferenceNotifier::instance()->notifyLanguageChanged();
            // The first pass gives "-light-vi", so its first file is dashboard-light-vi.png.
            const QString suffix = QStringLiteral("-%1-%2").arg(QString::fromLatin1(scheme),
                                                                QString::fromLatin1(language));
            window->resize(1240, 820);
            window->setSelectedSection(SidebarSection::dashboard);
            capture(window, QStringLiteral("dashboard") + suffix);
            // A second dashboard picture at 760 wide shows the narrow layout. The width goes back
            // to 1240 before the other sections are captured.
            window->resize(760, 820);
            capture(window, QStringLiteral("dashboard-narrow") + suffix);
            window->resize(1240, 820);

            window->setSelectedSection(SidebarSection::devices);
            capture(window, QStringLiteral("devices") + suffix);
            auto* devices = qobject_cast<DeviceManagementView*>(window->sectionScreen());
            clickRow(devices->panel()->view(), 0);
            // The click on the first row is expected to open the sheet. If it did not, the picture
            // is skipped and the run goes on.
            if (QWidget* sheet = devices->openSheet()) {
                capture(sheet, QStringLiteral("device-sheet") + suffix);
                sheet->close();
            }

            window->setSelectedSection(SidebarSection::users);
            capture(window, QStringLiteral("users") + suffix);
            auto* users = qobject_cast<UsersView*>(window->sectionScreen());
            // Uses the second row, so the list needs at least two users for the click to land on
            // one.
            clickRow(users->panel()->view(), 1);
            if (QWidget* sheet = users->editSheet()) {
                capture(sheet, QStringLiteral("user-sheet") + suffix);
                sheet->close();
            }
            // Comes after the edit sheet has been closed, so the create sheet opens over the plain
            // list.
            QTest::mouseClick(users->heading()->actionButton(), Qt::LeftButton);
            if (QWidget* sheet = users->createSheet()) {
                capture(sheet, QStringLiteral("user-create") + suffix);
                sheet->close();
            }

            // The placeholder shown while the first load runs.
            DashboardView waiting({}, {}, {}, {}, {}, true);
            // A separate window on the stack, built with no data and the loading flag set. It goes
            // away at the end of the pass.
            waiting.resize(1000, 700);
            waiting.show();
            if (!QTest::qWaitForWindowExposed(&waiting))
                qWarning("the placeholder was not exposed");
            capture(&waiting, QStringLiteral("dashboard-placeholder") + suffix);
        }
    }
    return 0;
}
