// The keys list on 100,000 keys and 10,000 packages.
//
// Per keystroke, queries typed forward ("a", "ab", "abc", then a Vietnamese word letter by
// letter) under the "Active" status and one package filter, three ways over the same keys:
// the keys model (KeyListModel), a QSortFilterProxyModel with the same predicate over a model of
// all keys, and a bare scan of the same pre-folded text. Prints model/proxy (target <= 0.25) and
// model/scan (target <= 1.5). Then rebuilding the model and its fold index after a refresh
// against decoding the same list from JSON (target <= 0.25), and showing the key form's package
// picker with 10,000 packages. Last, the goals of the keys and devices lists with their views
// attached (ListScreenGoals.h), one printGoal line each.
//
// With --scale N, only those goals, on N keys and N devices (goal names "keys_<N/1000>k_…").

#include "AdminPackage.h"
#include "DeviceListBenchmarks.h"
#include "Iso8601.h"
#include "JsonDecode.h"
#include "KeyCreateForm.h"
#include "KeyFormData.h"
#include "KeyListModel.h"
#include "LicenseKey.h"
#include "ListClock.h"
#include "ListScreenGoals.h"
#include "MemoryRelease.h"
#include "PackagePicker.h"
#include "SearchFold.h"
#include "StatusFilter.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

int keyCount = 100'000; // --scale sets it before the data is first made
constexpr int packageCount = 10'000;

struct Data {
    QList<LicenseKey> keys;
    QList<AdminPackage> packages;
    QByteArray keysJson;
    qint64 packageID = 0;
};

QString packageName(int index) {
    static const char* names[] = {"Vesk Pro",   "Pelmar Cloud",  "Máy chấm công",
                                  "Kiosk Lite", "Studio Mobile", "Việt Nam Office"};
    return QString::fromUtf8(names[index % 6]) + u' ' + QString::number(index);
}

const Data& data() {
    static const Data d = [] {
        Data made;
        QRandomGenerator random(42);
        // Each package's name is shared by its keys, as after a decode.
        QList<SharedText> names;
        for (int i = 0; i < packageCount; ++i) {
            made.packages.append(AdminPackage{i + 1, packageName(i), QStringLiteral("t"), QString(),
                                              false, false, 10, 5});
            names.append(made.packages.last().name);
        }
        static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        QJsonArray array;
        const qint64 base = QDateTime::currentSecsSinceEpoch();
        for (int i = 0; i < keyCount; ++i) {
            LicenseKey key;
            key.id = i + 1;
            QString code = QStringLiteral("PM");
            for (int group = 0; group < 3; ++group) {
                code += u'-';
                for (int c = 0; c < 4; ++c)
                    code += QLatin1Char(alphabet[random.bounded(32)]);
            }
            key.code = code;
            // Keys cluster on the first packages, as real accounts do.
            const int package =
                random.bounded(100) < 80 ? random.bounded(50) : random.bounded(packageCount);
            key.packageID = package + 1;
            key.packageName = names.at(package);
            key.type = i % 2 ? LicenseKey::KeyType::Dynamic : LicenseKey::KeyType::Static;
            key.maxDevices = 3;
            key.activeDevices = random.bounded(4);
            key.isLocked = random.bounded(10) == 0;
            if (random.bounded(5) != 0)
                key.expiresAt = QDateTime::fromSecsSinceEpoch(
                    base + qint64(random.bounded(800)) * 86400 - 200 * 86400, Qt::UTC);
            made.keys.append(key);
            QJsonObject json{{"id", key.id},
                             {"code", key.code.toString()},
                             {"packageID", key.packageID},
                             {"packageName", key.packageName.text()},
                             {"type", key.type.rawValue()},
                             {"maxDevices", key.maxDevices},
                             {"activeDevices", key.activeDevices},
                             {"isLocked", key.isLocked}};
            if (key.expiresAt)
                json.insert("expiresAt", Iso8601::format(*key.expiresAt));
            array.append(json);
        }
        made.keysJson = QJsonDocument(array).toJson(QJsonDocument::Compact);
        // The records as a refresh leaves them: read from the answer, their names in one table.
        made.keys = decodeJsonBytes<QList<LicenseKey>>(made.keysJson);
        made.packageID = 0;
        return made;
    }();
    return d;
}

// The queries of one typing session, each a keystroke.
QStringList keystrokes() {
    QStringList all;
    for (const QString& word : {QStringLiteral("abc"), QString::fromUtf8("việt")})
        for (int i = 1; i <= word.size(); ++i)
            all.append(word.left(i));
    return all;
}

