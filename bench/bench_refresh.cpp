// The store's full refresh of a large account, end to end: the sample service at scale in its own
// process (100,000 keys and devices, 10,000 packages and users), the real client and store, and
// a 1 ms timer on the GUI thread that records the longest gap between its ticks while the
// refresh runs.
//
// Prints, per refresh: its time against the sum of plain QJsonDocument::fromJson parses of the
// same answers, the longest gap of the GUI thread as a share of a 60 Hz frame (target: at most
// 1.0), and the memory the process grew by at its peak during the first refresh against the
// answers' total size.
//
// The screens' list models are attached as the screens attach them, each taking the store's list
// when it changes: the packages, keys, devices and users lists.
//
// Options: --scale N (default 100000). Other arguments go to Google Benchmark.

#include "APIClient.h"
#include "AppState.h"
#include "DeviceListModel.h"
#include "KeyListModel.h"
#include "PackageListModel.h"
#include "SessionPersistence.h"
#include "TokenStore.h"
#include "UserListModel.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr double frameMs = 1000.0 / 60.0;

class MemoryTokenStore final : public TokenStore {
public:
    std::optional<QString> token;
    std::optional<QString> readNow() override { return token; }
    QCoro::Task<std::optional<QString>> read() override { co_return token; }
    QCoro::Task<bool> write(QString value) override {
        token = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        co_return true;
    }
};

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
double statusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Starts counting the peak resident memory afresh from the current size.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The sample service in a process of its own, so that building its answers costs the GUI thread
// of this one nothing.
struct Service {
    QProcess process;
    QString origin;
    QString adminPassword;

    bool start(int scale) {
        const QString program = QCoreApplication::applicationDirPath() +
                                QStringLiteral("/../tools/pelmar-sample-service");
        process.setProgram(program);
        process.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--scale"), QString::number(scale)});
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        static const QRegularExpression originLine(QStringLiteral("on (http://\\S+)"));
        static const QRegularExpression adminLine(
            QStringLiteral("^\\s*admin\\s+password\\s+(\\S+)"));
        QByteArray output;
        while (process.waitForReadyRead(120000)) {
            output += process.readAllStandardOutput();
            for (const QByteArray& raw : output.split('\n')) {
                const QString line = QString::fromUtf8(raw);
                if (const auto match = originLine.match(line); match.hasMatch() && origin.isEmpty())
                    origin = match.captured(1);
                if (const auto match = adminLine.match(line); match.hasMatch())
                    adminPassword = match.captured(1);
            }
            if (!origin.isEmpty() && !adminPassword.isEmpty())
                return true;
        }
        return false;
    }
    ~Service() {
        process.kill();
        process.waitForFinished(5000);
    }
};

// The token of a signed-in administrator, or the empty text.
QCoro::Task<QString> signIn(APIClient client, QString password) {
    const LoginResult result = co_await client.login(QStringLiteral("admin"), password);
    co_return result.isSignedIn() ? result.loginResponse().token : QString();
}

QByteArray get(QNetworkAccessManager& network, const QString& url, const QString& token) {
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

struct Figures {
    double refreshMs = 0;
    double longestGapMs = 0;
};

struct Bench {
    Service service;
    QString token;
    std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
    std::unique_ptr<AppState> state;
    std::unique_ptr<PackageListModel> packageModel;
    std::unique_ptr<KeyListModel> keyModel;
    std::unique_ptr<DeviceListModel> deviceModel;
    std::unique_ptr<UserListModel> userModel;
    double longestModelMs = 0; // the longest a model took to take a list
    double answerMegabytes = 0;
    double parseMs = 0; // sum of the plain parses of one refresh's answers
    qint64 counts[4] = {};

    bool setUp(int scale) {
        if (!service.start(scale)) {
            std::fprintf(stderr, "bench_refresh: the sample service did not start.\n");
            return false;
        }
        const APIClient client(service.origin + QStringLiteral("/api/admin"),
                               service.origin + QStringLiteral("/api/app/index.php"));
        auto login = signIn(client, service.adminPassword);
        token = QCoro::waitFor(login);
        if (token.isEmpty()) {
            std::fprintf(stderr, "bench_refresh: the sample administrator did not sign in.\n");
            return false;
        }

        // The answers of one refresh, fetched once: the service keeps them, so the store's
        // refresh measures the client and the store, and their parse is the yardstick.
        QNetworkAccessManager network;
        const QString base = service.origin + QStringLiteral("/api/admin/");
        for (const char* path : {"dashboard", "packages", "keys", "devices", "me", "users"}) {
            const QByteArray body = get(network, base + QLatin1String(path), token);
            answerMegabytes += body.size() / 1e6;
            double best = 1e9;
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer timer;
                timer.start();
                const QJsonDocument document = QJsonDocument::fromJson(body);
                best = std::min(best, timer.nsecsElapsed() / 1e6);
                benchmark::DoNotOptimize(document);
            }
            parseMs += best;
        }

        QSettings().setValue(QString::fromLatin1(SessionPersistence::recordKey),
                             SessionPersistence::encodeRecord(SessionState{
                                 QStringLiteral("admin"), {}, {}, QStringLiteral("admin")}));
        QSettings().setValue(QString::fromLatin1(SessionPersistence::keychainFlagKey), true);
        tokens->token = token;
        state = std::make_unique<AppState>(client, tokens);
        packageModel = std::make_unique<PackageListModel>();
        keyModel = std::make_unique<KeyListModel>();
        deviceModel = std::make_unique<DeviceListModel>();
        userModel = std::make_unique<UserListModel>();
        const auto timed = [this](auto take) {
            QElapsedTimer timer;
            timer.start();
            take();
            longestModelMs = std::max(longestModelMs, timer.nsecsElapsed() / 1e6);
        };
        QObject::connect(
            state.get(), &AppState::packagesChanged, packageModel.get(),
            [this, timed] { timed([this] { packageModel->setPackages(state->packages()); }); });
        QObject::connect(state.get(), &AppState::keysChanged, keyModel.get(),
                         [this, timed] { timed([this] { keyModel->setKeys(state->keys()); }); });
        QObject::connect(state.get(), &AppState::devicesChanged, deviceModel.get(), [this, timed] {
            timed([this] { deviceModel->setDevices(state->devices()); });
        });
        QObject::connect(state.get(), &AppState::adminUsersChanged, userModel.get(), [this, timed] {
            timed([this] { userModel->setUsers(state->adminUsers()); });
        });
        return true;
    }

    Figures refresh() {
        QElapsedTimer sinceTick;
        double longestGap = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer clock;
        sinceTick.start();
        ticker.start();
        clock.start();
        auto task = state->loadAll();
        const bool loaded = QCoro::waitFor(task);
        const double refreshMs = clock.nsecsElapsed() / 1e6;
        // The gap still open when the refresh ended counts too.
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
        ticker.stop();
        if (!loaded)
            std::fprintf(stderr, "bench_refresh: the refresh failed: %s\n",
                         qPrintable(state->errorMessage().value_or(QString())));
        counts[0] = state->keys().size();
        counts[1] = state->devices().size();
        counts[2] = state->packages().size();
        counts[3] = state->adminUsers().size();
        return {refreshMs, longestGap};
    }
};

