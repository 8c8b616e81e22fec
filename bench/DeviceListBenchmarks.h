/*
 * Builds one data set on first use and times the list models, the JSON decode and the dashboard
 * rules against it. The benchmarks and printRatios() read that set through data(), so their
 * figures describe the same records. The three typing contenders go through session(), which fixes
 * the queries and their order. The proxy and the scan also share passes(), so they differ only in
 * what surrounds the row test. printRatios() compares the row totals of the three before timing
 * them, because a ratio means little if they filter differently.
 */
#pragma once

// The devices list, the users list and the dashboard on 100,000 devices, 100,000 keys and
// 10,000 users, for bench_lists.
//
// Per keystroke, queries typed forward under the "Active" status, with and without a package
// filter, three ways over the same devices: the devices model (DeviceListModel), a
// QSortFilterProxyModel with the same predicate over a model of all devices in newest-first
// order, and a bare scan of the same pre-folded text. Prints model/proxy (target <= 0.25) and
// model/scan (target <= 1.5); the proxy and the scan test each device's text in one block of
// the same folded texts (kept as UTF-16 there; the model keeps UTF-8). Then the newest-first
// order after a refresh against decoding the same devices, the users search per keystroke, and
// the dashboard's recompute over 100,000 keys and devices as a share of a 60 Hz frame
// (target < 0.1).

#include "AdminUser.h"
#include "DashboardRules.h"
#include "DeviceListModel.h"
#include "DeviceListRules.h"
#include "DeviceRecord.h"
#include "Iso8601.h"
#include "JsonDecode.h"
#include "LicenseKey.h"
#include "ListClock.h"
#include "SearchFold.h"
#include "StatusFilter.h"
#include "UserListModel.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QThreadPool>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace DeviceBench {

