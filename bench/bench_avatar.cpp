// Preparing an avatar picture for upload: decoding, turning upright, laying on white and
// writing a JPEG of quality 86.
//
// Times the preparation of a 4000 × 3000 PNG and of a 12-megapixel JPEG, with the peak memory
// it takes beyond what was resident before (peak_MiB), then runs the account screen's upload
// from the picked file to the upload call on an offscreen window and prints the longest time
// the GUI thread was blocked, as a ratio to one frame at 60 Hz (target: at most 1).

#include "AccountDetailView.h"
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

// The longest stretch without an event-loop turn, from the pick to the upload call.
double longestBlockMs(const QString& path) {
    bool called = false;
    AccountDetailView::Callbacks callbacks;
    callbacks.onUploadAvatar = [&called](QByteArray, QString) -> QCoro::Task<bool> {
        called = true;
        co_return true;
    };
    AccountDetailView view(AccountDetailTab::account, {}, std::move(callbacks), nullptr);
    view.resize(1000, 800);
    view.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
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
        const qint64 before = clock.nsecsElapsed();
        view.uploadFile(path);
        longest = std::max(longest, clock.nsecsElapsed() - before);
    });
    loop.exec();
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    return longest / 1e6;
}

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
    std::printf("\nGUI thread blocked from pick to upload call (one 60 Hz frame = %.1f ms):\n",
                frameMs);
    for (const auto& [label, path] : {std::pair{"4000x3000 PNG", write("photo.png", pngBytes())},
                                      std::pair{"12 MP JPEG", write("photo.jpg", jpegBytes())}}) {
        double worst = 0;
        for (int run = 0; run < 5; ++run)
            worst = std::max(worst, longestBlockMs(path));
        std::printf("  %-14s longest %.2f ms = %.2f frames (target <= 1)\n", label, worst,
                    worst / frameMs);
    }
    return 0;
}