Bench* bench = nullptr;
double firstPeakMegabytes = 0;

void fullRefresh(benchmark::State& run) {
    double gaps = 0, refreshes = 0, longest = 0;
    for (auto _ : run) {
        const bool first = firstPeakMegabytes == 0;
        const double before = statusMegabytes("VmRSS");
        if (first)
            resetPeakMemory();
        const Figures figures = bench->refresh();
        if (first)
            firstPeakMegabytes = statusMegabytes("VmHWM") - before;
        run.SetIterationTime(figures.refreshMs / 1e3);
        refreshes += figures.refreshMs;
        gaps += figures.longestGapMs;
        longest = std::max(longest, figures.longestGapMs);
    }
    run.counters["refresh_ms"] = benchmark::Counter(refreshes, benchmark::Counter::kAvgIterations);
    run.counters["vs_parse"] =
        benchmark::Counter(refreshes / bench->parseMs, benchmark::Counter::kAvgIterations);
    run.counters["longest_gap_ms"] = longest;
    run.counters["gap_frames"] = longest / frameMs;
}

// Collects the figures of every repetition for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            refreshMs.push_back(run.counters.at("refresh_ms").value);
            longestGapMs = std::max(longestGapMs, run.counters.at("longest_gap_ms").value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<double> refreshMs;
    double longestGapMs = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int scale = 100'000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--scale") == 0) {
            scale = std::max(1, atoi(argv[i + 1]));
            for (int j = i; j + 2 < argc + 1; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    QApplication app(argc, argv);
    // Preferences of its own, thrown away at the end.
    QTemporaryDir settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("PelmarBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_refresh"));
    benchmark::Initialize(&argc, argv);

    Bench setUp;
    bench = &setUp;
    if (!setUp.setUp(scale))
        return 1;
    std::printf("Answers of one refresh: %.1f MB; plain QJsonDocument parses of them: %.1f ms\n",
                setUp.answerMegabytes, setUp.parseMs);

    benchmark::RegisterBenchmark("refresh", fullRefresh)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (reporter.refreshMs.empty())
        return 0;
    std::vector<double> sorted = reporter.refreshMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("\nFull refresh of %lld keys, %lld devices, %lld packages and %lld users:\n",
                static_cast<long long>(setUp.counts[0]), static_cast<long long>(setUp.counts[1]),
                static_cast<long long>(setUp.counts[2]), static_cast<long long>(setUp.counts[3]));
    std::printf("refresh (median)    %7.1f ms / %.1f ms of plain parses = %.2fx\n", median,
                setUp.parseMs, median / setUp.parseMs);
    std::printf("longest GUI gap     %7.1f ms = %.2f frames at 60 Hz (target <= 1.0)\n",
                reporter.longestGapMs, reporter.longestGapMs / frameMs);
    std::printf("peak memory growth  %7.1f MB over %.1f MB of answers = %.2fx (first refresh)\n",
                firstPeakMegabytes, setUp.answerMegabytes,
                firstPeakMegabytes / setUp.answerMegabytes);
    std::printf("longest model update %6.1f ms (the packages, keys, devices and users list models "
                "show %d, %d, %d and %d rows)\n",
                setUp.longestModelMs, setUp.packageModel->rowCount(), setUp.keyModel->rowCount(),
                setUp.deviceModel->rowCount(), setUp.userModel->rowCount());
    setUp.packageModel.reset();
    setUp.keyModel.reset();
    setUp.deviceModel.reset();
    setUp.userModel.reset();
    setUp.state.reset();
    return 0;
}
