// Decoding the service's lists into records, against parsing the same bytes alone and against
// the practical floor.
//
// Builds the JSON of every list (keys, devices, packages, users) at 10,000, 100,000, 300,000 and
// 1,000,000 rows, the keys and devices naming one package per ten rows as the sample service
// does at every scale, and times a simdjson on-demand walk over the same bytes that builds what
// the records keep without records (the floor: what reading the bytes costs at least) and the
// full decode (parse plus records, as the client reads a body, on the client's decoding thread),
// interleaved in every iteration; at the sizes the document goals are kept for (keys and devices
// at 100,000, packages and users at 10,000) QJsonDocument::fromJson too. Goals, each printed as a
// goal line: every list at every size decodes in at most twice the walk, and per record takes at
// most 1.3 times as long at 1,000,000 rows as at 10,000 (the two sizes decoded in turns); the lists
// at their document sizes decode in at most half the time of the QJsonDocument parse. Then the heap
// held by the 100,000 decoded devices against their JSON text (target: at most 2x). Times are the
// thread's CPU time, which other work on a loaded machine does not inflate. One list is held at a
// time: the 1,000,000-row lists take up to about 300 MB of JSON each.

#include "APIClient.h"
#include "AdminPackage.h"
#include "AdminUser.h"
#include "BenchGoal.h"
#include "DeviceRecord.h"
#include "DirectDecode.h"
#include "Iso8601.h"
#include "JsonDecode.h"
#include "LicenseKey.h"
#include "MemoryRelease.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>
#include <QtConcurrent>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

// The row counts every list is measured at.
constexpr int rowCounts[] = {10'000, 100'000, 300'000, 1'000'000};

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

// A list's JSON, one compact record at a time, as QJsonDocument writes it (members in name
// order, as the service's own QJsonObjects write them) without a document of the whole list.
template <typename Record> QByteArray compactList(int count, Record record) {
    QByteArray json;
    json.reserve(qsizetype(count) * 256);
    json.append('[');
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json.append(',');
        json.append(QJsonDocument(record(i)).toJson(QJsonDocument::Compact));
    }
    json.append(']');
    json.squeeze();
    return json;
}

// The service names one package per ten keys or devices at every scale; the keys' and devices'
// package names are drawn from as many.
int packagesFor(int rows) {
    return rows / 10;
}

QByteArray keysJson(int count) {
    QRandomGenerator random(1);
    const int packages = packagesFor(count);
    return compactList(count, [&](int i) {
        const int package = random.bounded(packages);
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
        return key;
    });
}

QByteArray devicesJson(int count) {
    QRandomGenerator random(2);
    const int packages = packagesFor(count);
    static const char* models[] = {"iPhone 15 Pro", "iPad Air", "MacBook Pro của Lan", "Galaxy S24",
                                   "Kiosk quầy 3"};
    return compactList(count, [&](int i) {
        const int package = random.bounded(packages);
        return QJsonObject{{"id", qint64(i) + 1},
                           {"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                           // Names are the owners' own, so mostly distinct.
                           {"deviceName", QString::fromUtf8(models[random.bounded(5)]) + u' ' +
                                              QString::number(random.bounded(100000))},
                           {"packageName", packageName(package)},
                           {"keyCode", keyCode(random)},
                           {"isLocked", random.bounded(20) == 0},
                           {"activatedAt", dateText(random)}};
    });
}

// The service names package members in camel case; older builds send snake case.
QByteArray packagesJson(int count) {
    QRandomGenerator random(3);
    return compactList(count, [&](int i) {
        const QString token = QUuid::createUuid().toString(QUuid::Id128);
        if (i % 2 == 0) {
            return QJsonObject{{"id", i + 1},
                               {"name", packageName(i)},
                               {"projectToken", token},
                               {"contactLink", "https://t.me/pelmar_support"},
                               {"maintenanceEnabled", random.bounded(10) == 0},
                               {"guestModeEnabled", random.bounded(2) == 0},
                               {"totalKeys", random.bounded(500)},
                               {"deviceCount", random.bounded(900)}};
        }
        return QJsonObject{{"id", i + 1},
                           {"name", packageName(i)},
                           {"project_token", token},
                           {"contact_link", "https://t.me/pelmar_support"},
                           {"is_maintenance", random.bounded(10) == 0 ? 1 : 0},
                           {"guest_mode", random.bounded(2)},
                           {"key_count", random.bounded(500)},
                           {"device_count", random.bounded(900)}};
    });
}

QByteArray usersJson(int count) {
    QRandomGenerator random(4);
    return compactList(count, [&](int i) {
        const QString name = QStringLiteral("user%1").arg(i);
        return QJsonObject{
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
            {"last_login_at", i % 5 == 0 ? QJsonValue() : QJsonValue("2025-06-01 12:00:00")}};
    });
}

// One list at one size: "keys" at 100,000 rows is "keys_100k".
struct ListSize {
    std::string list;
    int rows = 0;

    std::string name() const {
        return list + '_' +
               (rows >= 1'000'000 ? std::to_string(rows / 1'000'000) + 'm'
                                  : std::to_string(rows / 1000) + 'k');
    }
};

QByteArray listJson(const ListSize& size) {
    if (size.list == "keys")
        return keysJson(size.rows);
    if (size.list == "devices")
        return devicesJson(size.rows);
    if (size.list == "packages")
        return packagesJson(size.rows);
    return usersJson(size.rows);
}

// The JSON of one list at one size, made when first asked for; the one made before is
// released, so that only one large list is held at a time.
const QByteArray& dataset(const ListSize& size) {
    static std::string held;
    static QByteArray bytes;
    if (held != size.name()) {
        bytes = QByteArray();
        bytes = listJson(size);
        held = size.name();
    }
    return bytes;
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
    Name,    // an inline text of up to 31 bytes of UTF-8 (ShortText)
    Read,    // read only: a date the decoder parses, a name of one of a few values, or a text
             // the records share through their list's table (SharedText)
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
          {"packageName", Kept::Read},
          {"type", Kept::Read},
          {"maxDevices", Kept::Number},
          {"activeDevices", Kept::Number},
          {"isLocked", Kept::Flag},
          {"expiresAt", Kept::Read}}},
        {"devices",
         {{"id", Kept::Number},
          {"uuid", Kept::Uuid},
          {"deviceName", Kept::Name},
          {"packageName", Kept::Read},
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
          {"created_at", Kept::Name},
          {"last_login_at", Kept::Name}}}};
    return members.at(list);
}

