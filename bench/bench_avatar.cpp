// Preparing an avatar picture for upload: decoding, turning upright, laying on white and
// writing a JPEG of quality 86.
//
// Times the preparation of a 4000 × 3000 PNG and of a 12-megapixel JPEG, with the peak memory
// it takes beyond what was resident before (peak_MiB). Then runs the account screen's upload on
// an offscreen window from the picked file to the request's multipart form and on until the
// three avatar views of the account (header, sidebar footer, account screen) draw the uploaded
// picture, and prints the longest time the GUI thread was blocked on that road, in frames at
// 60 Hz (goal: at most 1). Then the GUI-thread time the three views take to draw bytes they
// have never seen (an upload they were not told about before). Last, the GUI-thread time of one
// avatar download of just under the 16 MiB limit, from a server on loopback in a thread of its
// own, until the loader shows the picture (goal: at most 1 frame in all).
//
// The first upload and the first download of a process cost more than later ones (the heap, the
// picture readers and the network access are all new), and a user meets them first: each is
// also run alone in fresh processes of this program. Every figure is the worst of its runs.

#include "AccountAvatar.h"
#include "AccountDetailView.h"
#include "AvatarImageLoader.h"
#include "AvatarUpload.h"
#include "AvatarUploadForm.h"
#include "BenchGoal.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int pictureWidth = 4000;
constexpr int pictureHeight = 3000;
constexpr double frameMs = 1000.0 / 60.0;

// Something like a photo: soft gradients, a few shapes and a little grain, so that neither
// format compresses it to nothing.
QImage photo() {
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, pictureWidth, pictureHeight);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(0.6, QColor(230, 180, 120));
    sky.setColorAt(1, QColor(60, 40, 30));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000));
        painter.setPen(Qt::NoPen);
        painter.setOpacity(0.3);
        painter.drawEllipse(QPointF(random.bounded(pictureWidth), random.bounded(pictureHeight)),
                            random.bounded(100, 600), random.bounded(100, 600));
    }
    painter.end();
    for (int y = 0; y < pictureHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pictureWidth; ++x) {
            const int grain = int(random.bounded(9)) - 4;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

const QByteArray& pngBytes() {
    static const QByteArray bytes = encoded(photo(), "png", -1);
    return bytes;
}

const QByteArray& jpegBytes() {
    static const QByteArray bytes = encoded(photo(), "jpeg", 92);
    return bytes;
}

// Resident and peak resident memory of the process, in KiB, from /proc/self/status.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return 0;
}

// Starts a new peak: the kernel resets the high-water mark to the current resident size.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void normalise(benchmark::State& state, const QByteArray& bytes, const QString& name) {
    double peakMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const long before = statusKiB("VmRSS");
        state.ResumeTiming();
        auto upload = AvatarUpload::normalizedAvatarUpload(bytes, name);
        benchmark::DoNotOptimize(upload);
        state.PauseTiming();
        peakMiB = std::max(peakMiB, (statusKiB("VmHWM") - before) / 1024.0);
        if (!upload || upload->fileName != u"avatar.jpg")
            state.SkipWithError("the picture was not prepared");
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = bytes.size() / 1048576.0;
    state.counters["peak_MiB"] = peakMiB;
}