// A model indexes a long list on a worker and swaps the index in from the event loop: waits for
// both, so what follows sees the new rows and the time taken counts the whole rebuild.
inline void waitForIndex() {
    // The order matters: once the pool is idle, a finished index has been queued for this thread,
    // and processEvents() then delivers it. The other way round, the swap could still be waiting
    // in the queue on return.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// bench_lists --scale sets both before the data is first made.
inline int deviceCount = 100'000;
inline int keyCount = 100'000;
// These two stay fixed when the device and key counts are scaled, so a larger run puts more
// devices into the same packages.
constexpr int userCount = 10'000;
constexpr int packageCount = 10'000;

// devicesJson holds the same records as devices, so the cost of decoding can be set against the
// cost of working on the decoded list.
struct Data {
    QList<DeviceRecord> devices;
    QList<AdminPackage> packages;
    QList<LicenseKey> keys;
    QList<AdminUser> users;
    QByteArray devicesJson;
};

// The index goes into the name to keep it unique, since packages are filtered by name as well as
// ID: index 7 gives 7 % 6 = 1, hence "Pelmar Cloud 7".
inline QString packageName(int index) {
    static const char* names[] = {"Vesk Pro",   "Pelmar Cloud",  "Máy chấm công",
                                  "Kiosk Lite", "Studio Mobile", "Việt Nam Office"};
    return QString::fromUtf8(names[index % 6]) + u' ' + QString::number(index);
}

// The set is made on the first call and kept until the process ends, so changing deviceCount or
// keyCount after that has no effect on it. The fixed seed gives the same devices in each run of
// the same size; adding, removing or reordering a random draw changes everything drawn after it.
inline const Data& data() {
    static const Data d = [] {
        Data made;
        QRandomGenerator random(7);
        // Each package's name is shared by its devices, as after a decode.
        QList<SharedText> names;
        for (int i = 0; i < packageCount; ++i) {
            // IDs start at 1, which leaves 0 free to mean that no package is selected.
            made.packages.append(AdminPackage{i + 1, packageName(i), QStringLiteral("t"), QString(),
                                              false, false, 10, 5});
            names.append(made.packages.last().name);
        }
        static const char* deviceNames[] = {"iPhone 15",   "MacBook Pro của An", "Pixel 8",
                                            "ThinkPad X1", "Máy bán hàng",       "iPad Air",
                                            "Galaxy S24",  "Surface Go"};
        static constexpr char hex[] = "0123456789ABCDEF";
        const qint64 base = 1'735'689'600; // 2025-01-01
        QJsonArray array;
        for (int i = 0; i < deviceCount; ++i) {
            DeviceRecord device;
            device.id = i + 1;
            QString uuid;
            for (int c = 0; c < 32; ++c) {
                // Hyphens after 8, 12, 16 and 20 digits give the 8-4-4-4-12 grouping, 36
                // characters in all.
                if (c == 8 || c == 12 || c == 16 || c == 20)
                    uuid += u'-';
                uuid += QLatin1Char(hex[random.bounded(16)]);
            }
            device.uuid = uuid;
            device.deviceName = QString::fromUtf8(deviceNames[random.bounded(8)]) + u' ' +
                                QString::number(random.bounded(1000));
            // Four devices in five fall into the first 50 packages and the rest spread over all
            // 10,000. With 100,000 devices, package ID 1 gets about 80,000 / 50 + 20,000 / 10,000
            // = 1,602 of them, so the package filter used in session() leaves a list worth
            // searching.
            const int package =
                random.bounded(100) < 80 ? random.bounded(50) : random.bounded(packageCount);
            device.packageName = names.at(package);
            // Both numbers are padded with zeros to four digits: 42 and 917 give "PM-0042-0917".
            device.keyCode = QStringLiteral("PM-%1-%2")
                                 .arg(random.bounded(10000), 4, 10, QLatin1Char('0'))
                                 .arg(random.bounded(10000), 4, 10, QLatin1Char('0'));
            device.isLocked = random.bounded(10) == 0;
            // Whole seconds, many shared: equal instants are common.
            device.activatedAt =
                QDateTime::fromSecsSinceEpoch(base + random.bounded(400 * 86400), Qt::UTC);
            made.devices.append(device);
            array.append(QJsonObject{{"id", device.id},
                                     {"uuid", device.uuid.toString()},
                                     {"deviceName", device.deviceName.toString()},
                                     {"packageName", device.packageName.text()},
                                     {"keyCode", device.keyCode.toString()},
                                     {"isLocked", device.isLocked},
                                     {"activatedAt", Iso8601::format(device.activatedAt)}});
        }
        // These are the bytes the decode timings read later, so they must be written before the
        // list is replaced below.
        made.devicesJson = QJsonDocument(array).toJson(QJsonDocument::Compact);
        // The records as a refresh leaves them: read from the answer, their names in one table.
        made.devices = decodeJsonBytes<QList<DeviceRecord>>(made.devicesJson);
        // Expiries are set relative to the current time, so the share of expired keys does not
        // depend on the day of the run. A draw of 0 lies 200 days back, 200 is now and 799 is 599
        // days ahead. One key in five has no expiry; a quarter of the others, about 20% of all
        // keys, have expired.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (int i = 0; i < keyCount; ++i) {
            LicenseKey key;
            key.id = i + 1;
            key.isLocked = random.bounded(10) == 0;
            if (random.bounded(5) != 0)
                key.expiresAt = QDateTime::fromSecsSinceEpoch(
                    now + qint64(random.bounded(800)) * 86400 - 200 * 86400, Qt::UTC);
            made.keys.append(key);
        }
        // Of the queries in keystrokes(), only "a" occurs in these texts, through the mail
        // address; the others look for something that is not there.
        for (int i = 0; i < userCount; ++i) {
            AdminUser user;
            user.id = i + 1;
            user.username = QStringLiteral("user%1").arg(i);
            user.email = QStringLiteral("nguoi.dung%1@pelmar.test").arg(i);
            made.users.append(user);
        }
        return made;
    }();
    return d;
}