// The floor: a simdjson on-demand walk over every record that builds exactly what the records
// keep and no records: a QString for each member a record keeps as a QString, the fixed-form
// texts copied into their inline room, numbers and flags read. Dates are read as text and not
// parsed (the decoder's own parse is part of what it is measured on). A package name is read
// and nothing is built of it: a record keeps only an index into its list's table of distinct
// names, and finding that index (the table's lookup, and its one string per name) is the
// decoder's own work, measured against this floor.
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
                case Kept::Name: {
                    const std::string_view text = value.get_string();
                    ShortText name =
                        ShortText::fromUtf8(QByteArrayView(text.data(), qsizetype(text.size())));
                    benchmark::DoNotOptimize(name);
                    ++built;
                    break;
                }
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

// What one decode on the decoding thread gave back and cost that thread.
template <typename T> struct PoolDecode {
    std::optional<QList<T>> list;
    double seconds = 0;   // the thread's CPU time
    long minorFaults = 0; // pages the kernel had to hand the thread while it decoded
};

long threadMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Decodes the bytes where the console decodes a list answer, on the client's decoding thread,
// and gives the records back with that thread's CPU time for the decode.
template <typename T> PoolDecode<T> decodeOnPool(const QByteArray& bytes) {
    QFuture<PoolDecode<T>> decoding = QtConcurrent::run(APIClient::decodingPool(), [&bytes] {
        PoolDecode<T> result;
        const long faults = threadMinorFaults();
        const double start = threadSeconds();
        result.list = decodeJsonBytes<QList<T>>(bytes);
        benchmark::DoNotOptimize(result.list);
        result.seconds = threadSeconds() - start;
        result.minorFaults = threadMinorFaults() - faults;
        return result;
    });
    return decoding.takeResult();
}