void BM_NormalisePng4000x3000(benchmark::State& state) {
    normalise(state, pngBytes(), QStringLiteral("photo.png"));
}
BENCHMARK(BM_NormalisePng4000x3000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NormaliseJpeg12Megapixel(benchmark::State& state) {
    normalise(state, jpegBytes(), QStringLiteral("photo.jpg"));
}
BENCHMARK(BM_NormaliseJpeg12Megapixel)->Unit(benchmark::kMillisecond)->Iterations(5);

// Time the GUI thread has spent running, in nanoseconds: unlike the wall clock it does not grow
// while a busy machine runs other work.
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Block {
    double wallMs = 0; // the longest stretch without an event-loop turn
    double cpuMs = 0;  // the most GUI-thread time spent in one such stretch
};

// Measures the stretches between event-loop turns while it lives.
class TurnClock {
public:
    TurnClock() {
        QObject::connect(&m_tick, &QTimer::timeout, [this] { turn(); });
        m_tick.setInterval(0);
        m_clock.start();
        m_lastCpu = threadCpuNs();
        m_tick.start();
    }
    void turn() {
        const qint64 wall = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        m_block.wallMs = std::max(m_block.wallMs, (wall - m_lastWall) / 1e6);
        m_block.cpuMs = std::max(m_block.cpuMs, (cpu - m_lastCpu) / 1e6);
        m_lastWall = wall;
        m_lastCpu = cpu;
    }
    Block block() const { return m_block; }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_lastWall = 0;
    qint64 m_lastCpu = 0;
    Block m_block;
};

// The avatar views of the header bar and the sidebar footer; the account screen has the third.
struct OtherViews {
    AccountAvatar header{QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, std::nullopt,
                         26};
    AccountAvatar sidebar{QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, std::nullopt,
                          34};

    OtherViews() {
        header.show();
        sidebar.show();
    }
    void setAvatarData(const QByteArray& bytes) {
        header.setAvatarData(bytes);
        sidebar.setAvatarData(bytes);
    }
    bool drawPicture() const {
        return !header.shownPicture().isNull() && !sidebar.shownPicture().isNull();
    }
};

// Shows the windows and paints them once, so that their first paint (backing store, glyph
// caches) is not counted as the upload's.
void settle(std::initializer_list<QWidget*> windows) {
    for (QWidget* window : windows) {
        window->show();
        window->repaint();
    }
    QCoreApplication::processEvents();
}

// Runs the event loop until `done` holds.
template <typename Done> void spinUntil(Done done) {
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    check.start();
    loop.exec();
}

// From the pick to the request's multipart form and on until every view of the account draws the
// uploaded picture, on a window of the account screen.
Block longestBlock(const QString& path) {
    bool called = false;
    AccountDetailView* screen = nullptr;
    OtherViews views;
    AccountDetailView::Actions callbacks;
    // Stands for the store's action: the client hands the finished multipart form to the
    // request, then the store publishes the uploaded bytes to every view of the account.
    callbacks.uploadAvatar = [&called, &screen,
                              &views](AvatarUploadForm form) -> QCoro::Task<bool> {
        benchmark::DoNotOptimize(form.body.constData());
        AccountDetailView::Data published = screen->data();
        published.avatarData = form.picture;
        screen->setData(published);
        views.setAvatarData(form.picture);
        called = true;
        co_return true;
    };
    AccountDetailView view(AccountDetailTab::account, {}, std::move(callbacks), nullptr);
    screen = &view;
    view.resize(1000, 800);
    settle({&view, &views.header, &views.sidebar});

    TurnClock clock;
    QTimer::singleShot(0, &view, [&] {
        clock.turn();
        view.uploadFile(path);
        clock.turn();
    });
    spinUntil([&] {
        return called && !view.isUploadingAvatar() && views.drawPicture() &&
               !view.avatar()->shownPicture().isNull();
    });
    clock.turn();
    return clock.block();
}

// Every run gets bytes of its own (a few bytes more past the end of the JPEG), as a new upload
// would, so that nothing decoded before is reused.
QByteArray freshUpload(const QByteArray& data) {
    static int uploads = 0;
    QByteArray bytes = data;
    bytes.append(QByteArray::number(++uploads));
    return bytes;
}

struct ViewsTime {
    double longestMs = 0; // GUI-thread time of the longest stretch without an event-loop turn
    double totalMs = 0;   // GUI-thread time from handing the bytes over to all views drawing them
};

// Three views get bytes they have never seen and draw them.
ViewsTime viewsDrawNewBytes(const QByteArray& bytes) {
    OtherViews views;
    AccountAvatar account(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, std::nullopt,
                          112, true, true);
    settle({&account, &views.header, &views.sidebar});
    const qint64 start = threadCpuNs();
    TurnClock clock;
    views.setAvatarData(bytes);
    account.setAvatarData(bytes);
    // Drawing asks for the pictures, as a paint would.
    benchmark::DoNotOptimize(account.shownPicture());
    clock.turn();
    spinUntil([&] { return views.drawPicture() && !account.shownPicture().isNull(); });
    clock.turn();
    return {clock.block().cpuMs, (threadCpuNs() - start) / 1e6};
}

// Serves one body to every request on loopback, from a thread of its own, so that serving costs
// the GUI thread nothing.
class PictureHost : public QObject {
public:
    explicit PictureHost(QByteArray body)
        : m_body(std::move(body)) {
        moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(this, &PictureHost::listen, Qt::BlockingQueuedConnection);
    }
    ~PictureHost() override {
        QMetaObject::invokeMethod(
            this, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QUrl url(int download) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/avatar-%2.jpg").arg(m_port).arg(download));
    }

private:
    void listen() {
        m_server = new QTcpServer;
        m_server->listen(QHostAddress::LocalHost);
        m_port = m_server->serverPort();
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
        });
    }
    void answer(QTcpSocket* socket) {
        if (!socket->peek(65536).contains("\r\n\r\n"))
            return;
        socket->readAll();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n"
                      "Content-Length: " +
                      QByteArray::number(m_body.size()) + "\r\n\r\n");
        socket->write(m_body);
        socket->disconnectFromHost();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QByteArray m_body;
    QThread m_thread;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
};

