#include "ContentView.h"
#include "DSStyle.h"
#include "PelmarApp.h"
#include "StartupProbe.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelmar"));
    QApplication::setApplicationName(QStringLiteral("Pelmar Console"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pelmar Console"));
    QGuiApplication::setDesktopFileName(QStringLiteral("pelmar-console"));
    // The appearance preference, applied to every window through the palette and the tokens.
    DSStyle::install(app);

    PelmarApp pelmar;
    QWidget* window = pelmar.openWindow();
    StartupProbe::watch(window);
    window->show();
    return app.exec();
}