// Each iteration walks the bytes, then decodes them fully (parse plus records), timing both, and
// where the document goals are kept parses them into a QJsonDocument first; interleaving them
// keeps a change in machine load from favouring any side. The parse and the walk run on this
// thread, the decode on the client's decoding thread, as in the console.
template <typename T>
void parseAndDecode(benchmark::State& state, const ListSize& size, bool withDocument) {
    const QByteArray& bytes = dataset(size);
    static std::set<std::string> checked;
    if (checked.insert(size.name()).second) {
        QString inexact;
        const bool direct = JsonDecode::decodeDirectly<QList<T>>(bytes, &inexact).has_value();
        std::printf("%-14s JSON: %.1f MB, read %s\n", size.name().c_str(), bytes.size() / 1e6,
                    direct ? "straight into records" : "through a QJsonDocument");
    }
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    OnDemandWalk walker(keptMembers(size.list));
    double parseSeconds = 0;
    double walkSeconds = 0;
    double decodeSeconds = 0;
    double minorFaults = 0;
    qsizetype records = 0;
    for (auto _ : state) {
        // What each side built is released after its clock stops: freeing is not decoding.
        if (withDocument) {
            const double start = threadSeconds();
            std::optional<QJsonDocument> document = QJsonDocument::fromJson(bytes);
            benchmark::DoNotOptimize(document);
            parseSeconds += threadSeconds() - start;
            document.reset();
        }
        const double walkStart = threadSeconds();
        benchmark::DoNotOptimize(walker.walk(padded));
        walkSeconds += threadSeconds() - walkStart;
        PoolDecode<T> decoded = decodeOnPool<T>(bytes);
        records = decoded.list->size();
        decoded.list.reset();
        decodeSeconds += decoded.seconds;
        minorFaults += double(decoded.minorFaults);
        state.SetIterationTime(decoded.seconds);
    }
    state.counters["parse_ms"] =
        benchmark::Counter(parseSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["walk_ms"] =
        benchmark::Counter(walkSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["decode_ms"] =
        benchmark::Counter(decodeSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(minorFaults, benchmark::Counter::kAvgIterations);
    state.counters["records"] = double(records);
    state.counters["vs_walk"] = decodeSeconds / walkSeconds;
}

// Sums the parse and decode times of every repetition of each list, and keeps each repetition's
// decode time per record.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    struct Totals {
        double parse = 0;
        double walk = 0;
        double decode = 0;
        double records = 0;
        double faults = 0;
        int runs = 0;
        std::vector<double> decodePerRecord;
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
            list.faults += run.counters.at("faults").value;
            list.decodePerRecord.push_back(run.counters.at("decode_ms").value / list.records);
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
    const QByteArray& bytes = dataset({"devices", 100'000});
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

// The size at which each list is also measured against the QJsonDocument parse, and under the
// goal names that carry no size.
int documentRows(const std::string& list) {
    return list == "keys" || list == "devices" ? 100'000 : 10'000;
}

template <typename T> void registerList(const std::string& list) {
    for (const int rows : rowCounts) {
        const ListSize size{list, rows};
        // A million rows take about a second per iteration: five runs of one, so that their
        // median stands apart from one slow run.
        auto* benchmark = benchmark::RegisterBenchmark(size.name().c_str(), parseAndDecode<T>, size,
                                                       rows == documentRows(list));
        benchmark->Unit(benchmark::kMillisecond)->UseManualTime();
        if (rows >= 1'000'000)
            benchmark->Iterations(1)->Repetitions(5);
        else
            benchmark->Repetitions(rows >= 300'000 ? 3 : 5);
    }
}

// The median repetition's decode time per record, in ms: at a million rows a repetition is one
// decode, and one slow one (the machine's other work, a first touch of fresh pages) moved the mean
// of three by a third; the smaller lists take their median too, so that both sides of a ratio are
// the same statistic.
double perRecord(const RecordingReporter::Totals& totals) {
    std::vector<double> runs = totals.decodePerRecord;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Per-record decode time at 1,000,000 rows against 10,000, the two sizes decoded in turns: seven
// rounds of one decode of the large list and five of the small one, each after a walk over its
// bytes as in the benchmark's iterations (so that the small list starts from the caches the
// benchmark leaves it), and the median decode of each size. Measured a minute apart the two sizes
// met different loads on the machine and the ratio swung by 40% while neither decode changed; a
// single large decode still varies by half from one round to the next on a loaded machine, so each
// side takes the median of its own.
template <typename T> double pairedPerRecordRatio(const std::string& list) {
    const QByteArray small = listJson({list, rowCounts[0]});
    const QByteArray& large = dataset({list, std::end(rowCounts)[-1]});
    const simdjson::padded_string smallPadded(small.constData(), size_t(small.size()));
    const simdjson::padded_string largePadded(large.constData(), size_t(large.size()));
    OnDemandWalk walker(keptMembers(list));
    std::vector<double> largePerRecord;
    std::vector<double> smallPerRecord;
    for (int round = 0; round < 7; ++round) {
        benchmark::DoNotOptimize(walker.walk(largePadded));
        PoolDecode<T> big = decodeOnPool<T>(large);
        largePerRecord.push_back(big.seconds / double(big.list->size()));
        big.list.reset();
        for (int i = 0; i < 5; ++i) {
            benchmark::DoNotOptimize(walker.walk(smallPadded));
            PoolDecode<T> little = decodeOnPool<T>(small);
            smallPerRecord.push_back(little.seconds / double(little.list->size()));
        }
    }
    const auto median = [](std::vector<double>& samples) {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    };
    std::printf("%-14s per record (us) at 1m, in turns with 10k:", list.c_str());
    for (const double seconds : largePerRecord)
        std::printf(" %.3f", seconds * 1e6);
    const double largeMedian = median(largePerRecord);
    const double smallMedian = median(smallPerRecord);
    std::printf("; median %.3f against %.3f at 10k (%.3f to %.3f)\n", largeMedian * 1e6,
                smallMedian * 1e6, smallPerRecord.front() * 1e6, smallPerRecord.back() * 1e6);
    return largeMedian / smallMedian;
}

double pairedPerRecordRatio(const std::string& list) {
    if (list == "keys")
        return pairedPerRecordRatio<LicenseKey>(list);
    if (list == "devices")
        return pairedPerRecordRatio<DeviceRecord>(list);
    if (list == "packages")
        return pairedPerRecordRatio<AdminPackage>(list);
    return pairedPerRecordRatio<AdminUser>(list);
}

} // namespace

int main(int argc, char** argv) {
    // The allocator as the console sets it up: the walk and the decode both run under it.
    MemoryRelease::configureAllocator();
    benchmark::Initialize(&argc, argv);
    const char* const lists[] = {"keys", "devices", "packages", "users"};
    // Each list at each size, one after the other: one list is held at a time.
    registerList<LicenseKey>("keys");
    registerList<DeviceRecord>("devices");
    registerList<AdminPackage>("packages");
    registerList<AdminUser>("users");

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto totalsOf = [&](const ListSize& size) -> const RecordingReporter::Totals* {
        const auto found = reporter.totals.find(size.name());
        return found == reporter.totals.end() ? nullptr : &found->second;
    };
    RecordingReporter::Totals all;
    std::printf("\nDecode (parse + records) against the on-demand walk and QJsonDocument::fromJson "
                "alone, thread CPU time per iteration, over all repetitions:\n");
    for (const std::string list : lists) {
        for (const int rows : rowCounts) {
            const ListSize size{list, rows};
            const RecordingReporter::Totals* totals = totalsOf(size);
            if (!totals)
                continue;
            std::printf("%-14s decode %8.1f ms, walk %8.1f ms (%.3f us per record): %.2fx walk",
                        size.name().c_str(), totals->decode / totals->runs,
                        totals->walk / totals->runs, perRecord(*totals) * 1e3,
                        totals->decode / totals->walk);
            if (totals->parse > 0)
                std::printf(", parse %7.1f ms: %.2fx parse", totals->parse / totals->runs,
                            totals->decode / totals->parse);
            std::printf("\n               per record (us) by repetition:");
            for (const double ms : totals->decodePerRecord)
                std::printf(" %.3f", ms * 1e3);
            std::printf("; %.3f page faults per record\n",
                        totals->faults / totals->runs / totals->records);
            printGoal(("decode_" + size.name() + "_vs_ondemand_walk").c_str(),
                      totals->decode / totals->walk, 2.0);
            if (rows != documentRows(list))
                continue;
            // The names the goals had when each list was measured at one size only.
            printGoal(("decode_" + list + "_vs_ondemand_walk").c_str(),
                      totals->decode / totals->walk, 2.0);
            if (totals->parse > 0) {
                all.parse += totals->parse;
                all.decode += totals->decode;
                printGoal(("decode_" + list + "_vs_qjsondocument").c_str(),
                          totals->decode / totals->parse, 0.5);
            }
        }
        const RecordingReporter::Totals* smallest = totalsOf({list, rowCounts[0]});
        const RecordingReporter::Totals* largest = totalsOf({list, std::end(rowCounts)[-1]});
        if (smallest && largest) {
            std::printf("%-14s per record at 1m against 10k, medians of the repetitions: %.3f\n",
                        list.c_str(), perRecord(*largest) / perRecord(*smallest));
            printGoal(("decode_" + list + "_1m_per_record_vs_10k").c_str(),
                      pairedPerRecordRatio(list), 1.3);
        }
    }
    if (all.parse > 0)
        printGoal("decode_all_vs_qjsondocument", all.decode / all.parse, 0.5);
    const RecordingReporter::Totals* devices100k = totalsOf({"devices", 100'000});
    const RecordingReporter::Totals* devices300k = totalsOf({"devices", 300'000});
    if (devices100k && devices300k)
        printGoal("decode_devices_300k_per_record_vs_100k",
                  perRecord(*devices300k) / perRecord(*devices100k), 1.3);
    reportDeviceMemory();
    return 0;
}