// Gives a, ab, abc, then c, củ, của: six queries. Each extends the one before it except "c", which
// starts afresh, so a search that only narrows its last result would go wrong there.
inline QStringList keystrokes() {
    QStringList all;
    for (const QString& word : {QStringLiteral("abc"), QString::fromUtf8("của")})
        for (int i = 1; i <= word.size(); ++i)
            all.append(word.left(i));
    return all;
}

// Every device in newest-first order, its four searched texts folded once into one block of
// text, in the devices model's order and with its separators.
class AllDevicesModel : public QAbstractListModel {
public:
    // m_offsets starts with 0 and gains one end per device, so it has one entry more than there
    // are devices. A first device whose folded texts total 60 characters adds 4 separators and
    // ends at 64, where the second begins. The separator after each text keeps a query without a
    // line break from matching across two fields.
    explicit AllDevicesModel(const QList<DeviceRecord>& devices)
        : m_devices(devices)
        , m_order(DeviceListRules::newestFirstOrder(devices)) {
        m_offsets.push_back(0);
        for (const int index : m_order) {
            const DeviceListRules::FoldedDevice folded = DeviceListRules::fold(devices.at(index));
            for (const QString* text :
                 {&folded.name, &folded.uuid, &folded.keyCode, &folded.packageName}) {
                m_text += *text;
                m_text += u'\n';
            }
            m_offsets.push_back(m_text.size());
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_order.size());
    }
    // A row is a position in newest-first order; the value returned is that device's index in
    // m_devices.
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::UserRole ? QVariant(m_order.at(index.row())) : QVariant();
    }
    // Returns a view into m_text without copying, valid only while the model lives. The position
    // must be below the row count, because the entry after it is read too.
    QStringView textAt(int position) const {
        return QStringView(m_text).mid(m_offsets[position],
                                       m_offsets[position + 1] - m_offsets[position]);
    }
    QList<DeviceRecord> m_devices;
    // Maps a newest-first position to an index in m_devices. The text block is already in this
    // order, so textAt() takes the position itself.
    QList<int> m_order;
    QString m_text;
    std::vector<qsizetype> m_offsets;
};

// The query must be folded before it is stored here, as it is compared with folded text. The
// status keeps its default in both the proxy and the scan session, matching the one modelSession()
// passes.
struct Filter {
    QString query;
    StatusFilter status = StatusFilter::active;
    qint64 packageID = 0;
    std::optional<QString> packageName;
};

// The same test as the devices model's, row by row.
inline bool passes(const AllDevicesModel& all, int position, const Filter& filter) {
    // The cheap tests come first and && stops at the first failure, so the text is searched only
    // for rows of the right status and package.
    const DeviceRecord& device = all.m_devices.at(all.m_order.at(position));
    return DeviceListRules::passesStatus(filter.status, device.isLocked) &&
           DeviceListRules::passesPackage(filter.packageID, filter.packageName,
                                          device.packageName.text()) &&
           SearchFold::contains(all.textAt(position), filter.query);
}

// Its source model must be the same object as `all`, since a source row is used directly as a
// position there. Writing to `filter` notifies nobody: the caller has to call invalidate()
// afterwards.
class DeviceProxy : public QSortFilterProxyModel {
public:
    Filter filter;
    const AllDevicesModel* all = nullptr;

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        return passes(*all, row, filter);
    }
};

using Pass = std::function<int(const QString& search, qint64 packageID)>;

// Runs 2 packages × 6 queries = 12 passes and returns the sum of their row counts, which lets
// printRatios() check that different implementations agree.
inline int session(const Pass& pass) {
    int shown = 0;
    for (qint64 package : {qint64(0), qint64(1)})
        for (const QString& query : keystrokes())
            shown += pass(query, package);
    return shown;
}

