/*
 * Closes and restarts the application to see that its first window returns to the stored place,
 * then plants records of its own to see how unusable ones are handled. A record that can be used
 * keeps its size, raised to the minimum if needed, and its position is brought onto the screen;
 * one that cannot be used gives the default size. The record is read when the window opens, so it
 * must be in the settings before the fixture starts.
 */
#include "ShellFixture.h"
#include "TestMain.h"
#include "WindowPlacement.h"

#include <QDataStream>
#include <QScreen>

// The first window of a run opens where the last window closed was left.
class TestWindowPlacement : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // A record in the form QWidget::saveGeometry() writes (version 3), as another screen layout
    // may have left it; written on a screen as wide as the one here unless told.
    static QByteArray record(const QRect& frame, int screenNumber, bool maximized,
                             int screenWidth = 0) {
        // Zero stands for the width of the primary screen, which cannot be a default argument
        // known in advance.
        if (screenWidth == 0)
            screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // The stream version is fixed because it decides how the values are laid out in bytes, and
        // the record must match what Qt reads back.
        stream.setVersion(QDataStream::Qt_4_0);
        // The same rectangle is written in all three places, so the record describes a window
        // without frame margins.
        stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << frame
               << qint32(screenNumber) << quint8(maximized) << quint8(0) << qint32(screenWidth)
               << frame;
        return bytes;
    }

    void closeAndRestart() {
        // The pointer turns null when the window is destroyed. Waiting for that lets the close
        // finish before the restart opens a new first window.
        QPointer<ContentView> window = f->window;
        QVERIFY(window->close());
        QTRY_VERIFY(!window);
        f->start();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() { f.reset(); }

    void comesBackAsItWasLeft_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("moved and resized") << QRect(40, 30, 700, 520) << false;
        QTest::newRow("maximised") << QRect(10, 20, 660, 500) << true;
    }
    void comesBackAsItWasLeft() {
        QFETCH(QRect, geometry);
        QFETCH(bool, maximized);
        // The normal geometry is set before maximising, so the maximised row has a size to return
        // to: after the restart showNormal() must bring back 660 by 500 at 10,20.
        f->window->setGeometry(geometry);
        QTRY_COMPARE(f->window->geometry(), geometry);
        if (maximized) {
            f->window->showMaximized();
            QTRY_VERIFY(f->window->isMaximized());
        }
        closeAndRestart();
        QCOMPARE(f->window->isMaximized(), maximized);
        if (maximized) {
            QCOMPARE(f->window->frameGeometry(), f->window->screen()->availableGeometry());
            f->window->showNormal();
        }
        QTRY_COMPARE(f->window->geometry(), geometry);
    }

    // Only the first window: another opened beside it does not cover it.
    void laterWindowsOpenAtTheDefaultSize() {
        f->window->setGeometry(QRect(40, 30, 700, 520));
        closeAndRestart();
        // After the restart f->window is the restored first window, and this one is opened beside
        // it by the same application.
        ContentView* second = f->app->openWindow();
        QCOMPARE(second->size(), QSize(PelmarApp::defaultWidth, PelmarApp::defaultHeight));
        QCOMPARE(f->window->size(), QSize(700, 520));
    }

    void staysOnAScreenAndAboveTheMinimum_data() {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QSize>("size");
        // Position 3000,2000 on screen number 2 cannot be honoured, yet the size of 700 by 500 is
        // kept; just the place changes.
        QTest::newRow("on a screen gone")
            << record(QRect(3000, 2000, 700, 500), 2, false) << QSize(700, 500);
        QTest::newRow("far off the one screen")
            << record(QRect(-5000, 4000, 700, 500), 0, false) << QSize(700, 500);
        QTest::newRow("smaller than the minimum")
            << record(QRect(20, 20, 300, 200), 0, false)
            << QSize(PelmarApp::minimumWidth, PelmarApp::minimumHeight);
        QTest::newRow("small, on a screen gone")
            << record(QRect(3000, 40, 100, 100), 1, false)
            << QSize(PelmarApp::minimumWidth, PelmarApp::minimumHeight);
        // Qt leaves a record from a screen of another scale alone.
        QTest::newRow("from a screen four times as wide")
            << record(QRect(20, 20, 700, 500), 0, false,
                      4 * QGuiApplication::primaryScreen()->geometry().width())
            << QSize(PelmarApp::defaultWidth, PelmarApp::defaultHeight);
        QTest::newRow("not a record")
            << QByteArray("window") << QSize(PelmarApp::defaultWidth, PelmarApp::defaultHeight);
        // The record is filled up with zero bytes to one more than the largest size accepted. Its
        // beginning is still well formed, so the length alone must make it refused.
        QTest::newRow("oversized") << record(QRect(20, 20, 700, 500), 0, false)
                                          .leftJustified(WindowPlacement::maxRecordSize + 1, '\0')
                                   << QSize(PelmarApp::defaultWidth, PelmarApp::defaultHeight);
    }
    void staysOnAScreenAndAboveTheMinimum() {
        QFETCH(QByteArray, saved);
        QFETCH(QSize, size);
        QSettings().setValue(WindowPlacement::settingsKey, saved);
        f->start();
        QCOMPARE(f->window->size(), size);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = f->window->frameGeometry();
        // The top left corner of the frame has to lie in the available area; the rest may reach
        // past the edge on a small screen.
        QVERIFY2(
            available.contains(frame.topLeft()),
            qPrintable(
                QStringLiteral("window at %1,%2 off the screen").arg(frame.x()).arg(frame.y())));
    }
};

PELMAR_TEST_MAIN(TestWindowPlacement)
#include "tst_WindowPlacement.moc"
