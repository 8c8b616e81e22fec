// The store's full refresh of a large account as a user meets it: the sample service at scale in
// its own process (100,000 keys and devices, 10,000 packages and users), the real client and
// store, and the whole console: four windows over the one store, shown on the offscreen platform,
// each on one list screen (packages, keys, devices, users) with its model, view and sidebar.
//
// The first refresh is the one after a sign-in; each later one is a reload after a few records
// changed on the service (keys and devices locked or unlocked every time, a package and a user
// every other time), as a real service changes between two reloads. A last reload follows a
// change that reorders and grows the keys list: a block of keys leaves its head and a larger one
// joins its end, so every key after the block shows on another row. Three more reloads follow a
// change of every list (a package and a user too).
//
// A 1 ms timer on the GUI thread measures each stall: the wall time between two of its ticks,
// and the GUI thread's own CPU time in that gap (its thread CPU clock), so that a machine loaded
// by other work neither hides nor invents a stall. A refresh is measured until its answers are
// decoded, its lists shown and every worker has finished.
//
// Prints per refresh: its wall time and the GUI thread's CPU time in it, the longest stall (wall
// and GUI CPU), the most GUI CPU spent in any one stall, and the resident memory once it has
// settled, and its peak during the refresh; and in which step of the refresh (before the first
// list is shown, or after the packages, keys, devices or users are) the peak and the stall with
// the most GUI CPU came (the peak is also sampled every millisecond, on a thread of its own, to
// tell when it came).
//
// Goals, memory as resident memory past the console's own before sign-in with its windows shown
// (the empty window), against the bytes of one refresh's answers (the JSON): GUI CPU in any stall
// at most one frame (two at 300,000 rows or more, three at 1,000,000), first refresh, later ones
// and the reordering one; resident memory after the reloads at most 1.15x that after the first
// load; settled after any refresh (memory_over_empty_window_vs_json) at most 2x the JSON. At
// 1,000,000 rows also: settled after the first load (first_memory_...) at most 1.2x the JSON, and
// at its peak during that load (first_peak_...), and during any refresh (peak_...), 2.5x.
//
// The console's own share of the wait: the wall time from the sign-in until every list is shown
// (the store done and no list model still indexing), and that of a reload after a change of
// every list (their median), at most 1.2x a plain client's. That floor is one
// QNetworkAccessManager sending the same requests, one at a time as the console does, beside the
// console's run and in the same state of the service, reading the answers and dropping them
// undecoded. Each side takes its median of three: the console signs in three times (the first
// sign-in, then twice more after a sign-out once the reloads are done), the plain client right
// before each, and it reloads right after each of the console's reloads of every list. The service
// keeps its list answers until a request that is not a GET: a sign-in clears them, and before each
// reload of the plain client a refused sign-in does, so that the service builds the same answers
// for both. The bytes of the plain client's answers are printed beside those fetched at set-up.
//
// With --one-window it is the console as a user starts it instead: one window on the section it
// opens with, signed in once; it prints the first refresh and its goal only.
//
// Options: --scale N (default 100000), --reloads N (default 5), --one-window. Other arguments go
// to Google Benchmark.

#include "APIClient.h"
#include "AppLanguage.h"
#include "AppState.h"
#include "BenchGoal.h"
#include "ContentView.h"
#include "PelmarApp.h"
#include "ResourceListModel.h"
#include "SessionPersistence.h"
#include "SidebarSection.h"
#include "TokenStore.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <limits>
#include <malloc.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A kilobyte figure of /proc/self/status ("VmRSS"), in MB.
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

double residentMegabytes() {
    return statusMegabytes("VmRSS");
}

// Resident memory from /proc/self/statm, cheaper to read than the status, in MB.
double sampledResidentMegabytes() {
    static const double pageMB = double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long size = 0;
    long resident = 0;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return double(resident) * pageMB;
}

// The peak resident memory ("VmHWM") counts again from the present size.
void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The allocator's view of the heap, in MB: what is in use (large mapped blocks included), and what
// it holds free without having given it back to the system.
struct HeapFigures {
    double inUseMB = 0;
    double heldFreeMB = 0;
};

HeapFigures heapFigures() {
    const struct mallinfo2 info = mallinfo2();
    constexpr double mb = 1024.0 * 1024.0;
    return {double(info.uordblks + info.hblkhd) / mb, double(info.fordblks) / mb};
}

