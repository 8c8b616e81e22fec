// Shows the packages and keys sections and their sheets over the sample service, once per scheme
// and language, and saves each window to a PNG file so that they can be looked at:
// resources_gallery <output folder> [port]. Not a test; run it on a display (or offscreen).

#include "APIClient.h"
#include "AppAppearance.h"
#include "AppLanguage.h"
#include "AppState.h"
#include "ContentView.h"
#include "DSAccentButton.h"
#include "DSStyle.h"
#include "KeyDetailSheet.h"
#include "KeyManagementView.h"
#include "PackageDetailSheet.h"
#include "PackageManagementView.h"
#include "PelmarApp.h"
#include "PreferenceNotifier.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "SampleService.h"
#include "TestSettings.h"
#include "TokenStore.h"
#include "WorkspaceHeading.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QTest>

namespace {
// Keeps the token in a member only. Each pass of the loops in main makes a new one, so a pass
// starts with no token and has to sign in. The coroutines finish without suspending.
class MemoryTokenStore final : public TokenStore {
public:
    std::optional<QString> stored;
    std::optional<QString> readNow() override { return stored; }
    QCoro::Task<std::optional<QString>> read() override { co_return stored; }
    QCoro::Task<bool> write(QString token) override {
        // An empty token clears the entry, so after write("") both reads give nullopt instead of
        // an empty string.
        stored = token.isEmpty() ? std::nullopt : std::optional<QString>(token);
        co_return true;
    }
};

// The widget must not be null, since it is resized and grabbed without a check. Message boxes are
// dialogs too but keep their own size; other dialogs become 860 high.
void save(QWidget* widget, const QString& path) {
    // Sheets are shown tall enough to see all their sections.
    if (qobject_cast<QDialog*>(widget) && !qobject_cast<QMessageBox*>(widget))
        widget->resize(widget->width(), 860);
    // The resize above and any pending layout or paint work run in the event loop, so it turns for
    // 150 ms before the picture is taken.
    QApplication::processEvents();
    QTest::qWait(150);
    widget->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Accepts null, for a sheet that did not open. The wait lets the close and what it queues run
// before the next sheet is opened.
void closeSheet(QWidget* sheet) {
    if (sheet)
        sheet->close();
    QTest::qWait(100);
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    useIsolatedSettings();
    DSStyle::install(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    // Text that is no number gives 0, the same as leaving the argument out.
    const quint16 port = argc > 2 ? quint16(QString::fromLocal8Bit(argv[2]).toUInt()) : 0;
    QDir().mkpath(out);

    SampleService service;
    if (!service.listen(port))
        qFatal("the sample service cannot listen");

    for (const char* appearance : {"light", "dark"}) {
        for (const char* language : {"vi", "en"}) {
            // Empties the settings first, so nothing stored during the previous pass shows in this
            // one. Clearing after the two writes below would lose them.
            QSettings().clear();
            QSettings().setValue(QLatin1String(AppLanguage::settingsKey), QLatin1String(language));
            QSettings().setValue(QLatin1String(AppAppearance::settingsKey),
                                 QLatin1String(appearance));
            // Writing to QSettings informs nobody, so both changes are announced, after both
            // values are stored.
            PreferenceNotifier::instance()->notifyLanguageChanged();
            PreferenceNotifier::instance()->notifyAppearanceChanged();
            // The addresses are read from the service after listen has succeeded. The state moves
            // into the app below, so from then on it is reached through appState().
            auto state = std::make_unique<AppState>(
                APIClient(service.adminBaseUrl().toString(), service.appRouteUrl().toString()),
                std::make_shared<MemoryTokenStore>());
            PelmarApp pelmar(std::move(state));
            ContentView* window = pelmar.openWindow();
            window->show();
            if (!QTest::qWaitForWindowExposed(window))
                qWarning("not exposed");
            AppState* store = pelmar.appState();
            store->setUsername(QStringLiteral("admin"));
            store->setPassword(service.passwordFor(QStringLiteral("admin")));
            // Runs an event loop until the sign-in coroutine is done. Messages are cleared
            // afterwards so that none left by it appears in the pictures.
            QCoro::waitFor(store->authenticate());
            store->clearMessages();
            QTest::qWait(200);
            // With the default folder, the first pass gives "gallery/light-vi-", and the first
            // file is gallery/light-vi-packages.png.
            const QString stem = out + QStringLiteral("/%1-%2-").arg(QLatin1String(appearance),
                                                                     QLatin1String(language));

            // The section is selected before its screen is fetched: the cast gives null for a
            // screen of another type, and the result is used unchecked.
            window->setSelectedSection(SidebarSection::packages);
            auto* packages = qobject_cast<PackageManagementView*>(window->sectionScreen());
            save(window, stem + QStringLiteral("packages.png"));
            packages->openDetail(0);
            save(packages->detailSheet(), stem + QStringLiteral("package-detail.png"));
            closeSheet(packages->detailSheet());
            packages->openCreate();
            save(packages->createSheet(), stem + QStringLiteral("package-create.png"));
            closeSheet(packages->createSheet());

            window->setSelectedSection(SidebarSection::keys);
            auto* keys = qobject_cast<KeyManagementView*>(window->sectionScreen());
            save(window, stem + QStringLiteral("keys.png"));
            keys->openDetail(1);
            save(keys->detailSheet(), stem + QStringLiteral("key-detail.png"));
            // Only asks for the deletion. The box is looked up after a short wait and saved if it
            // is there; none of its buttons is pressed.
            keys->detailSheet()->requestDelete();
            QTest::qWait(100);
            if (auto* box = keys->detailSheet()->deleteConfirmation())
                save(box, stem + QStringLiteral("key-delete.png"));
            closeSheet(keys->detailSheet());
            keys->openCreate();
            save(keys->createSheet(), stem + QStringLiteral("key-create.png"));
            closeSheet(keys->createSheet());
            window->close();
        }
    }
    return 0;
}
