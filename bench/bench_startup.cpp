// Start-up: from the start of the process to its first window painted, the console against the
// smallest Qt Widgets window (startup-minimal-window), all started as programs in the same run,
// one after the other, so that all meet the same load of the machine.
//
// Two yardsticks: the empty window, and the same window showing one label. The empty window draws
// no text, so it never starts the font machinery (reading the font configuration, opening a font
// file, rendering glyphs) that the console's first frame, like any window with text, cannot do
// without; the window with a label does, and is the fair comparison. Both figures are printed.
//
// Each program reports its own moment of first paint (PELMAR_STARTUP_PROBE) on the monotonic clock
// that the benchmark read just before starting it, and the CPU time it had used by then. The
// console starts as on a first launch: preferences in a folder of their own and signed out. It
// gets no D-Bus session bus, so neither program can reach a keyring (the console would otherwise
// delete the token of a real session kept in the keychain, which no saved session of its
// private preferences points to); the minimal window gets the same environment.
//
// All three start on the offscreen platform (or the one QT_QPA_PLATFORM names), then again on an X
// server of the benchmark's own (Xvfb, when installed): a desktop's platform connects to a display
// server and draws through it, which the offscreen one never does.
//
// Prints per platform the median wall time and CPU time of each, the console's median against the
// empty window's as a plain figure, and the goals: the console's median against the window with a
// label, in wall time (startup_text_ratio, limit 1.3) and in CPU time (startup_text_cpu_ratio, the
// same limit; it moves less with the machine's load). The goals under Xvfb are named
// startup_xvfb_*.
//
// Options: --runs N (default 15 of each). Other arguments go to Google Benchmark.

#include "BenchGoal.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <time.h>
#include <vector>

namespace {

struct Start {
    double wallMs = 0;
    double cpuMs = 0;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The platform the programs start on: the environment's (offscreen when unset), or X11 on
// `display`.
struct Platform {
    QString display; // empty: not X11
};

QProcessEnvironment startEnvironment(const QString& home, const Platform& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELMAR_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // A bus address that leads nowhere: no keyring, no desktop services.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    if (!platform.display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), platform.display);
        environment.remove(QStringLiteral("XAUTHORITY"));
    } else if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return environment;
}

std::optional<Start> startOnce(const QString& program, const QStringList& arguments,
                               const Platform& platform) {
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    QProcess process;
    process.setProcessEnvironment(startEnvironment(home.path(), platform));
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long started = monotonicNs();
    process.start();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3 || words[0] != "startup-painted") {
        std::fprintf(stderr, "%s did not report its first paint: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return std::nullopt;
    }
    return Start{double(words[1].toLongLong() - started) / 1e6,
                 double(words[2].toLongLong()) / 1e6};
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Runs {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// The runs of the three programs on one platform.
struct PlatformRuns {
    Platform platform;
    Runs console;
    Runs minimal;
    Runs label;
    bool failed = false;
};

int runCount = 15;

// One start of each program per iteration, the order rotating, so all meet the same load.
void startToFirstPaint(benchmark::State& state, PlatformRuns* on) {
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const int which = (i + round) % 3;
            const bool console = which == 0;
            const std::optional<Start> start =
                console
                    ? startOnce(QString::fromUtf8(PELMAR_CONSOLE_PROGRAM), {}, on->platform)
                    : startOnce(QString::fromUtf8(PELMAR_MINIMAL_WINDOW_PROGRAM),
                                which == 2 ? QStringList{QStringLiteral("--label")} : QStringList{},
                                on->platform);
            if (!start) {
                on->failed = true;
                state.SkipWithError("a program did not report its first paint");
                return;
            }
            Runs& runs = console ? on->console : which == 1 ? on->minimal : on->label;
            runs.wall.push_back(start->wallMs);
            runs.cpu.push_back(start->cpuMs);
            if (console)
                state.SetIterationTime(start->wallMs / 1000.0);
        }
        ++round;
    }
}

// An X server of the benchmark's own, on a display number it picks itself among the free ones.
class XServer {
public:
    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"),
                                // A server resetting after each program turns the next one away.
                                QStringLiteral("-noreset")});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        QByteArray output;
        while (!output.contains('\n') && m_process.waitForReadyRead(10000))
            output += m_process.readAllStandardOutput();
        bool ok = false;
        const int number = output.trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_display = QStringLiteral(":") + QString::number(number);
        return true;
    }
    QString display() const { return m_display; }
    ~XServer() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
    QString m_display;
};

// The medians and goals of one platform; the goals' names start with `prefix`.
void printFigures(const char* platformName, const char* prefix, const PlatformRuns& on) {
    const double consoleWall = median(on.console.wall);
    const double minimalWall = median(on.minimal.wall);
    const double consoleCpu = median(on.console.cpu);
    const double minimalCpu = median(on.minimal.cpu);
    const double labelWall = median(on.label.wall);
    const double labelCpu = median(on.label.cpu);
    std::printf("%s: start to first paint, median of %zu: console %.1f ms (CPU %.1f ms), minimal "
                "window %.1f ms (CPU %.1f ms), minimal window with a label %.1f ms (CPU %.1f ms)\n",
                platformName, on.console.wall.size(), consoleWall, consoleCpu, minimalWall,
                minimalCpu, labelWall, labelCpu);
    // The empty window draws no text, so it is no fair floor: a figure, not a goal.
    std::printf("  against the empty window: wall %.3f, CPU %.3f\n", consoleWall / minimalWall,
                consoleCpu / minimalCpu);
    const auto goal = [prefix](const char* what) { return QByteArray(prefix) + what; };
    printGoal(goal("text_ratio").constData(), consoleWall / labelWall, 1.3);
    printGoal(goal("text_cpu_ratio").constData(), consoleCpu / labelCpu, 1.3);
}

bool complete(const PlatformRuns& on) {
    return !on.failed && !on.console.wall.empty() && !on.minimal.wall.empty() &&
           !on.label.wall.empty();
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--runs") == 0) {
            runCount = std::max(1, atoi(argv[i + 1]));
            for (int j = i; j + 2 < argc + 1; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PlatformRuns offscreen;
    PlatformRuns xvfb;
    XServer server;
    const bool hasServer = server.start();
    if (hasServer)
        xvfb.platform.display = server.display();
    else
        std::fprintf(stderr, "bench_startup: no Xvfb to start; the X11 figures are left out.\n");
    benchmark::RegisterBenchmark("BM_StartToFirstPaint/offscreen", startToFirstPaint, &offscreen)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runCount);
    if (hasServer) {
        benchmark::RegisterBenchmark("BM_StartToFirstPaint/xvfb", startToFirstPaint, &xvfb)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runCount);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!complete(offscreen) || (hasServer && !complete(xvfb)))
        return 1;
    printFigures("offscreen", "startup_", offscreen);
    if (hasServer)
        printFigures("Xvfb", "startup_xvfb_", xvfb);
    return 0;
}
