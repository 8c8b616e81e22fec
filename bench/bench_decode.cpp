// Decoding the service's lists into records, against parsing the same bytes alone and against
// the practical floor.
//
// Builds the JSON of 100,000 keys, 100,000 devices, 10,000 packages and 10,000 users (and of
// 300,000 devices with the 30,000 package names the service has at that scale, to see the time
// per record stay flat), times QJsonDocument::fromJson on each, a simdjson on-demand walk over
// the same bytes that builds what the records keep without records (the floor: what reading the
// bytes costs at least), and the full decode (parse plus records, as the client reads a body, on
// the client's decoding thread), interleaved in every iteration. Goals, each printed as a goal
// line: every list decodes in at most half the time of the QJsonDocument parse and at most twice
// the walk, and 300,000 devices take at most 1.3 times as long per record as 100,000. Then the heap
// held by the 100,000 decoded devices against their JSON text (target: at most 2x). Times are
// the thread's CPU time, which other work on a loaded machine does not inflate.

#include "APIClient.h"
#include "AdminPackage.h"
#include "AdminUser.h"
#include "BenchGoal.h"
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
#include <QtConcurrent>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int keyCount = 100'000;
constexpr int deviceCount = 100'000;
constexpr int largeDeviceCount = 300'000;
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

// The service names `count / 10` packages at every scale; the devices' package names are drawn
// from as many.
QByteArray devicesJson(int count = deviceCount, int packages = packageCount) {
    QRandomGenerator random(2);
    static const char* models[] = {"iPhone 15 Pro", "iPad Air", "MacBook Pro của Lan", "Galaxy S24",
                                   "Kiosk quầy 3"};
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        const int package = random.bounded(packages);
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
    static const std::map<std::string, QByteArray> sets{
        {"keys", keysJson()},
        {"devices", devicesJson()},
        {"devices300k", devicesJson(largeDeviceCount, largeDeviceCount / 10)},
        {"packages", packagesJson()},
        {"users", usersJson()}};
    return sets.at(name);
}
// The calling thread's CPU time in seconds.
double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// What a record keeps of a member, and so what the floor builds of it.
enum class Kept {
    Text,    // a QString of its own
    Uuid,    // an inline text of up to 39 ASCII characters (UuidText)
    KeyCode, // an inline text of up to 23 ASCII characters (KeyCodeText)
    Read,    // read only: a date the decoder parses, or a name of one of a few values
    Number,
    Flag,
};

struct KeptMember {
    std::string_view name;
    Kept kept;
};

// Each list's members as its records keep them. A member not named here is read and dropped.
const std::vector<KeptMember>& keptMembers(const std::string& list) {
    static const std::map<std::string, std::vector<KeptMember>> members{
        {"keys",
         {{"id", Kept::Number},
          {"code", Kept::KeyCode},
          {"packageID", Kept::Number},
          {"packageName", Kept::Text},
          {"type", Kept::Read},
          {"maxDevices", Kept::Number},
          {"activeDevices", Kept::Number},
          {"isLocked", Kept::Flag},
          {"expiresAt", Kept::Read}}},
        {"devices",
         {{"id", Kept::Number},
          {"uuid", Kept::Uuid},
          {"deviceName", Kept::Text},
          {"packageName", Kept::Text},
          {"keyCode", Kept::KeyCode},
          {"isLocked", Kept::Flag},
          {"activatedAt", Kept::Read}}},
        {"packages",
         {{"id", Kept::Number},
          {"name", Kept::Text},
          {"projectToken", Kept::Text},
          {"project_token", Kept::Text},
          {"contactLink", Kept::Text},
          {"contact_link", Kept::Text},
          {"maintenanceEnabled", Kept::Flag},
          {"is_maintenance", Kept::Number},
          {"guestModeEnabled", Kept::Flag},
          {"guest_mode", Kept::Number},
          {"totalKeys", Kept::Number},
          {"key_count", Kept::Number},
          {"deviceCount", Kept::Number},
          {"device_count", Kept::Number}}},
        {"users",
         {{"id", Kept::Number},
          {"username", Kept::Text},
          {"role", Kept::Text},
          {"max_packages", Kept::Number},
          {"max_keys", Kept::Number},
          {"used_packages", Kept::Number},
          {"used_keys", Kept::Number},
          {"used_devices", Kept::Number},
          {"email", Kept::Text},
          {"full_name", Kept::Text},
          {"avatar_url", Kept::Text},
          {"created_at", Kept::Text},
          {"last_login_at", Kept::Text}}}};
    return members.at(list == "devices300k" ? std::string("devices") : list);
}

