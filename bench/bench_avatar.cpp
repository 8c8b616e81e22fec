// Preparing an avatar picture for upload: decoding, turning upright, laying on white and
// writing a JPEG of quality 86.
//
// Times the preparation of a 4000 × 3000 PNG and of a 12-megapixel JPEG, with the peak memory
// it takes beyond what was resident before (peak_MiB), and the avatar view's decoding of the
// uploaded bytes. Then runs the account screen's upload from the picked file to the request's
// multipart form on an offscreen window and prints the longest time the GUI thread was blocked,
// as a ratio to one frame at 60 Hz (target: at most 1).

#include "AccountAvatar.h"
#include "AccountDetailView.h"
#include "AvatarForm.h"
#include "AvatarUpload.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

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

// From the pick to the request's multipart form, on a window of the account screen.
Block longestBlock(const QString& path) {
    bool called = false;
    AccountDetailView::Callbacks callbacks;
    // Stands for the store's action: the client writes the multipart form and sends it at once.
    callbacks.onUploadAvatar = [&called](QByteArray data, QString fileName) -> QCoro::Task<bool> {
        const QByteArray form = AvatarForm::body(AvatarForm::makeBoundary(), data, fileName,
                                                 QStringLiteral("image/jpeg"));
        benchmark::DoNotOptimize(form.data());
        called = true;
        co_return true;
    };
    AccountDetailView view(AccountDetailTab::account, {}, std::move(callbacks), nullptr);
    view.resize(1000, 800);
    view.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    qint64 lastWall = 0;
    qint64 lastCpu = threadCpuNs();
    Block block;
    const auto turn = [&] {
        const qint64 wall = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        block.wallMs = std::max(block.wallMs, (wall - lastWall) / 1e6);
        block.cpuMs = std::max(block.cpuMs, (cpu - lastCpu) / 1e6);
        lastWall = wall;
        lastCpu = cpu;
    };
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, turn);
    QEventLoop loop;
    QTimer done;
    done.setInterval(1);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (called && !view.isUploadingAvatar())
            loop.quit();
    });
    clock.start();
    tick.start();
    done.start();
    QTimer::singleShot(0, &view, [&] {
        turn();
        view.uploadFile(path);
        turn();
    });
    loop.exec();
    turn();
    return block;
}

// After the upload the avatar views draw the uploaded bytes, which they decode on the GUI thread.
// Every iteration gets bytes of its own (a few bytes more past the end of the JPEG), as a new
// upload would, so that nothing decoded before is reused.
QByteArray freshUpload(const QByteArray& data) {
    static int uploads = 0;
    QByteArray bytes = data;
    bytes.append(QByteArray::number(++uploads));
    return bytes;
}

void BM_AvatarViewDecodesTheUpload(benchmark::State& state) {
    const auto upload = AvatarUpload::normalizedAvatarUpload(jpegBytes(), QStringLiteral("p.jpg"));
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray bytes = freshUpload(upload->data);
        state.ResumeTiming();
        AccountAvatar avatar(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, bytes,
                             112, true, true);
        benchmark::DoNotOptimize(avatar.shownPicture());
    }
    state.counters["upload_MiB"] = upload->data.size() / 1048576.0;
}
BENCHMARK(BM_AvatarViewDecodesTheUpload)->Unit(benchmark::kMillisecond)->Iterations(3);

// The header bar, the sidebar footer and the account screen all draw the one upload.
void BM_ThreeAvatarViewsDrawOneUpload(benchmark::State& state) {
    const auto upload = AvatarUpload::normalizedAvatarUpload(jpegBytes(), QStringLiteral("p.jpg"));
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray bytes = freshUpload(upload->data);
        state.ResumeTiming();
        for (const qreal side : {26.0, 34.0, 112.0}) {
            AccountAvatar avatar(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, bytes,
                                 side);
            benchmark::DoNotOptimize(avatar.shownPicture());
        }
    }
}
BENCHMARK(BM_ThreeAvatarViewsDrawOneUpload)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    };
    std::printf("\nGUI thread from pick to request, worst of 5 runs (one 60 Hz frame = %.1f ms).\n"
                "cpu: GUI-thread time in the longest stretch without an event-loop turn;\n"
                "wall: that stretch on the clock, with the machine's other work in it.\n",
                frameMs);
    for (const auto& [label, path] : {std::pair{"4000x3000 PNG", write("photo.png", pngBytes())},
                                      std::pair{"12 MP JPEG", write("photo.jpg", jpegBytes())}}) {
        Block worst;
        for (int run = 0; run < 5; ++run) {
            const Block block = longestBlock(path);
            worst.wallMs = std::max(worst.wallMs, block.wallMs);
            worst.cpuMs = std::max(worst.cpuMs, block.cpuMs);
        }
        std::printf("  %-14s cpu %.2f ms = %.2f frames (target <= 1), wall %.2f ms\n", label,
                    worst.cpuMs, worst.cpuMs / frameMs, worst.wallMs);
    }
    return 0;
}