// Wall time, as the median of the runs, so one disturbed run does not move the result: with 5 runs
// it is the third smallest. It needs at least one repetition.
inline double secondsOf(const std::function<void()>& work, int repetitions = 5) {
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

// Puts the model back to the unfiltered list, so that a session does not start from the last query
// and package of the one before.
inline void resetModel(DeviceListModel& model) {
    model.setFilter(QString(), StatusFilter::all, 0);
}

// The row count is read right after setFilter(), with no event-loop turn between, so the filter
// has to have taken effect by then for the totals to agree.
inline int modelSession(DeviceListModel& model) {
    return session([&model](const QString& search, qint64 packageID) {
        model.setFilter(search, StatusFilter::active, packageID);
        return model.rowCount();
    });
}

// invalidate() drops the mapping made for the old filter, and rowCount() needs a new one, which
// puts every source row through filterAcceptsRow(). Folding the query and looking up the package
// name are part of the measured time, as in scanSession().
inline int proxySession(DeviceProxy& proxy) {
    return session([&proxy](const QString& search, qint64 packageID) {
        proxy.filter.query = SearchFold::fold(search);
        proxy.filter.packageID = packageID;
        proxy.filter.packageName = DeviceListRules::selectedPackageName(data().packages, packageID);
        proxy.invalidate();
        return proxy.rowCount();
    });
}

// The matching indexes are collected, not just counted, since a list would need them. The buffer
// lives outside the passes so that it can be reused.
inline int scanSession(const AllDevicesModel& all) {
    QList<int> rows;
    return session([&](const QString& search, qint64 packageID) {
        Filter filter;
        filter.query = SearchFold::fold(search);
        filter.packageID = packageID;
        filter.packageName = DeviceListRules::selectedPackageName(data().packages, packageID);
        rows.clear();
        for (int position = 0; position < int(all.m_order.size()); ++position)
            if (passes(all, position, filter))
                rows.append(all.m_order.at(position));
        return int(rows.size());
    });
}

// The clock is read on each call, as expiry is judged against the current time. DoNotOptimize
// keeps the compiler from dropping results nobody uses.
inline void recomputeDashboard() {
    benchmark::DoNotOptimize(DashboardRules::activeKeyCount(data().keys, ListClock::nowMSecs()));
    benchmark::DoNotOptimize(DashboardRules::newestActivations(data().devices));
}

inline void BM_DevicesModelTyping(benchmark::State& state) {
    DeviceListModel model;
    model.setPackages(data().packages);
    model.setDevices(data().devices);
    waitForIndex();
    for (auto _ : state) {
        // The reset is kept off the clock here, whereas printRatios() counts it in the model's
        // time.
        state.PauseTiming();
        resetModel(model);
        state.ResumeTiming();
        benchmark::DoNotOptimize(modelSession(model));
    }
}
// The registration is a static object in a header, so each translation unit that includes it
// registers the benchmark once more.
BENCHMARK(BM_DevicesModelTyping)->Unit(benchmark::kMillisecond);

inline void BM_DevicesProxyTyping(benchmark::State& state) {
    // Declared before the proxy so that it is destroyed after it: the proxy keeps plain pointers
    // to this model.
    AllDevicesModel all(data().devices);
    DeviceProxy proxy;
    proxy.all = &all;
    proxy.setSourceModel(&all);
    for (auto _ : state)
        benchmark::DoNotOptimize(proxySession(proxy));
}
BENCHMARK(BM_DevicesProxyTyping)->Unit(benchmark::kMillisecond);

inline void BM_DevicesBareScanTyping(benchmark::State& state) {
    // Ordering and folding happen in this constructor, outside the timed loop, so only the search
    // itself is measured.
    AllDevicesModel all(data().devices);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanSession(all));
}
BENCHMARK(BM_DevicesBareScanTyping)->Unit(benchmark::kMillisecond);

inline void BM_DevicesNewestFirst(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DeviceListRules::newestFirstOrder(data().devices));
}
BENCHMARK(BM_DevicesNewestFirst)->Unit(benchmark::kMillisecond);

// The decoded list is a temporary, so freeing it is part of each iteration's time.
inline void BM_DevicesDecode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeJsonBytes<QList<DeviceRecord>>(data().devicesJson).size());
}
BENCHMARK(BM_DevicesDecode)->Unit(benchmark::kMillisecond);

