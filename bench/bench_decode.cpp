// Decoding the service's lists into records, against parsing the same bytes alone.
//
// Builds the JSON of 100,000 keys, 100,000 devices, 10,000 packages and 10,000 users, times
// QJsonDocument::fromJson on each and the full decode (parse plus records, as the client reads a
// body), prints the ratio per list and overall (target: the decode takes at most half the time
// of the parse alone), then the heap held by the 100,000 decoded devices against their JSON text
// (target: at most 2x). The time column is the full decode; parse_ms and decode_ms are per
// iteration.

#include "AdminPackage.h"
#include "AdminUser.h"
#include "DeviceRecord.h"
#include "DirectDecode.h"
#include "Iso8601.h"
#include "JsonDecode.h"
#include "LicenseKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr int keyCount = 100'000;
constexpr int deviceCount = 100'000;
constexpr int packageCount = 10'000;
constexpr int userCount = 10'000;

QString keyCode(QRandomGenerator& random) {
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code = QStringLiteral("PM");
    for (int group = 0; group < 3; ++group) {
        code += u'-';
        for (int i = 0; i < 4; ++i)
            code += QLatin1Char(alphabet[random.bounded(32)]);
    }
    return code;
}

QString dateText(QRandomGenerator& random) {
    const qint64 base = 1'735'689'600; // 2025-01-01
    return Iso8601::format(
        QDateTime::fromSecsSinceEpoch(base + random.bounded(400 * 86400), Qt::UTC));
}

QString packageName(int index) {
    static const char* names[] = {"Vesk Pro", "Pelmar Cloud", "Máy chấm công", "Kiosk Lite",
                                  "Studio Mobile"};
    return QString::fromUtf8(names[index % 5]) + u' ' + QString::number(index);
}

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray keysJson() {
    QRandomGenerator random(1);
    QJsonArray array;
    for (int i = 0; i < keyCount; ++i) {
        const int package = random.bounded(packageCount);
        const bool isStatic = i % 3 != 0;
        QJsonObject key{{"id", qint64(i) + 1},
                        {"code", keyCode(random)},
                        {"packageID", package + 1},
                        {"packageName", packageName(package)},
                        {"type", isStatic ? "static" : "dynamic"},
                        {"maxDevices", 1 + random.bounded(5)},
                        {"activeDevices", random.bounded(3)},
                        {"isLocked", random.bounded(10) == 0}};
        key.insert("expiresAt", isStatic ? QJsonValue(dateText(random)) : QJsonValue());
        array.append(key);
    }
    return compact(array);
}

