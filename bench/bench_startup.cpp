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
// Prints the median wall time and CPU time of each, and the goals: the console's median against
// the empty window's, in wall time (startup_ratio, limit 1.3) and in CPU time (startup_cpu_ratio,
// the same limit; it moves less with the machine's load), and the same against the window with a
// label (startup_text_ratio, startup_text_cpu_ratio).
//
// Options: --runs N (default 15 of each). Other arguments go to Google Benchmark.

#include "BenchGoal.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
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

QProcessEnvironment startEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELMAR_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // A bus address that leads nowhere: no keyring, no desktop services.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

std::optional<Start> startOnce(const QString& program, const QStringList& arguments) {
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    QProcess process;
    process.setProcessEnvironment(startEnvironment(home.path()));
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

Runs consoleRuns;
Runs minimalRuns;
Runs labelRuns;
int runCount = 15;
bool failed = false;

// One start of each program per iteration, the order rotating, so all meet the same load.
void BM_StartToFirstPaint(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const int which = (i + round) % 3;
            const bool console = which == 0;
            const std::optional<Start> start =
                console ? startOnce(QString::fromUtf8(PELMAR_CONSOLE_PROGRAM), {})
                        : startOnce(QString::fromUtf8(PELMAR_MINIMAL_WINDOW_PROGRAM),
                                    which == 2 ? QStringList{QStringLiteral("--label")}
                                               : QStringList{});
            if (!start) {
                failed = true;
                state.SkipWithError("a program did not report its first paint");
                return;
            }
            Runs& runs = console ? consoleRuns : which == 1 ? minimalRuns : labelRuns;
            runs.wall.push_back(start->wallMs);
            runs.cpu.push_back(start->cpuMs);
            if (console)
                state.SetIterationTime(start->wallMs / 1000.0);
        }
        ++round;
    }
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
    benchmark::RegisterBenchmark("BM_StartToFirstPaint", BM_StartToFirstPaint)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runCount);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (failed || consoleRuns.wall.empty() || minimalRuns.wall.empty() || labelRuns.wall.empty())
        return 1;

    const double consoleWall = median(consoleRuns.wall);
    const double minimalWall = median(minimalRuns.wall);
    const double consoleCpu = median(consoleRuns.cpu);
    const double minimalCpu = median(minimalRuns.cpu);
    const double labelWall = median(labelRuns.wall);
    const double labelCpu = median(labelRuns.cpu);
    std::printf("start to first paint, median of %zu: console %.1f ms (CPU %.1f ms), minimal "
                "window %.1f ms (CPU %.1f ms), minimal window with a label %.1f ms (CPU %.1f ms)\n",
                consoleRuns.wall.size(), consoleWall, consoleCpu, minimalWall, minimalCpu,
                labelWall, labelCpu);
    printGoal("startup_ratio", consoleWall / minimalWall, 1.3);
    printGoal("startup_cpu_ratio", consoleCpu / minimalCpu, 1.3);
    printGoal("startup_text_ratio", consoleWall / labelWall, 1.3);
    printGoal("startup_text_cpu_ratio", consoleCpu / labelCpu, 1.3);
    return 0;
}
