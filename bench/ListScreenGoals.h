#pragma once

// The goals of the keys and devices lists as a user meets them, for bench_lists:
//
// - a keystroke in the search field: the model filters and the list view attached to it lays out
//   and paints its visible rows (offscreen), against the fair floor, one memmem pass over the same
//   folded bytes the model searches (goal <= 3x). The session types forward, backspaces, starts a
//   fresh query and pastes a word whole, so narrowing helps only where a user's edit allows it;
// - a refresh: rebuilding the model and its search index on the indexing worker against decoding
//   the same list on the decoding worker and comparing it there with the list shown, as the
//   console runs both (goal <= 0.5x). Neither side counts freeing what it replaced or returned:
//   the console does that later, on a worker;
// - the swap of a finished index onto the GUI thread, with the view's layout and paint after it,
//   as a share of a 60 Hz frame (goal <= 0.25).
//
// GUI-thread figures are the thread's CPU time, so that other work on a loaded machine neither
// hides nor invents time; the rebuild and the decode are both wall time, each from handing the
// work to its worker until its result is back on the GUI thread.

#include "APIClient.h"
#include "BenchGoal.h"
#include "DeviceListBenchmarks.h"
#include "DeviceListModel.h"
#include "DeviceRowDelegate.h"
#include "JsonDecode.h"
#include "KeyListModel.h"
#include "KeyRowDelegate.h"
#include "ResourceListView.h"
#include "SearchFold.h"
#include "StatusFilter.h"

#include <QApplication>
#include <QEventLoop>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace ScreenGoals {

constexpr double frameSeconds = 1.0 / 60;

inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Median over `repetitions` runs of `work`, on the calling thread's CPU clock.
inline double threadSecondsOf(const std::function<void()>& work, int repetitions = 7) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const double start = threadSeconds();
        work();
        times.push_back(threadSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A list view as the list card shows it: a window of 900 x 640, rows painted by the screen's
// delegate.
struct ShownList {
    ResourceListView view;
    ShownList(QAbstractItemModel* model, QAbstractItemDelegate* delegate) {
        view.setModel(model);
        view.setItemDelegate(delegate);
        delegate->setParent(&view);
        view.resize(900, 640);
        view.show();
        settle();
    }
    // Delivers what is queued (a finished index, the view's delayed layout) and paints what is
    // visible, as the next frame would; a layout still pending runs before the paint.
    void settle() {
        QCoreApplication::processEvents();
        view.viewport()->repaint();
    }
};

// One memmem pass over folded bytes: every occurrence of the folded query.
inline int floorPass(const QByteArray& text, const QString& search) {
    const QByteArray query = SearchFold::foldToUtf8(search);
    if (query.isEmpty())
        return 0;
    int hits = 0;
    const char* at = text.constData();
    const char* const end = at + text.size();
    while (const void* hit =
               memmem(at, size_t(end - at), query.constData(), size_t(query.size()))) {
        ++hits;
        at = static_cast<const char*>(hit) + query.size();
    }
    return hits;
}

// The queries of one editing session, a keystroke or a paste each: a code-like word typed
// forward and backspaced, a fresh query, then `word` pasted whole and backspaced.
inline QStringList editingSession(const QString& word) {
    return {QStringLiteral("a"),
            QStringLiteral("ab"),
            QStringLiteral("abc"),
            QStringLiteral("ab"),
            QStringLiteral("a"),
            QStringLiteral("7"),
            word,
            word.chopped(1)};
}

// Medians of `rebuild` and `decode` run in turns, so that both meet the same load.
inline std::pair<double, double> inTurns(const std::function<double()>& rebuild,
                                         const std::function<double()>& decode) {
    std::vector<double> rebuilds;
    std::vector<double> decodes;
    for (int i = 0; i < 7; ++i) {
        rebuilds.push_back(rebuild());
        decodes.push_back(decode());
    }
    std::sort(rebuilds.begin(), rebuilds.end());
    std::sort(decodes.begin(), decodes.end());
    return {rebuilds[rebuilds.size() / 2], decodes[decodes.size() / 2]};
}

inline double wallSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall time from handing `model` a list (`setList()`) until it has swapped the new index in; the
// index it replaced is freed on a worker after the clock stops.
template <typename SetList> double rebuildSeconds(QAbstractItemModel& model, SetList setList) {
    QEventLoop loop;
    bool swapped = false;
    const QMetaObject::Connection connection =
        QObject::connect(&model, &QAbstractItemModel::modelReset, &loop, [&] {
            swapped = true;
            loop.quit();
        });
    const auto start = std::chrono::steady_clock::now();
    setList();
    if (!swapped)
        loop.exec();
    const double seconds = wallSince(start);
    QObject::disconnect(connection);
    QThreadPool::globalInstance()->waitForDone();
    return seconds;
}

// Wall time of reading `json` on the decoding worker and comparing the records there with
// `shown`, as the console reads a list answer, until the records are back; they are freed after
// the clock stops.
template <typename T> double decodeSeconds(const QByteArray& json, const QList<T>& shown) {
    const auto start = std::chrono::steady_clock::now();
    QFuture<QList<T>> reading = QtConcurrent::run(
        APIClient::decodingPool(),
        [](QByteArray bytes, QList<T> compared) {
            QList<T> list = decodeJsonBytes<QList<T>>(bytes);
            benchmark::DoNotOptimize(list == compared);
            return list;
        },
        json, shown);
    reading.waitForFinished();
    QList<T> records = reading.takeResult();
    const double seconds = wallSince(start);
    benchmark::DoNotOptimize(records.size());
    return seconds;
}

struct Figures {
    double keystroke = 0; // seconds of GUI CPU per keystroke, model and view
    double floor = 0;     // seconds per keystroke of the plain search
    double rebuild = 0;   // seconds to rebuild model and index
    double decode = 0;    // seconds to decode the list
    double swap = 0;      // seconds of GUI CPU to swap the index in and paint
    double swapModel = 0; // of which the model's swap and reset, before layout and paint
};

inline void print(const char* list, const QByteArray& name, int count, const Figures& f,
                  int keystrokeCount) {
    std::printf("%s list on %d rows, view attached and painted (GUI thread CPU):\n", list, count);
    std::printf("  keystroke %.3f ms, memmem pass over the folded bytes %.3f ms (%d edits: typed, "
                "backspaced, fresh, pasted)\n",
                f.keystroke * 1e3, f.floor * 1e3, keystrokeCount);
    std::printf("  rebuild of model and index %.1f ms, decode %.1f ms\n", f.rebuild * 1e3,
                f.decode * 1e3);
    std::printf("  swap of the index onto the GUI thread with layout and paint %.3f ms (model and "
                "reset %.3f ms)\n",
                f.swap * 1e3, f.swapModel * 1e3);
    printGoal((name + "_keystroke_vs_memmem").constData(), f.keystroke / f.floor, 3.0);
    printGoal((name + "_rebuild_vs_decode").constData(), f.rebuild / f.decode, 0.5);
    printGoal((name + "_swap_frames").constData(), f.swap / frameSeconds, 0.25);
    std::fflush(stdout);
}

// GUI-thread time per keystroke while `typed` is entered, the view settling after each one, and
// one memmem pass over `text` per keystroke (the floor). A session of each runs in turn, eleven
// times, and each side keeps its median: one floor sample taken apart from the sessions met
// another clock speed and other caches than they did, and swung the ratio by half.
// `setFilter(query)` gives the model its search text.
template <typename SetFilter>
void measureKeystrokes(Figures& f, ShownList& shown, const QStringList& typed,
                       const QByteArray& text, SetFilter setFilter) {
    std::vector<double> perSession;
    std::vector<double> floors;
    int hits = 0;
    for (int round = 0; round < 11; ++round) {
        setFilter(QString());
        shown.settle();
        const double start = threadSeconds();
        for (const QString& query : typed) {
            setFilter(query);
            shown.settle();
        }
        perSession.push_back((threadSeconds() - start) / typed.size());
        floors.push_back(threadSecondsOf(
                             [&] {
                                 for (const QString& query : typed)
                                     hits += floorPass(text, query);
                             },
                             1) /
                         typed.size());
    }
    benchmark::DoNotOptimize(hits);
    const auto median = [](std::vector<double>& samples) {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    };
    std::printf("  keystroke per session (ms):");
    for (const double s : perSession)
        std::printf(" %.3f", s * 1e3);
    std::printf("\n  memmem pass per session (ms):");
    for (const double s : floors)
        std::printf(" %.3f", s * 1e3);
    std::printf("\n");
    f.keystroke = median(perSession);
    f.floor = median(floors);
}

// The GUI thread's part of swapping in an index built on a worker: the model's own share, and the
// whole with the view's layout and paint; medians of seven swaps between two lists that differ.
// `setList(odd)` gives the model the other list on odd rounds.
template <typename SetList> void measureSwaps(Figures& f, ShownList& shown, SetList setList) {
    std::vector<double> swaps;
    std::vector<double> models;
    for (int round = 1; round <= 7; ++round) {
        setList(round % 2 == 1);
        QThreadPool::globalInstance()->waitForDone();
        const double start = threadSeconds();
        QCoreApplication::processEvents();
        models.push_back(threadSeconds() - start);
        shown.settle();
        swaps.push_back(threadSeconds() - start);
        QThreadPool::globalInstance()->waitForDone();
    }
    std::sort(swaps.begin(), swaps.end());
    std::sort(models.begin(), models.end());
    f.swap = swaps[swaps.size() / 2];
    f.swapModel = models[models.size() / 2];
}

// The keys list over `keys`, whose JSON is `json`.
inline void keysGoals(const QList<LicenseKey>& keys, const QByteArray& json,
                      const QByteArray& goalName = "keys") {
    Figures f;
    const QStringList typed = editingSession(QString::fromUtf8("việt"));

    KeyListModel model;
    model.setKeys(keys);
    DeviceBench::waitForIndex();
    ShownList shown(&model, new KeyRowDelegate);
    const auto reset = [&] {
        model.setFilters(QString(), StatusFilter::all, 0);
        shown.settle();
    };
    // The same folded bytes as the model searches: each key's code and package name.
    QByteArray text;
    for (const LicenseKey& key : keys) {
        SearchFold::appendFolded(text, key.code.toString());
        text += '\x01';
        SearchFold::appendFolded(text, key.packageName.text());
        text += '\x01';
    }
    measureKeystrokes(f, shown, typed, text,
                      [&](const QString& query) { model.setFilters(query, StatusFilter::all, 0); });

    // Two lists that differ, so that every refresh and swap changes the rows.
    QList<LicenseKey> other = keys;
    other.first().code = other.first().code.toString() + QStringLiteral("X");
    KeyListModel rebuilt;
    std::tie(f.rebuild, f.decode) =
        inTurns([&] { return rebuildSeconds(rebuilt, [&] { rebuilt.setKeys(keys); }); },
                [&] { return decodeSeconds(json, other); });

    reset();
    measureSwaps(f, shown, [&](bool odd) { model.setKeys(odd ? other : keys); });
    print("keys", goalName, int(keys.size()), f, int(typed.size()));
}

// The devices list over `devices`, whose JSON is `json`.
inline void devicesGoals(const QList<DeviceRecord>& devices, const QByteArray& json,
                         const QByteArray& goalName = "devices") {
    Figures f;
    const QStringList typed = editingSession(QString::fromUtf8("của"));

    DeviceListModel model;
    model.setDevices(devices);
    DeviceBench::waitForIndex();
    ShownList shown(&model, new DeviceRowDelegate);
    const auto reset = [&] {
        model.setFilter(QString(), StatusFilter::all, 0);
        shown.settle();
    };
    // The same folded bytes as the model searches: name, UDID, key code and package name.
    QByteArray text;
    for (const DeviceRecord& device : devices) {
        const auto appendField = [&](const auto& field) {
            SearchFold::appendFolded(text, field);
            text += '\n';
        };
        appendField(device.deviceName.toString());
        appendField(device.uuid.toString());
        appendField(device.keyCode.toString());
        appendField(device.packageName.text());
    }
    measureKeystrokes(f, shown, typed, text,
                      [&](const QString& query) { model.setFilter(query, StatusFilter::all, 0); });

    QList<DeviceRecord> other = devices;
    other.first().deviceName = other.first().deviceName.toString() + u'X';
    DeviceListModel rebuilt;
    std::tie(f.rebuild, f.decode) =
        inTurns([&] { return rebuildSeconds(rebuilt, [&] { rebuilt.setDevices(devices); }); },
                [&] { return decodeSeconds(json, other); });

    reset();
    measureSwaps(f, shown, [&](bool odd) { model.setDevices(odd ? other : devices); });
    print("devices", goalName, int(devices.size()), f, int(typed.size()));
}

} // namespace ScreenGoals