QByteArray devicesJson() {
    QRandomGenerator random(2);
    static const char* models[] = {"iPhone 15 Pro", "iPad Air", "MacBook Pro của Lan", "Galaxy S24",
                                   "Kiosk quầy 3"};
    QJsonArray array;
    for (int i = 0; i < deviceCount; ++i) {
        const int package = random.bounded(packageCount);
        array.append(
            QJsonObject{{"id", qint64(i) + 1},
                        {"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                        // Names are the owners' own, so mostly distinct.
                        {"deviceName", QString::fromUtf8(models[random.bounded(5)]) + u' ' +
                                           QString::number(random.bounded(100000))},
                        {"packageName", packageName(package)},
                        {"keyCode", keyCode(random)},
                        {"isLocked", random.bounded(20) == 0},
                        {"activatedAt", dateText(random)}});
    }
    return compact(array);
}

// The service names package members in camel case; older builds send snake case.
QByteArray packagesJson() {
    QRandomGenerator random(3);
    QJsonArray array;
    for (int i = 0; i < packageCount; ++i) {
        const QString token = QUuid::createUuid().toString(QUuid::Id128);
        if (i % 2 == 0) {
            array.append(QJsonObject{{"id", i + 1},
                                     {"name", packageName(i)},
                                     {"projectToken", token},
                                     {"contactLink", "https://t.me/pelmar_support"},
                                     {"maintenanceEnabled", random.bounded(10) == 0},
                                     {"guestModeEnabled", random.bounded(2) == 0},
                                     {"totalKeys", random.bounded(500)},
                                     {"deviceCount", random.bounded(900)}});
        } else {
            array.append(QJsonObject{{"id", i + 1},
                                     {"name", packageName(i)},
                                     {"project_token", token},
                                     {"contact_link", "https://t.me/pelmar_support"},
                                     {"is_maintenance", random.bounded(10) == 0 ? 1 : 0},
                                     {"guest_mode", random.bounded(2)},
                                     {"key_count", random.bounded(500)},
                                     {"device_count", random.bounded(900)}});
        }
    }
    return compact(array);
}

QByteArray usersJson() {
    QRandomGenerator random(4);
    QJsonArray array;
    for (int i = 0; i < userCount; ++i) {
        const QString name = QStringLiteral("user%1").arg(i);
        array.append(QJsonObject{
            {"id", i + 1},
            {"username", name},
            {"role", i % 50 == 0 ? "admin" : "user"},
            {"max_packages", i % 4 == 0 ? QJsonValue("10") : QJsonValue(random.bounded(20))},
            {"max_keys", random.bounded(1000)},
            {"used_packages", random.bounded(10)},
            {"used_keys", random.bounded(1000)},
            {"used_devices", random.bounded(3000)},
            {"email", name + QStringLiteral("@pelmar.vn")},
            {"full_name", QString::fromUtf8("Nguyễn Văn ") + QString::number(i)},
            {"avatar_url", i % 3 == 0 ? QJsonValue() : QJsonValue("/uploads/avatars/a.jpg")},
            {"created_at", "2025-01-31 08:00:00"},
            {"last_login_at", i % 5 == 0 ? QJsonValue() : QJsonValue("2025-06-01 12:00:00")}});
    }
    return compact(array);
}

const QByteArray& dataset(const std::string& name) {
    static const std::map<std::string, QByteArray> sets{{"keys", keysJson()},
                                                        {"devices", devicesJson()},
                                                        {"packages", packagesJson()},
                                                        {"users", usersJson()}};
    return sets.at(name);
}
using Clock = std::chrono::steady_clock;

// Each iteration parses the bytes alone, then decodes them fully (parse plus records), timing
// both; interleaving the two keeps a change in machine load from favouring either side.
template <typename T> void parseAndDecode(benchmark::State& state, const std::string& name) {
    const QByteArray& bytes = dataset(name);
    double parseSeconds = 0;
    double decodeSeconds = 0;
    for (auto _ : state) {
        // What each side built is released after its clock stops: freeing is not decoding.
        const auto start = Clock::now();
        std::optional<QJsonDocument> document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
        const auto parsed = Clock::now();
        document.reset();
        const auto decodeStart = Clock::now();
        std::optional<QList<T>> records = decodeJsonBytes<QList<T>>(bytes);
        benchmark::DoNotOptimize(records);
        const auto decoded = Clock::now();
        records.reset();
        const double decodeTime = std::chrono::duration<double>(decoded - decodeStart).count();
        parseSeconds += std::chrono::duration<double>(parsed - start).count();
        decodeSeconds += decodeTime;
        state.SetIterationTime(decodeTime);
    }
    state.counters["parse_ms"] =
        benchmark::Counter(parseSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["decode_ms"] =
        benchmark::Counter(decodeSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = decodeSeconds / parseSeconds;
}

// Sums the parse and decode times of every repetition of each list.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    struct Totals {
        double parse = 0;
        double decode = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Totals& list = totals[run.run_name.function_name];
            list.parse += run.counters.at("parse_ms").value;
            list.decode += run.counters.at("decode_ms").value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Totals> totals;
};

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap in use before and after decoding, with the JSON document already released: what the
// records themselves hold (their strings, dates and the list's storage, malloc overhead
// included).
void reportDeviceMemory() {
    const QByteArray& bytes = dataset("devices");
    malloc_trim(0);
    const size_t before = heapInUse();
    const QList<DeviceRecord> devices = decodeJsonBytes<QList<DeviceRecord>>(bytes);
    const size_t after = heapInUse();
    const double held = double(after - before);
    std::printf("Decoded %lld devices hold %.1f MB of heap (%.0f bytes each) for %.1f MB of "
                "JSON: %.2fx (target <= 2.0x)\n",
                static_cast<long long>(devices.size()), held / 1e6, held / devices.size(),
                bytes.size() / 1e6, held / bytes.size());
}

template <typename T> void registerList(const char* name) {
    const std::string list(name);
    QString inexact;
    const bool direct = JsonDecode::decodeDirectly<QList<T>>(dataset(list), &inexact).has_value();
    std::printf("%-8s JSON: %.1f MB, read %s\n", name, dataset(list).size() / 1e6,
                direct ? "straight into records" : "through a QJsonDocument");
    benchmark::RegisterBenchmark(list.c_str(), parseAndDecode<T>, list)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(5);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerList<LicenseKey>("keys");
    registerList<DeviceRecord>("devices");
    registerList<AdminPackage>("packages");
    registerList<AdminUser>("users");

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    RecordingReporter::Totals all;
    std::printf("\nDecode (parse + records) against QJsonDocument::fromJson alone, over all "
                "repetitions:\n");
    for (const char* name : {"keys", "devices", "packages", "users"}) {
        const auto found = reporter.totals.find(name);
        if (found == reporter.totals.end())
            continue;
        const RecordingReporter::Totals& list = found->second;
        all.parse += list.parse;
        all.decode += list.decode;
        std::printf("%-8s %6.1f ms / %6.1f ms = %.2fx (target <= 0.5x)\n", name, list.decode / 5,
                    list.parse / 5, list.decode / list.parse);
    }
    if (all.parse > 0)
        std::printf("all      %6.1f ms / %6.1f ms = %.2fx (target <= 0.5x)\n", all.decode / 5,
                    all.parse / 5, all.decode / all.parse);
    if (!JsonDecode::directDecodingAvailable())
        std::printf("(this processor lacks AVX2: every body was read through QJsonDocument)\n");
    reportDeviceMemory();
    return 0;
}