// The floor: a simdjson on-demand walk over every record that builds exactly what the records
// keep and no records: a QString for each member a record keeps as a QString, the fixed-form
// texts copied into their inline room, numbers and flags read. Dates are read as text and not
// parsed (the decoder's own parse is part of what it is measured on); every package name is a
// QString of its own, where the decoder shares one per name.
class OnDemandWalk {
public:
    explicit OnDemandWalk(const std::vector<KeptMember>& members)
        : m_members(members) {}

    size_t walk(const simdjson::padded_string& bytes) {
        size_t built = 0;
        simdjson::ondemand::document document = m_parser.iterate(bytes);
        for (simdjson::ondemand::object record : document.get_array()) {
            for (simdjson::ondemand::field field : record) {
                const Kept kept = keptAs(field.key());
                simdjson::ondemand::value value = field.value();
                const simdjson::ondemand::json_type type = value.type();
                if (type == simdjson::ondemand::json_type::null)
                    continue;
                switch (kept) {
                case Kept::Text: {
                    const std::string_view text = value.get_string();
                    QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
                    benchmark::DoNotOptimize(string);
                    ++built;
                    break;
                }
                case Kept::Uuid:
                    built += buildInline<UuidText>(value);
                    break;
                case Kept::KeyCode:
                    built += buildInline<KeyCodeText>(value);
                    break;
                case Kept::Read:
                    readAny(value, type);
                    break;
                case Kept::Number:
                    if (type == simdjson::ondemand::json_type::string)
                        benchmark::DoNotOptimize(value.get_string().value());
                    else
                        benchmark::DoNotOptimize(value.get_int64().value());
                    break;
                case Kept::Flag:
                    benchmark::DoNotOptimize(value.get_bool().value());
                    break;
                }
            }
        }
        return built;
    }

private:
    // Compares the key's raw bytes with the member names (none has a character JSON escapes),
    // starting after the member found last: records mostly list their members in one order.
    Kept keptAs(simdjson::ondemand::raw_json_string key) {
        const size_t count = m_members.size();
        for (size_t tried = 0; tried < count; ++tried) {
            const size_t at = (m_next + tried) % count;
            if (key.unsafe_is_equal(m_members[at].name)) {
                m_next = at + 1;
                return m_members[at].kept;
            }
        }
        return Kept::Read;
    }

    static void readAny(simdjson::ondemand::value& value, simdjson::ondemand::json_type type) {
        switch (type) {
        case simdjson::ondemand::json_type::string:
            benchmark::DoNotOptimize(value.get_string().value());
            break;
        case simdjson::ondemand::json_type::number:
            benchmark::DoNotOptimize(value.get_double().value());
            break;
        case simdjson::ondemand::json_type::boolean:
            benchmark::DoNotOptimize(value.get_bool().value());
            break;
        default: // skipped by the walk's next step
            break;
        }
    }

    template <typename Inline> static size_t buildInline(simdjson::ondemand::value& value) {
        const std::string_view text = value.get_string();
        Inline kept(QLatin1StringView(text.data(), qsizetype(text.size())));
        benchmark::DoNotOptimize(kept);
        return 1;
    }

    const std::vector<KeptMember>& m_members;
    size_t m_next = 0;
    simdjson::ondemand::parser m_parser;
};

// Decodes the bytes where the console decodes a list answer, on the client's decoding thread,
// and gives the records back with that thread's CPU time for the decode.
template <typename T>
std::pair<std::optional<QList<T>>, double> decodeOnPool(const QByteArray& bytes) {
    QFuture<std::pair<std::optional<QList<T>>, double>> decoding =
        QtConcurrent::run(APIClient::decodingPool(), [&bytes] {
            const double start = threadSeconds();
            std::optional<QList<T>> list = decodeJsonBytes<QList<T>>(bytes);
            benchmark::DoNotOptimize(list);
            return std::make_pair(std::move(list), threadSeconds() - start);
        });
    return decoding.takeResult();
}