// The filters each pass uses besides the search.
StatusFilter status() {
    return StatusFilter::active;
}

// The status test of the proxy and the bare scan, with the filter's value read once per pass as
// the keys model does: "Active" keeps unlocked keys with no expiry or one after now.
bool activeAt(const LicenseKey& key, qint64 now) {
    return !key.isLocked && (!key.expiresAt || key.expiresAt->toMSecsSinceEpoch() > now);
}

// Every key, for the proxy to filter; folded once like the keys model.
class AllKeysModel : public QAbstractListModel {
public:
    explicit AllKeysModel(const QList<LicenseKey>& keys)
        : m_keys(keys) {
        for (const LicenseKey& key : keys) {
            m_codes.append(SearchFold::fold(key.code));
            m_packages.append(SearchFold::fold(key.packageName.text()));
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_keys.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::UserRole ? QVariant(index.row()) : QVariant();
    }
    QList<LicenseKey> m_keys;
    QList<QString> m_codes;
    QList<QString> m_packages;
};

class KeyProxy : public QSortFilterProxyModel {
public:
    QString query;
    qint64 packageID = 0;
    qint64 now = 0;
    const AllKeysModel* keys = nullptr;

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        const LicenseKey& key = keys->m_keys.at(row);
        if (packageID != 0 && key.packageID != packageID)
            return false;
        if (!query.isEmpty() && !SearchFold::contains(keys->m_codes.at(row), query) &&
            !SearchFold::contains(keys->m_packages.at(row), query))
            return false;
        return activeAt(key, now);
    }
};

// Runs `pass` for every keystroke of the typing session, under both package settings.
using Pass = std::function<int(const QString& search, qint64 packageID)>;

int session(const Pass& pass) {
    int shown = 0;
    for (qint64 package : {qint64(0), qint64(1)}) {
        for (const QString& query : keystrokes())
            shown += pass(query, package);
    }
    return shown;
}

double secondsOf(const std::function<void()>& work, int repetitions = 5) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// --- The three ways of filtering -------------------------------------------------------------

int modelSession(KeyListModel& model) {
    return session([&model](const QString& search, qint64 packageID) {
        model.setFilters(search, status(), packageID);
        return model.rowCount();
    });
}

int proxySession(KeyProxy& proxy) {
    return session([&proxy](const QString& search, qint64 packageID) {
        proxy.query = SearchFold::fold(search);
        proxy.packageID = packageID;
        proxy.now = ListClock::nowMSecs();
        proxy.invalidate();
        return proxy.rowCount();
    });
}

int scanSession(const AllKeysModel& folded) {
    QList<int> rows;
    return session([&](const QString& search, qint64 packageID) {
        const QString query = SearchFold::fold(search);
        const qint64 now = ListClock::nowMSecs();
        rows.clear();
        for (int i = 0; i < folded.m_keys.size(); ++i) {
            const LicenseKey& key = folded.m_keys.at(i);
            if (packageID != 0 && key.packageID != packageID)
                continue;
            if (!SearchFold::contains(folded.m_codes.at(i), query) &&
                !SearchFold::contains(folded.m_packages.at(i), query))
                continue;
            if (activeAt(key, now))
                rows.append(i);
        }
        return int(rows.size());
    });
}

void resetModel(KeyListModel& model) {
    model.setFilters(QString(), StatusFilter::all, 0);
}

// --- Google Benchmark cases ------------------------------------------------------------------

void BM_KeysModelTyping(benchmark::State& state) {
    KeyListModel model;
    model.setKeys(data().keys);
    DeviceBench::waitForIndex();
    for (auto _ : state) {
        state.PauseTiming();
        resetModel(model);
        state.ResumeTiming();
        benchmark::DoNotOptimize(modelSession(model));
    }
}
BENCHMARK(BM_KeysModelTyping)->Unit(benchmark::kMillisecond);

void BM_ProxyTyping(benchmark::State& state) {
    AllKeysModel source(data().keys);
    KeyProxy proxy;
    proxy.keys = &source;
    proxy.setSourceModel(&source);
    for (auto _ : state)
        benchmark::DoNotOptimize(proxySession(proxy));
}
BENCHMARK(BM_ProxyTyping)->Unit(benchmark::kMillisecond);