inline void BM_DashboardRecompute(benchmark::State& state) {
    for (auto _ : state)
        recomputeDashboard();
}
BENCHMARK(BM_DashboardRecompute)->Unit(benchmark::kMicrosecond);

inline void printRatios() {
    DeviceListModel model;
    model.setPackages(data().packages);
    model.setDevices(data().devices);
    waitForIndex();
    AllDevicesModel all(data().devices);
    DeviceProxy proxy;
    proxy.all = &all;
    proxy.setSourceModel(&all);

    resetModel(model);
    // One untimed session each, for the check. Equal totals show that the row counts agree in sum,
    // not that the same rows were shown; a mismatch is reported and the timing goes on.
    const int byModel = modelSession(model);
    const int byProxy = proxySession(proxy);
    const int byScan = scanSession(all);
    if (byModel != byProxy || byModel != byScan)
        std::printf("MISMATCH: model %d, proxy %d, scan %d rows\n", byModel, byProxy, byScan);

    // The reset is inside the clock but not counted as a keystroke below, so its cost weighs on
    // the model's figure.
    const double modelTime = secondsOf([&] {
        resetModel(model);
        modelSession(model);
    });
    const double proxyTime = secondsOf([&] { proxySession(proxy); });
    const double scanTime = secondsOf([&] { scanSession(all); });
    // 6 queries × 2 packages = 12, so a session of 24 ms is reported as 2 ms per keystroke.
    const int passes = int(keystrokes().size()) * 2;
    std::printf("Typing on %d devices (%d keystrokes, status Active, with and without a "
                "package):\n",
                deviceCount, passes);
    std::printf("  devices model %.2f ms/keystroke, proxy %.2f, bare scan %.2f\n",
                modelTime * 1e3 / passes, proxyTime * 1e3 / passes, scanTime * 1e3 / passes);
    std::printf("  model / proxy = %.3f (target <= 0.25)\n", modelTime / proxyTime);
    std::printf("  model / bare scan = %.3f (target <= 1.5)\n", modelTime / scanTime);

    const double orderTime = secondsOf(
        [&] { benchmark::DoNotOptimize(DeviceListRules::newestFirstOrder(data().devices)); });
    const double decodeTime = secondsOf([&] {
        benchmark::DoNotOptimize(decodeJsonBytes<QList<DeviceRecord>>(data().devicesJson));
    });
    // The first repetition fills an empty model and the later ones replace a full list. The wait
    // is inside the clock, so the worker's indexing and the swap both count.
    DeviceListModel rebuilt;
    const double rebuildTime = secondsOf([&] {
        rebuilt.setDevices(data().devices);
        waitForIndex();
    });
    std::printf("Refresh of %d devices: newest-first order %.1f ms, whole model with its fold "
                "index %.1f ms, decoding %.1f ms\n",
                deviceCount, orderTime * 1e3, rebuildTime * 1e3, decodeTime * 1e3);
    std::printf("  order / decode = %.3f, model / decode = %.3f\n", orderTime / decodeTime,
                rebuildTime / decodeTime);

    UserListModel users;
    users.setUsers(data().users);
    waitForIndex();
    // Clearing the search first gives each repetition the same start; it is timed too, though the
    // division below counts only the typed queries.
    const double userTime = secondsOf([&] {
        users.setSearch(QString());
        for (const QString& query : keystrokes())
            users.setSearch(query);
    });
    std::printf("Users search on %d users: %.3f ms/keystroke\n", userCount,
                userTime * 1e3 / keystrokes().size());

    // A recompute is short, so it gets 21 runs instead of 5 for a steadier median. A frame is 16.7
    // ms, so 1 ms prints as 0.060 and the target allows about 1.67 ms.
    const double dashboardTime = secondsOf(recomputeDashboard, 21);
    std::printf("Dashboard recompute over %d keys and %d devices: %.3f ms = %.3f of a 60 Hz "
                "frame (target < 0.1)\n\n",
                keyCount, deviceCount, dashboardTime * 1e3, dashboardTime / (1.0 / 60));
    std::fflush(stdout);
}

} // namespace DeviceBench