// Each iteration parses the bytes alone, walks them, then decodes them fully (parse plus
// records), timing all three; interleaving them keeps a change in machine load from favouring
// any side. The parse and the walk run on this thread, the decode on the client's decoding
// thread, as in the console.
template <typename T> void parseAndDecode(benchmark::State& state, const std::string& name) {
    const QByteArray& bytes = dataset(name);
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    OnDemandWalk walker(keptMembers(name));
    double parseSeconds = 0;
    double walkSeconds = 0;
    double decodeSeconds = 0;
    qsizetype records = 0;
    for (auto _ : state) {
        // What each side built is released after its clock stops: freeing is not decoding.
        const double start = threadSeconds();
        std::optional<QJsonDocument> document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
        const double parsed = threadSeconds();
        document.reset();
        const double walkStart = threadSeconds();
        benchmark::DoNotOptimize(walker.walk(padded));
        const double walked = threadSeconds();
        auto [list, decodeTime] = decodeOnPool<T>(bytes);
        records = list->size();
        list.reset();
        parseSeconds += parsed - start;
        walkSeconds += walked - walkStart;
        decodeSeconds += decodeTime;
        state.SetIterationTime(decodeTime);
    }
    state.counters["parse_ms"] =
        benchmark::Counter(parseSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["walk_ms"] =
        benchmark::Counter(walkSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["decode_ms"] =
        benchmark::Counter(decodeSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["records"] = double(records);
    state.counters["ratio"] = decodeSeconds / parseSeconds;
}

// Sums the parse and decode times of every repetition of each list.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    struct Totals {
        double parse = 0;
        double walk = 0;
        double decode = 0;
        double records = 0;
        int runs = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Totals& list = totals[run.run_name.function_name];
            list.parse += run.counters.at("parse_ms").value;
            list.walk += run.counters.at("walk_ms").value;
            list.decode += run.counters.at("decode_ms").value;
            list.records = run.counters.at("records").value;
            ++list.runs;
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

template <typename T> void registerList(const char* name, int repetitions = 5) {
    const std::string list(name);
    QString inexact;
    const bool direct = JsonDecode::decodeDirectly<QList<T>>(dataset(list), &inexact).has_value();
    std::printf("%-12s JSON: %.1f MB, read %s\n", name, dataset(list).size() / 1e6,
                direct ? "straight into records" : "through a QJsonDocument");
    benchmark::RegisterBenchmark(list.c_str(), parseAndDecode<T>, list)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(repetitions);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerList<LicenseKey>("keys");
    registerList<DeviceRecord>("devices");
    registerList<AdminPackage>("packages");
    registerList<AdminUser>("users");
    registerList<DeviceRecord>("devices300k", 3);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    RecordingReporter::Totals all;
    std::printf("\nDecode (parse + records) against QJsonDocument::fromJson alone and against the "
                "on-demand walk, thread CPU time per iteration, over all repetitions:\n");
    for (const char* name : {"keys", "devices", "packages", "users", "devices300k"}) {
        const auto found = reporter.totals.find(name);
        if (found == reporter.totals.end())
            continue;
        const RecordingReporter::Totals& list = found->second;
        std::printf("%-12s decode %7.1f ms, parse %7.1f ms, walk %7.1f ms: %.2fx parse, %.2fx "
                    "walk\n",
                    name, list.decode / list.runs, list.parse / list.runs, list.walk / list.runs,
                    list.decode / list.parse, list.decode / list.walk);
        if (std::string(name) == "devices300k")
            continue;
        all.parse += list.parse;
        all.decode += list.decode;
        printGoal((std::string("decode_") + name + "_vs_qjsondocument").c_str(),
                  list.decode / list.parse, 0.5);
        printGoal((std::string("decode_") + name + "_vs_ondemand_walk").c_str(),
                  list.decode / list.walk, 2.0);
    }
    if (all.parse > 0)
        printGoal("decode_all_vs_qjsondocument", all.decode / all.parse, 0.5);
    const auto small = reporter.totals.find("devices");
    const auto large = reporter.totals.find("devices300k");
    if (small != reporter.totals.end() && large != reporter.totals.end()) {
        const double perRecordSmall =
            small->second.decode / small->second.runs / small->second.records;
        const double perRecordLarge =
            large->second.decode / large->second.runs / large->second.records;
        std::printf("devices per record: %.3f us at 100,000, %.3f us at 300,000\n",
                    perRecordSmall * 1e3, perRecordLarge * 1e3);
        printGoal("decode_devices_300k_per_record_vs_100k", perRecordLarge / perRecordSmall, 1.3);
    }
    reportDeviceMemory();
    return 0;
}