struct DownloadTime {
    double totalMs = 0;   // GUI-thread time from the request to the picture shown
    double longestMs = 0; // GUI-thread time of the longest stretch without an event-loop turn
};

// One download through the avatar loader, until it shows the picture. The GUI-thread time in
// all is taken with nothing else running on that thread (the turn clock's timer would count its
// own turns); the longest stretch, with the clock, in another download.
DownloadTime downloadOnce(const PictureHost& host, int url, bool clocked) {
    AvatarImageLoader loader;
    QEventLoop loop;
    QObject::connect(&loader, &AvatarImageLoader::imageChanged, &loop, [&loader, &loop] {
        if (!loader.image().isNull())
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    std::optional<TurnClock> clock;
    if (clocked)
        clock.emplace();
    const qint64 start = threadCpuNs();
    loader.load(host.url(url));
    loop.exec();
    const double totalMs = (threadCpuNs() - start) / 1e6;
    if (loader.image().isNull())
        std::printf("  download %d showed no picture\n", url);
    if (clock)
        clock->turn();
    return DownloadTime{totalMs, clock ? clock->block().cpuMs : 0};
}

// What a run in a fresh process prints, and reads back.
constexpr char firstRunTag[] = "first run:";

// Runs this program again as `mode` with `argument`, once, and reads the two figures it prints.
std::optional<std::pair<double, double>> runFresh(const char* mode, const QString& argument) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), argument});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith(firstRunTag))
            continue;
        const QList<QByteArray> figures = line.mid(qstrlen(firstRunTag)).trimmed().split(' ');
        if (figures.size() == 2)
            return std::pair{figures.at(0).toDouble(), figures.at(1).toDouble()};
    }
    return std::nullopt;
}

// The first download of a fresh process, of the body in the file at `path`: with `clocked` its
// longest stretch, else its GUI-thread time in all.
int firstDownload(const QString& path, bool clocked) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    PictureHost host(file.readAll());
    const DownloadTime time = downloadOnce(host, 0, clocked);
    std::printf("%s %.3f %.3f\n", firstRunTag, time.totalMs, time.longestMs);
    return 0;
}

