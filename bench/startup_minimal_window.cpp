// The yardsticks of the start-up benchmark: the smallest Qt Widgets program that opens a window of
// the console's default size, watched by the same probe. With --label the window also shows one
// line of text, so that it starts the font machinery (font configuration, a font file, glyphs)
// that any window with text needs and the empty window never touches.
#include "StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1240, 820);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Pelmar Console"), &window), 0,
                          Qt::AlignCenter);
    }
    StartupProbe::watch(&window);
    window.show();
    return app.exec();
}
