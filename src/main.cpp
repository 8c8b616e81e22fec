#include "AppVersion.h"
#include "CommandLine.h"
#include "ContentView.h"
#include "DSStyle.h"
#include "PelmarApp.h"
#include "StartupProbe.h"

#include <QApplication>

namespace {

void describe() {
    QCoreApplication::setOrganizationName(QStringLiteral("Pelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelmar Console"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELMAR_APP_VERSION));
}

} // namespace

int main(int argc, char* argv[]) {
    // The help and the version need no window: they are answered even where no display is.
    if (CommandLine::answersWithoutWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        describe();
        return CommandLine::answer(app);
    }
    QApplication app(argc, argv);
    describe();
    if (const std::optional<int> refused = CommandLine::refusal(app))
        return *refused;
    QApplication::setApplicationDisplayName(QStringLiteral("Pelmar Console"));
    // The reverse-DNS id: the launcher entry's name, and the keychain item's service.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vesk.Pelmar"));
    // The appearance preference, applied to every window through the palette and the tokens.
    DSStyle::install(app);

    PelmarApp pelmar;
    QWidget* window = pelmar.openWindow();
    StartupProbe::watch(window);
    window->show();
    return app.exec();
}