void BM_BareScanTyping(benchmark::State& state) {
    AllKeysModel source(data().keys);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanSession(source));
}
BENCHMARK(BM_BareScanTyping)->Unit(benchmark::kMillisecond);

void BM_KeysModelRebuild(benchmark::State& state) {
    KeyListModel model;
    for (auto _ : state) {
        model.setKeys(data().keys);
        DeviceBench::waitForIndex();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_KeysModelRebuild)->Unit(benchmark::kMillisecond);

void BM_KeysDecode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeJsonBytes<QList<LicenseKey>>(data().keysJson).size());
}
BENCHMARK(BM_KeysDecode)->Unit(benchmark::kMillisecond);

void showPicker() {
    KeyFormData form;
    KeyCreateForm fields(&form);
    fields.setPackages(data().packages);
    fields.resize(472, 500);
    fields.show();
    fields.packagePicker()->showPopup();
    QApplication::processEvents();
    fields.packagePicker()->hidePopup();
}

void BM_KeyFormPicker(benchmark::State& state) {
    for (auto _ : state)
        showPicker();
}
BENCHMARK(BM_KeyFormPicker)->Unit(benchmark::kMillisecond);

// --- The ratios ------------------------------------------------------------------------------

void printRatios() {
    KeyListModel model;
    model.setKeys(data().keys);
    DeviceBench::waitForIndex();
    AllKeysModel source(data().keys);
    KeyProxy proxy;
    proxy.keys = &source;
    proxy.setSourceModel(&source);

    // The same rows every way.
    resetModel(model);
    const int byModel = modelSession(model);
    const int byProxy = proxySession(proxy);
    const int byScan = scanSession(source);
    if (byModel != byProxy || byModel != byScan)
        std::printf("MISMATCH: model %d, proxy %d, scan %d rows\n", byModel, byProxy, byScan);

    const double modelTime = secondsOf([&] {
        resetModel(model);
        modelSession(model);
    });
    const double proxyTime = secondsOf([&] { proxySession(proxy); });
    const double scanTime = secondsOf([&] { scanSession(source); });
    const int passes = int(keystrokes().size()) * 2;
    std::printf("Typing on %d keys (%d keystrokes, status Active, with and without a package):\n",
                keyCount, passes);
    std::printf("  keys model %.2f ms/keystroke, proxy %.2f, bare scan %.2f\n",
                modelTime * 1e3 / passes, proxyTime * 1e3 / passes, scanTime * 1e3 / passes);
    std::printf("  model / proxy = %.3f (target <= 0.25)\n", modelTime / proxyTime);
    std::printf("  model / bare scan = %.3f (target <= 1.5)\n", modelTime / scanTime);

    KeyListModel rebuilt;
    const double rebuildTime = secondsOf([&] {
        rebuilt.setKeys(data().keys);
        DeviceBench::waitForIndex();
    });
    const double decodeTime = secondsOf(
        [&] { benchmark::DoNotOptimize(decodeJsonBytes<QList<LicenseKey>>(data().keysJson)); });
    std::printf("Refresh of %d keys: model and fold index %.1f ms, decoding %.1f ms\n", keyCount,
                rebuildTime * 1e3, decodeTime * 1e3);
    std::printf("  rebuild / decode = %.3f (target <= 0.25)\n", rebuildTime / decodeTime);

    const double pickerTime = secondsOf(showPicker);
    std::printf("Key form with its package picker shown, %d packages: %.1f ms\n\n", packageCount,
                pickerTime * 1e3);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    // The allocator as the console sets it up.
    MemoryRelease::configureAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int scale = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--scale") != 0)
            continue;
        scale = std::max(1, atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (scale > 0) {
        // Only the lists' goals, on `scale` keys and as many devices; the scale is part of each
        // goal's name, so that the runs at two scales stay apart.
        keyCount = DeviceBench::keyCount = DeviceBench::deviceCount = scale;
        const QByteArray suffix = '_' + QByteArray::number(scale / 1000) + 'k';
        ScreenGoals::keysGoals(data().keys, data().keysJson, "keys" + suffix);
        ScreenGoals::devicesGoals(DeviceBench::data().devices, DeviceBench::data().devicesJson,
                                  "devices" + suffix);
        return 0;
    }
    printRatios();
    DeviceBench::printRatios();
    ScreenGoals::keysGoals(data().keys, data().keysJson);
    ScreenGoals::devicesGoals(DeviceBench::data().devices, DeviceBench::data().devicesJson);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