// CPU time of the calling thread, in ms.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop for about `ms` milliseconds.
void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until every worker of the global pool is done and nothing more arrives
// (index swaps, lists freed on workers, deferred deletions), then once more for queued events.
void settle() {
    for (int quiet = 0; quiet < 3;) {
        runEventLoop(20);
        const bool idle = QThreadPool::globalInstance()->activeThreadCount() == 0 &&
                          APIClient::decodingPool()->activeThreadCount() == 0;
        quiet = idle ? quiet + 1 : 0;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The console gives freed memory back a moment after its workers are done.
    runEventLoop(1000);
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
        while (process.waitForReadyRead(300000)) {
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

// The steps of a refresh, each from the moment the store published a list: what came before the
// first list, and after it, the packages, keys, devices or users shown.
class RefreshSteps {
public:
    explicit RefreshSteps(const AppState* state) {
        const std::pair<void (AppState::*)(), const char*> lists[] = {
            {&AppState::packagesChanged, "after the packages came"},
            {&AppState::keysChanged, "after the keys came"},
            {&AppState::devicesChanged, "after the devices came"},
            {&AppState::adminUsersChanged, "after the users came"}};
        for (const auto& [signal, name] : lists) {
            QObject::connect(state, signal, [this, name = name] {
                if (m_clock.isValid())
                    m_marks.push_back({msSinceStart(), name});
            });
        }
    }
    void start() {
        m_marks.clear();
        m_clock.start();
    }
    double msSinceStart() const { return m_clock.nsecsElapsed() / 1e6; }
    // When each list was published, in ms since the start.
    const std::vector<std::pair<double, const char*>>& marks() const { return m_marks; }
    // The step under way `ms` after the start.
    const char* at(double ms) const {
        const char* step = "before any list came";
        for (const auto& [when, name] : m_marks) {
            if (when <= ms)
                step = name;
        }
        return step;
    }

private:
    QElapsedTimer m_clock;
    std::vector<std::pair<double, const char*>> m_marks;
};

// The highest resident memory while it runs, and when, read every millisecond on a thread of its
// own.
class ResidentSampler {
public:
    void start(const RefreshSteps& steps) {
        m_peakMB = 0;
        m_peakAtMs = 0;
        m_running = true;
        m_thread = std::thread([this, &steps] {
            while (m_running.load()) {
                const double resident = sampledResidentMegabytes();
                if (resident > m_peakMB) {
                    m_peakMB = resident;
                    m_peakAtMs = steps.msSinceStart();
                }
                usleep(1000);
            }
        });
    }
    void stop() {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    ~ResidentSampler() { stop(); }
    double peakMB() const { return m_peakMB; }
    double peakAtMs() const { return m_peakAtMs; }

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    // Written by the sampling thread only, read once it has been joined.
    double m_peakMB = 0;
    double m_peakAtMs = 0;
};

// The floor of a refresh's wall time: a plain client on one QNetworkAccessManager of this thread
// that sends the console's requests (the same paths, methods, headers and sign-in body), one at a
// time as the console does, and reads each answer whole and drops it undecoded. Only the token
// is read from the sign-in answer, as the next requests need it.
class PlainClient {
public:
    struct Pass {
        double ms = 0;
        qint64 bytes = 0; // of the refresh's answers (the sign-in's not counted)
        bool ok = false;
        std::vector<double> answeredAtMs; // when each list request's answer was whole
    };

    explicit PlainClient(QString origin)
        : m_adminBase(origin + QStringLiteral("/api/admin/")) {
        m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }

    // The sign-in and the refresh after it.
    Pass signInAndLoad(const QString& username, const QString& password) {
        Pass pass;
        QElapsedTimer clock;
        clock.start();
        QNetworkRequest request = prepared(QStringLiteral("login.php"));
        request.setRawHeader("Content-Type", "application/json");
        const QByteArray body =
            QJsonDocument(QJsonObject{
                              {QStringLiteral("username"), username},
                              {QStringLiteral("password"), password},
                              {QStringLiteral("language"), AppLanguage::current().rawValue()},
                          })
                .toJson(QJsonDocument::Compact);
        QByteArray answer;
        qint64 signInBytes = 0;
        if (!exchange(request, "POST", body, &answer, signInBytes))
            return pass;
        const QString token = QJsonDocument::fromJson(answer)[QLatin1String("token")].toString();
        if (token.isEmpty())
            return pass;
        pass.ok = loadWith(token, pass, clock);
        pass.ms = clock.nsecsElapsed() / 1e6;
        return pass;
    }

    // The service keeps its list answers until any request but a GET: one that changes nothing
    // (a refused sign-in) makes it build them anew, the same bytes as before. So a reload of the
    // plain client right after the console's costs the service what the console's did.
    bool makeServiceRebuildLists() {
        QNetworkRequest request = prepared(QStringLiteral("login.php"));
        request.setRawHeader("Content-Type", "application/json");
        QNetworkReply* reply = m_network.post(request, R"({"username":"admin","password":""})");
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    }

    // A reload: the refresh's requests alone.
    Pass load(const QString& token) {
        Pass pass;
        QElapsedTimer clock;
        clock.start();
        pass.ok = loadWith(token, pass, clock);
        pass.ms = clock.nsecsElapsed() / 1e6;
        return pass;
    }

private:
    QNetworkRequest prepared(const QString& path) const {
        QNetworkRequest request{QUrl(m_adminBase + path)};
        request.setTransferTimeout(APIClient::defaultTransferTimeoutMs);
        request.setRawHeader("Accept", "application/json");
        return request;
    }

    // The administrator's refresh, in the store's order.
    bool loadWith(const QString& token, Pass& pass, const QElapsedTimer& clock) {
        for (const char* path : {"dashboard", "packages", "keys", "devices", "me", "users"}) {
            QNetworkRequest request = prepared(QLatin1String(path));
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
            if (!exchange(request, "GET", {}, nullptr, pass.bytes))
                return false;
            pass.answeredAtMs.push_back(clock.nsecsElapsed() / 1e6);
        }
        return true;
    }

    // Sends one request and waits for its whole answer; its bytes are counted as they come and
    // kept only in `kept`. True for a status in 200...299.
    bool exchange(const QNetworkRequest& request, const QByteArray& method, const QByteArray& body,
                  QByteArray* kept, qint64& bytes) {
        QNetworkReply* reply = method == "GET" ? m_network.get(request)
                                               : m_network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        const auto drain = [reply, kept, &bytes] {
            const qint64 available = reply->bytesAvailable();
            if (kept)
                kept->append(reply->read(available));
            else
                reply->skip(available);
            bytes += available;
        };
        QObject::connect(reply, &QIODevice::readyRead, &loop, drain);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        drain();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    }

    QString m_adminBase;
    QNetworkAccessManager m_network;
};

// The GUI thread's stalls while it runs: a 1 ms tick that notes the wall time and the thread's
// CPU time since the tick before.
class StallMeter {
public:
    StallMeter() {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    void start(const RefreshSteps& steps) {
        m_steps = &steps;
        m_longestWallMs = m_cpuInLongestMs = m_mostCpuMs = m_mostCpuAtMs = 0;
        m_sinceTick.start();
        m_cpuAtTick = threadCpuMs();
        m_ticker.start();
    }
    void stop() {
        tick(); // the gap still open counts too
        m_ticker.stop();
    }
    double longestWallMs() const { return m_longestWallMs; }
    double cpuInLongestMs() const { return m_cpuInLongestMs; }
    double mostCpuMs() const { return m_mostCpuMs; }
    // When the stall with the most GUI CPU began, in ms since the start.
    double mostCpuAtMs() const { return m_mostCpuAtMs; }

private:
    void tick() {
        const double wall = m_sinceTick.nsecsElapsed() / 1e6;
        const double cpuNow = threadCpuMs();
        const double cpu = cpuNow - m_cpuAtTick;
        if (wall > m_longestWallMs) {
            m_longestWallMs = wall;
            m_cpuInLongestMs = cpu;
        }
        if (cpu > m_mostCpuMs) {
            m_mostCpuMs = cpu;
            m_mostCpuAtMs = m_steps ? m_steps->msSinceStart() - wall : 0;
        }
        m_sinceTick.restart();
        m_cpuAtTick = threadCpuMs();
    }

    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_cpuAtTick = 0;
    double m_longestWallMs = 0;
    double m_cpuInLongestMs = 0;
    double m_mostCpuMs = 0;
    double m_mostCpuAtMs = 0;
    const RefreshSteps* m_steps = nullptr;
};

struct Figures {
    double refreshMs = 0;     // until the store's refresh returned
    double shownMs = 0;       // until then and every list screen shows its new list
    double guiCpuMs = 0;      // the GUI thread's CPU time until then
    double longestWallMs = 0; // the longest stall, wall time
    double cpuInLongestMs = 0;
    double mostCpuMs = 0; // the most GUI CPU in any one stall
    double residentMB = 0;
    double peakResidentMB = 0; // the most resident memory at any moment of the refresh
    const char* peakStep = "";
    const char* mostCpuStep = ""; // the step of the stall with the most GUI CPU
    std::vector<std::pair<double, const char*>> published; // when each list was published
    HeapFigures heap;
    bool loaded = false;
};

struct Bench {
    Service service;
    QString token;
    std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
    std::unique_ptr<PelmarApp> app;
    AppState* state = nullptr;
    std::unique_ptr<APIClient> client;
    std::unique_ptr<PlainClient> plain;
    StallMeter meter;
    std::unique_ptr<RefreshSteps> steps;
    ResidentSampler sampler;
    double answerMegabytes = 0;
    qint64 answerBytes = 0;
    double parseMs = 0; // sum of the plain parses of one refresh's answers
    double emptyWindowMB = 0;
    double beforeSignInMB = 0; // the same after the yardstick's fetches and parses
    int changeRound = 0;
    bool oneWindow = false;

    bool setUp(int scale) {
        if (!service.start(scale)) {
            std::fprintf(stderr, "bench_refresh: the sample service did not start.\n");
            return false;
        }
        client = std::make_unique<APIClient>(service.origin + QStringLiteral("/api/admin"),
                                             service.origin + QStringLiteral("/api/app/index.php"));
        plain = std::make_unique<PlainClient>(service.origin);

        // The console signed out: the store without a session, four windows on the sign-in
        // screen, each already set to the list screen it shows once signed in.
        QSettings().setValue(QString::fromLatin1(SessionPersistence::recordKey),
                             SessionPersistence::encodeRecord(SessionState{
                                 QStringLiteral("admin"), {}, {}, QStringLiteral("admin")}));
        QSettings().setValue(QString::fromLatin1(SessionPersistence::keychainFlagKey), true);
        app = std::make_unique<PelmarApp>(std::make_unique<AppState>(*client, tokens));
        state = app->appState();
        steps = std::make_unique<RefreshSteps>(state);
        if (oneWindow) {
            app->openWindow()->show();
        } else {
            for (SidebarSection section : {SidebarSection::packages, SidebarSection::keys,
                                           SidebarSection::devices, SidebarSection::users}) {
                ContentView* window = app->openWindow();
                window->setSelectedSection(section);
                window->show();
            }
        }
        settle();
        emptyWindowMB = residentMegabytes();

        // The answers of one refresh, fetched once with a token of their own, for their size
        // and the yardstick of their plain parses; what that leaves behind is given back.
        {
            auto login = signIn(*client, service.adminPassword);
            token = QCoro::waitFor(login);
            if (token.isEmpty()) {
                std::fprintf(stderr, "bench_refresh: the sample administrator did not sign in.\n");
                return false;
            }
            QNetworkAccessManager network;
            const QString base = service.origin + QStringLiteral("/api/admin/");
            for (const char* path : {"dashboard", "packages", "keys", "devices", "me", "users"}) {
                const QByteArray body = get(network, base + QLatin1String(path), token);
                answerMegabytes += body.size() / (1024.0 * 1024.0);
                answerBytes += body.size();
                // On a thread of its own: a document of a million records takes gigabytes in
                // small blocks, which freed on this thread would leave the GUI thread's heap with
                // free room the console's large blocks are then cut from, rather than mapped and
                // given back to the system when freed.
                double best = 1e9;
                std::thread([&body, &best] {
                    for (int i = 0; i < 3; ++i) {
                        QElapsedTimer timer;
                        timer.start();
                        const QJsonDocument document = QJsonDocument::fromJson(body);
                        best = std::min(best, timer.nsecsElapsed() / 1e6);
                        benchmark::DoNotOptimize(document);
                    }
                }).join();
                parseMs += best;
            }
        }
        malloc_trim(0);
        // What the fetches and parses above leave behind counts against the console: shown, not
        // subtracted.
        beforeSignInMB = residentMegabytes();
        return true;
    }

    // A few records changed on the service, as between two reloads of a real one; with
    // `everyList`, a package and a user too, so that every list's answer differs.
    void changeSomeRecords(bool everyList = false) {
        ++changeRound;
        const SessionState session{QStringLiteral("admin"), {}, token, QStringLiteral("admin")};
        std::vector<QCoro::Task<void>> changes;
        const QList<LicenseKey>& keys = state->keys();
        const QList<DeviceRecord>& devices = state->devices();
        for (qsizetype i = 0; i < 3; ++i) {
            if (!keys.isEmpty()) {
                const LicenseKey& key = keys[(i * 7919 + changeRound) % keys.size()];
                auto change = client->setKeyLock(session, key.id, !key.isLocked);
                QCoro::waitFor(change);
            }
            if (!devices.isEmpty()) {
                const DeviceRecord& device = devices[(i * 104729 + changeRound) % devices.size()];
                auto change =
                    client->setDeviceLock(session, device.uuid.toString(), !device.isLocked);
                QCoro::waitFor(change);
            }
        }
        if (everyList || changeRound % 2 == 0) {
            const QList<AdminPackage>& packages = state->packages();
            if (!packages.isEmpty()) {
                const AdminPackage& package = packages[changeRound % packages.size()];
                auto change = client->updatePackage(
                    session, package.id,
                    PackageUpdate{.maintenanceEnabled = !package.maintenanceEnabled});
                QCoro::waitFor(change);
            }
            const QList<AdminUser>& users = state->adminUsers();
            if (!users.isEmpty()) {
                qsizetype at = (changeRound * 31) % users.size();
                while (everyList && at + 1 < users.size() &&
                       users[at].role == QLatin1String("admin"))
                    ++at;
                const AdminUser& user = users[at];
                if (user.role != QLatin1String("admin")) {
                    auto change = client->updateUser(
                        session, user.id,
                        UpdateUserPayload{std::nullopt, user.max_packages + 1, std::nullopt});
                    QCoro::waitFor(change);
                }
            }
        }
        settle();
    }

    // The keys list reordered and grown. The service lists records in id order, so the first
    // `moved` keys are deleted and twice as many created in the first package (the
    // administrator's own, without quota), which come last: the keys after the block move up by
    // `moved` rows and the list grows by `moved`. A device of a deleted key goes with it.
    void reorderAndGrowKeys(qsizetype moved) {
        const SessionState session{QStringLiteral("admin"), {}, token, QStringLiteral("admin")};
        QList<qint64> head;
        for (const LicenseKey& key : state->keys().first(std::min(moved, state->keys().size())))
            head.append(key.id);
        for (const qint64 id : head) {
            auto change = client->deleteKey(session, id);
            QCoro::waitFor(change);
        }
        if (!state->packages().isEmpty()) {
            const KeyFormData form{state->packages().first().id, LicenseKey::KeyType::Dynamic, 1,
                                   QDateTime(), 30};
            for (qsizetype i = 0; i < 2 * head.size(); ++i) {
                auto change = client->createKey(session, form);
                QCoro::waitFor(change);
            }
        }
        settle();
    }

    // Every list screen of the windows shows the lists the store holds: no model is still
    // indexing a list on a worker.
    static bool listsShown() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (const ResourceListModel* model : window->findChildren<ResourceListModel*>()) {
                if (model->isIndexing())
                    return false;
            }
        }
        return true;
    }

    static void waitUntilListsShown() {
        if (listsShown())
            return;
        QEventLoop loop;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
            if (listsShown())
                loop.quit();
        });
        poll.start();
        loop.exec();
    }

    // The sign-in and its refresh when `first`, else a reload.
    Figures refresh(bool first) {
        Figures figures;
        QElapsedTimer clock;
        resetPeakResident();
        steps->start();
        sampler.start(*steps);
        meter.start(*steps);
        const double cpuAtStart = threadCpuMs();
        clock.start();
        if (first) {
            state->setUsername(QStringLiteral("admin"));
            state->setPassword(service.adminPassword);
            auto task = state->authenticate();
            QCoro::waitFor(task);
            figures.loaded = !state->session().bearerToken.isEmpty() && !state->errorMessage();
        } else {
            auto task = state->loadAll();
            figures.loaded = QCoro::waitFor(task);
        }
        figures.refreshMs = clock.nsecsElapsed() / 1e6;
        figures.guiCpuMs = threadCpuMs() - cpuAtStart;
        waitUntilListsShown();
        figures.shownMs = clock.nsecsElapsed() / 1e6;
        settle();
        meter.stop();
        figures.longestWallMs = meter.longestWallMs();
        figures.cpuInLongestMs = meter.cpuInLongestMs();
        figures.mostCpuMs = meter.mostCpuMs();
        figures.mostCpuStep = steps->at(meter.mostCpuAtMs());
        sampler.stop();
        figures.residentMB = residentMegabytes();
        figures.peakResidentMB = std::max(statusMegabytes("VmHWM"), sampler.peakMB());
        figures.peakStep = steps->at(sampler.peakAtMs());
        figures.published = steps->marks();
        figures.heap = heapFigures();
        if (!figures.loaded)
            std::fprintf(stderr, "bench_refresh: the refresh failed: %s\n",
                         qPrintable(state->errorMessage().value_or(QString())));
        return figures;
    }
};

Bench* bench = nullptr;
std::vector<Figures> firstLoads;
std::vector<Figures> reloads;
std::vector<Figures> reorderedReloads;
// Sign-ins after a sign-out, once the reloads are done.
std::vector<Figures> signInsAgain;
// Reloads after a change of every list, each followed by the plain client's reload of the same
// answers.
std::vector<Figures> everyListReloads;
// The plain client's passes of a sign-in and of a reload, each beside one of the console's, and
// both sides take their median: the service's own time swings by 10-20% from pass to pass, and a
// floor that kept its luckiest pass against the console's single sign-in charged that swing to
// the console.
struct PlainRuns {
    std::vector<PlainClient::Pass> passes;
    // The bytes of every pass, to show that they were the answers the console had.
    qint64 fewestBytes = std::numeric_limits<qint64>::max();
    qint64 mostBytes = 0;

    void add(const PlainClient::Pass& pass) {
        if (!pass.ok) {
            std::fprintf(stderr, "bench_refresh: a pass of the plain client failed.\n");
            return;
        }
        passes.push_back(pass);
        fewestBytes = std::min(fewestBytes, pass.bytes);
        mostBytes = std::max(mostBytes, pass.bytes);
    }
    bool ok() const { return !passes.empty(); }
    double medianMs() const {
        std::vector<double> times;
        for (const PlainClient::Pass& pass : passes)
            times.push_back(pass.ms);
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
};
PlainRuns signInFloor;
PlainRuns reloadFloor;
constexpr int plainRuns = 3;
// Keys moved from the head of the list to its end for the reordering reload: enough that the
// list's every row changes, few enough that the service makes the change in seconds (each
// request costs it a pass over its records).
qsizetype movedKeys = 200;

void report(benchmark::State& run, const Figures& figures) {
    run.SetIterationTime(figures.refreshMs / 1e3);
    run.counters["refresh_ms"] = figures.refreshMs;
    run.counters["shown_ms"] = figures.shownMs;
    run.counters["gui_cpu_ms"] = figures.guiCpuMs;
    run.counters["stall_wall_ms"] = figures.longestWallMs;
    run.counters["stall_cpu_ms"] = figures.cpuInLongestMs;
    run.counters["most_cpu_ms"] = figures.mostCpuMs;
    run.counters["rss_mb"] = figures.residentMB;
}

void firstLoad(benchmark::State& run) {
    const auto plainSignIn = [] {
        signInFloor.add(
            bench->plain->signInAndLoad(QStringLiteral("admin"), bench->service.adminPassword));
    };
    for (auto _ : run) {
        run.PauseTiming();
        plainSignIn();
        // What the plain client's reading left in the heap is not the console's.
        malloc_trim(0);
        run.ResumeTiming();
        const Figures figures = bench->refresh(true);
        firstLoads.push_back(figures);
        report(run, figures);
    }
}

// Signs out and in again, as the first sign-in, the plain client's sign-in before it: with the
// first, the console's sign-in figure is the median of three, as the floor's is.
void signInAgain(benchmark::State& run) {
    for (auto _ : run) {
        run.PauseTiming();
        bench->state->logout();
        settle();
        signInFloor.add(
            bench->plain->signInAndLoad(QStringLiteral("admin"), bench->service.adminPassword));
        malloc_trim(0);
        run.ResumeTiming();
        const Figures figures = bench->refresh(true);
        signInsAgain.push_back(figures);
        report(run, figures);
    }
}

void reload(benchmark::State& run) {
    for (auto _ : run) {
        run.PauseTiming();
        bench->changeSomeRecords();
        run.ResumeTiming();
        const Figures figures = bench->refresh(false);
        reloads.push_back(figures);
        report(run, figures);
    }
}

void reloadEveryList(benchmark::State& run) {
    for (auto _ : run) {
        run.PauseTiming();
        bench->changeSomeRecords(true);
        run.ResumeTiming();
        const Figures figures = bench->refresh(false);
        everyListReloads.push_back(figures);
        report(run, figures);
        if (bench->plain->makeServiceRebuildLists())
            reloadFloor.add(bench->plain->load(bench->token));
    }
}

void reorderedReload(benchmark::State& run) {
    for (auto _ : run) {
        run.PauseTiming();
        bench->reorderAndGrowKeys(movedKeys);
        run.ResumeTiming();
        const Figures figures = bench->refresh(false);
        reorderedReloads.push_back(figures);
        report(run, figures);
    }
}

void printRefresh(const char* name, int n, const Figures& f) {
    std::printf("%-8s %d  %8.1f ms (shown %8.1f ms), GUI CPU %6.1f ms  stall %6.1f ms wall, %6.1f "
                "ms GUI CPU; most "
                "GUI CPU in a stall %6.1f ms = %.2f frames; resident %7.1f MB (heap in use %.1f "
                "MB, held free %.1f MB), peak %7.1f MB\n"
                "           peak %s; the stall with the most GUI CPU %s\n",
                name, n, f.refreshMs, f.shownMs, f.guiCpuMs, f.longestWallMs, f.cpuInLongestMs,
                f.mostCpuMs, f.mostCpuMs / frameMs, f.residentMB, f.heap.inUseMB, f.heap.heldFreeMB,
                f.peakResidentMB, f.peakStep, f.mostCpuStep);
}

// The console as a user starts it: one window, one sign-in and its refresh.
int runOneWindow(Bench& setUp, int scale) {
    const Figures first = setUp.refresh(true);
    std::printf("\nOne window, sign-in and first refresh of %lld keys:\n",
                static_cast<long long>(setUp.state->keys().size()));
    printRefresh("first", 1, first);
    printGoal((QByteArray("refresh_") + QByteArray::number(scale / 1000) +
               "k_one_window_first_gui_cpu_stall_frames")
                  .constData(),
              first.mostCpuMs / frameMs, 1.0);
    setUp.app.reset();
    return first.loaded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int scale = 100'000;
    int reloadCount = 5;
    bool oneWindow = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--one-window") != 0)
            continue;
        oneWindow = true;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    for (int i = 1; i + 1 < argc;) {
        const bool isScale = qstrcmp(argv[i], "--scale") == 0;
        const bool isReloads = qstrcmp(argv[i], "--reloads") == 0;
        if (!isScale && !isReloads) {
            ++i;
            continue;
        }
        (isScale ? scale : reloadCount) = std::max(1, atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
    }
    QApplication qtApp(argc, argv);
    // Preferences of its own, thrown away at the end.
    QTemporaryDir settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("PelmarBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_refresh"));
    benchmark::Initialize(&argc, argv);

    Bench setUp;
    bench = &setUp;
    setUp.oneWindow = oneWindow;
    if (!setUp.setUp(scale))
        return 1;
    if (oneWindow)
        return runOneWindow(setUp, scale);
    std::printf("Answers of one refresh: %.1f MB; plain QJsonDocument parses of them: %.1f ms; "
                "console with its four windows before sign-in: %.1f MB resident (%.1f MB after "
                "those parses)\n",
                setUp.answerMegabytes, setUp.parseMs, setUp.emptyWindowMB, setUp.beforeSignInMB);

    benchmark::RegisterBenchmark("first_load", firstLoad)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("reload", reload)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(reloadCount)
        ->ReportAggregatesOnly(false);
    benchmark::RegisterBenchmark("reload_every_list", reloadEveryList)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(plainRuns)
        ->ReportAggregatesOnly(false);
    movedKeys = std::clamp<qsizetype>(scale / 100, 1, movedKeys);
    benchmark::RegisterBenchmark("reload_reordered_grown", reorderedReload)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("sign_in_again", signInAgain)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(plainRuns - 1)
        ->ReportAggregatesOnly(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (firstLoads.empty() || reloads.empty()) {
        setUp.app.reset();
        return 0;
    }
    std::printf("\nRefreshes of %lld keys, %lld devices, %lld packages and %lld users, four "
                "windows shown:\n",
                static_cast<long long>(setUp.state->keys().size()),
                static_cast<long long>(setUp.state->devices().size()),
                static_cast<long long>(setUp.state->packages().size()),
                static_cast<long long>(setUp.state->adminUsers().size()));
    printRefresh("first", 1, firstLoads.front());
    double laterCpu = 0, laterWall = 0, peakResident = firstLoads.front().residentMB;
    std::vector<double> times;
    for (size_t i = 0; i < reloads.size(); ++i) {
        printRefresh("reload", int(i + 1), reloads[i]);
        laterCpu = std::max(laterCpu, reloads[i].mostCpuMs);
        laterWall = std::max(laterWall, reloads[i].longestWallMs);
        peakResident = std::max(peakResident, reloads[i].residentMB);
        times.push_back(reloads[i].refreshMs);
    }
    for (size_t i = 0; i < everyListReloads.size(); ++i)
        printRefresh("every", int(i + 1), everyListReloads[i]);
    if (!reorderedReloads.empty())
        printRefresh("reorder", 1, reorderedReloads.front());
    std::sort(times.begin(), times.end());
    const double medianReload = times[times.size() / 2];
    std::printf("reload (median) %.1f ms against %.1f ms of plain parses = %.2fx\n", medianReload,
                setUp.parseMs, medianReload / setUp.parseMs);
    std::printf("longest stall, wall time: first %.1f ms = %.2f frames, later %.1f ms = %.2f "
                "frames (the machine's load included)\n",
                firstLoads.front().longestWallMs, firstLoads.front().longestWallMs / frameMs,
                laterWall, laterWall / frameMs);

    const double frameLimit = scale >= 1'000'000 ? 3.0 : scale >= 300'000 ? 2.0 : 1.0;
    // The scale is part of each goal's name, so that the runs at two scales stay apart.
    const auto goal = [scale](const char* what) {
        return QByteArray("refresh_") + QByteArray::number(scale / 1000) + "k_" + what;
    };
    printGoal(goal("first_gui_cpu_stall_frames").constData(),
              firstLoads.front().mostCpuMs / frameMs, frameLimit);
    printGoal(goal("later_gui_cpu_stall_frames").constData(), laterCpu / frameMs, frameLimit);
    if (!reorderedReloads.empty())
        printGoal(goal("reordered_grown_gui_cpu_stall_frames").constData(),
                  reorderedReloads.front().mostCpuMs / frameMs, frameLimit);
    printGoal(goal("memory_after_reloads_vs_first").constData(),
              reloads.back().residentMB / firstLoads.front().residentMB, 1.15);
    printGoal(goal("memory_over_empty_window_vs_json").constData(),
              (peakResident - setUp.emptyWindowMB) / setUp.answerMegabytes, 2.0);
    if (scale >= 1'000'000) {
        // On the largest accounts memory is the bound: what the first load leaves, and the most
        // it holds at any moment while it loads, past the empty window, against the JSON.
        printGoal(goal("first_memory_over_empty_window_vs_json").constData(),
                  (firstLoads.front().residentMB - setUp.emptyWindowMB) / setUp.answerMegabytes,
                  1.2);
        double peak = firstLoads.front().peakResidentMB;
        for (const std::vector<Figures>* loads : {&reloads, &reorderedReloads})
            for (const Figures& f : *loads)
                peak = std::max(peak, f.peakResidentMB);
        printGoal(goal("first_peak_memory_over_empty_window_vs_json").constData(),
                  (firstLoads.front().peakResidentMB - setUp.emptyWindowMB) / setUp.answerMegabytes,
                  2.5);
        printGoal(goal("peak_memory_over_empty_window_vs_json").constData(),
                  (peak - setUp.emptyWindowMB) / setUp.answerMegabytes, 2.5);
    }

    // The console's own share of the wait: the wall time from the sign-in until every list is
    // shown, and of a reload that changes every list, against the plain client's.
    if (signInFloor.ok() && reloadFloor.ok() && !everyListReloads.empty()) {
        std::vector<double> shown;
        for (const Figures& f : everyListReloads)
            shown.push_back(f.shownMs);
        std::sort(shown.begin(), shown.end());
        std::vector<Figures> signIns = signInsAgain;
        signIns.push_back(firstLoads.front());
        std::sort(signIns.begin(), signIns.end(),
                  [](const Figures& a, const Figures& b) { return a.shownMs < b.shownMs; });
        const Figures& middleSignIn = signIns[signIns.size() / 2];
        const double signInMs = middleSignIn.shownMs;
        const double reloadMs = shown[shown.size() / 2];
        std::printf(
            "\nThe wait against a plain client (one QNetworkAccessManager, the same requests "
            "one at a time, answers read and dropped; the median of its passes, %d each: a sign-in "
            "right before each of the console's and a reload right after each of the console's, "
            "in the same state of the service and with its lists built anew; the console's figure "
            "is its median too; the answers at set-up: %lld bytes):\n",
            plainRuns, static_cast<long long>(setUp.answerBytes));
        const auto share = [](const char* what, double consoleMs, const PlainRuns& floor) {
            const double floorMs = floor.medianMs();
            std::printf("%-8s console %8.1f ms, plain client %8.1f ms (passes", what, consoleMs,
                        floorMs);
            for (const PlainClient::Pass& pass : floor.passes)
                std::printf(" %.1f", pass.ms);
            std::printf(" ms; answers of %lld to %lld bytes): the service and transport %.0f%%, "
                        "the console's own %.1f ms\n",
                        static_cast<long long>(floor.fewestBytes),
                        static_cast<long long>(floor.mostBytes), 100.0 * floorMs / consoleMs,
                        consoleMs - floorMs);
        };
        std::printf("sign-ins console's passes (ms): %.1f first", firstLoads.front().shownMs);
        for (const Figures& f : signInsAgain)
            std::printf(", %.1f again", f.shownMs);
        std::printf("\n");
        std::printf("reloads  console's passes (ms):");
        for (const Figures& f : everyListReloads)
            std::printf(" %.1f", f.shownMs);
        std::printf("\n");
        share("sign-in", signInMs, signInFloor);
        share("reload", reloadMs, reloadFloor);
        // Where the console's share goes: when it published each list and finished, against when
        // the plain client had each answer whole (its median pass).
        const auto timeline = [](const char* what, const Figures& console, const PlainRuns& floor) {
            std::vector<PlainClient::Pass> passes = floor.passes;
            std::sort(passes.begin(), passes.end(),
                      [](const auto& a, const auto& b) { return a.ms < b.ms; });
            std::printf("%-8s plain answers whole at (ms):", what);
            for (const double at : passes[passes.size() / 2].answeredAtMs)
                std::printf(" %.0f", at);
            std::printf(" (dashboard packages keys devices me users)\n         console published "
                        "at (ms):");
            for (const auto& [at, name] : console.published)
                std::printf(" %.0f [%s]", at, name);
            std::printf("; store done %.0f, shown %.0f\n", console.refreshMs, console.shownMs);
        };
        timeline("sign-in", middleSignIn, signInFloor);
        const auto middleReload =
            std::find_if(everyListReloads.begin(), everyListReloads.end(),
                         [reloadMs](const Figures& f) { return f.shownMs == reloadMs; });
        timeline("reload", *middleReload, reloadFloor);
        printGoal(goal("signin_wall_vs_plain_client").constData(),
                  signInMs / signInFloor.medianMs(), 1.2);
        printGoal(goal("reload_wall_vs_plain_client").constData(),
                  reloadMs / reloadFloor.medianMs(), 1.2);
    }

    setUp.app.reset();
    return 0;
}