// The first upload of a fresh process, of the picture at `path`.
int firstUpload(const QString& path) {
    const Block block = longestBlock(path);
    std::printf("%s %.3f %.3f\n", firstRunTag, block.cpuMs, block.wallMs);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        if (qstrcmp(argv[1], "--first-upload") == 0)
            return firstUpload(path);
        if (qstrcmp(argv[1], "--first-download") == 0)
            return firstDownload(path, false);
        if (qstrcmp(argv[1], "--first-download-clocked") == 0)
            return firstDownload(path, true);
    }
    constexpr int freshProcesses = 5;
    const bool eachRun = qEnvironmentVariableIsSet("BENCH_AVATAR_RUNS");

    // Fresh processes first, before this one's heap is full of the benchmarks' pictures.
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    };
    const std::pair<const char*, QString> uploads[] = {
        {"4000x3000 PNG", write("photo.png", pngBytes())},
        {"12 MP JPEG", write("photo.jpg", jpegBytes())}};
    // A photo padded to just under the limit: the bytes past its end are read like any other.
    QByteArray body = jpegBytes();
    body.append(AvatarImageLoader::maximumPictureBytes - 1024 - body.size(), '\0');
    const QString bodyPath = write("download.jpg", body);

    Block firstUploads;
    for (const auto& [label, path] : uploads) {
        for (int run = 0; run < freshProcesses; ++run) {
            const auto figures = runFresh("--first-upload", path);
            if (!figures) {
                std::printf("  a fresh process did not upload the %s\n", label);
                continue;
            }
            if (eachRun)
                std::printf("    fresh %s upload %d: cpu %.2f ms, wall %.2f ms\n", label, run,
                            figures->first, figures->second);
            firstUploads.cpuMs = std::max(firstUploads.cpuMs, figures->first);
            firstUploads.wallMs = std::max(firstUploads.wallMs, figures->second);
        }
    }
    DownloadTime firstDownloads;
    for (int run = 0; run < freshProcesses; ++run) {
        const auto quiet = runFresh("--first-download", bodyPath);
        const auto clocked = runFresh("--first-download-clocked", bodyPath);
        if (!quiet || !clocked) {
            std::printf("  a fresh process did not download the picture\n");
            continue;
        }
        if (eachRun)
            std::printf("    fresh download %d: total %.2f ms, longest %.2f ms\n", run,
                        quiet->first, clocked->second);
        firstDownloads.totalMs = std::max(firstDownloads.totalMs, quiet->first);
        firstDownloads.longestMs = std::max(firstDownloads.longestMs, clocked->second);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nGUI thread from pick to request and to the three views drawing the upload,\n"
                "worst of 5 runs (one 60 Hz frame = %.1f ms).\n"
                "cpu: GUI-thread time in the longest stretch without an event-loop turn;\n"
                "wall: that stretch on the clock, with the machine's other work in it.\n",
                frameMs);
    double worstFrames = firstUploads.cpuMs / frameMs;
    for (const auto& [label, path] : uploads) {
        Block worst;
        for (int run = 0; run < 5; ++run) {
            const Block block = longestBlock(path);
            // Each run's figures, to tell a lasting stall from the machine's noise.
            if (eachRun)
                std::printf("    run %d: cpu %.2f ms, wall %.2f ms\n", run, block.cpuMs,
                            block.wallMs);
            worst.wallMs = std::max(worst.wallMs, block.wallMs);
            worst.cpuMs = std::max(worst.cpuMs, block.cpuMs);
        }
        std::printf("  %-14s cpu %.2f ms = %.2f frames, wall %.2f ms\n", label, worst.cpuMs,
                    worst.cpuMs / frameMs, worst.wallMs);
        worstFrames = std::max(worstFrames, worst.cpuMs / frameMs);
    }
    std::printf("  first upload of a fresh process, worst of %d (either picture):\n"
                "                 cpu %.2f ms = %.2f frames, wall %.2f ms\n",
                freshProcesses * 2, firstUploads.cpuMs, firstUploads.cpuMs / frameMs,
                firstUploads.wallMs);

    const auto upload = AvatarUpload::normalizedAvatarUpload(jpegBytes(), QStringLiteral("p.jpg"));
    ViewsTime views;
    for (int run = 0; run < 3; ++run) {
        const ViewsTime time = viewsDrawNewBytes(freshUpload(upload->data));
        views.longestMs = std::max(views.longestMs, time.longestMs);
        views.totalMs = std::max(views.totalMs, time.totalMs);
    }
    std::printf("\nThree views drawing a %.1f MiB upload they have not seen, worst of 3 runs:\n"
                "  longest GUI-thread stretch %.2f ms, GUI-thread time in all %.2f ms\n",
                upload->data.size() / 1048576.0, views.longestMs, views.totalMs);

    // The downloads of this process come after everything above, the first of them included.
    DownloadTime worst;
    constexpr int downloadRuns = 7;
    {
        PictureHost host(body);
        for (int run = 0; run < downloadRuns; ++run) {
            const DownloadTime quiet = downloadOnce(host, 2 * run, false);
            const DownloadTime clocked = downloadOnce(host, 2 * run + 1, true);
            if (eachRun)
                std::printf("    run %d: total %.2f ms, longest %.2f ms\n", run, quiet.totalMs,
                            clocked.longestMs);
            worst.totalMs = std::max(worst.totalMs, quiet.totalMs);
            worst.longestMs = std::max(worst.longestMs, clocked.longestMs);
        }
    }
    std::printf("\nOne avatar download of %.1f MiB until shown:\n"
                "  worst of %d runs in one process: GUI-thread time in all %.2f ms, "
                "longest stretch %.2f ms\n"
                "  first of a fresh process, worst of %d: GUI-thread time in all %.2f ms, "
                "longest stretch %.2f ms\n",
                body.size() / 1048576.0, downloadRuns, worst.totalMs, worst.longestMs,
                freshProcesses, firstDownloads.totalMs, firstDownloads.longestMs);

    printGoal("avatar_upload_gui_stall_frames", worstFrames, 1);
    printGoal("avatar_views_new_bytes_gui_stall_frames", views.longestMs / frameMs, 1);
    printGoal("avatar_download_gui_cpu_frames",
              std::max(worst.totalMs, firstDownloads.totalMs) / frameMs, 1);
    return 0;
}
