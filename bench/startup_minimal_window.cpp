// The yardstick of the start-up benchmark: the smallest Qt Widgets program that opens a window of
// the console's default size, watched by the same probe.
#include "StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1240, 820);
    StartupProbe::watch(&window);
    window.show();
    return app.exec();
}
