#pragma once

// The goals of the keys and devices lists as a user meets them, for bench_lists:
//
// - a keystroke in the search field: the model filters and the list view attached to it lays out
//   and paints its visible rows (offscreen), against the fair floor, one pass of a plain substring
//   search over the same folded text (goal <= 3x);
// - a refresh: rebuilding the model and its search index against decoding the same list from its
//   JSON (goal <= 0.5x);
// - the swap of a finished index onto the GUI thread, with the view's layout and paint after it,
//   as a share of a 60 Hz frame (goal <= 0.25).
//
// GUI-thread figures are the thread's CPU time, so that other work on a loaded machine neither
// hides nor invents time; the rebuild and the decode are both wall time on one thread each.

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
#include <QStringMatcher>

#include <algorithm>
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

// One pass of a plain substring search over folded text: every occurrence of the folded query.
inline int floorPass(const QString& text, const QString& search) {
    const QString query = SearchFold::fold(search);
    if (query.isEmpty())
        return 0;
    const QStringMatcher matcher(query, Qt::CaseSensitive);
    const QStringView all(text);
    int hits = 0;
    for (qsizetype at = matcher.indexIn(all, 0); at >= 0;
         at = matcher.indexIn(all, at + query.size()))
        ++hits;
    return hits;
}

// The keystrokes of one typing session: a code-like word, then a Vietnamese one.
inline QStringList keystrokes(const QString& second) {
    QStringList all;
    for (const QString& word : {QStringLiteral("abc"), second})
        for (int i = 1; i <= word.size(); ++i)
            all.append(word.left(i));
    return all;
}

// Medians of `rebuild` and `decode` run in turns, so that both meet the same load.
inline std::pair<double, double> inTurns(const std::function<void()>& rebuild,
                                         const std::function<void()>& decode) {
    std::vector<double> rebuilds;
    std::vector<double> decodes;
    for (int i = 0; i < 7; ++i) {
        rebuilds.push_back(DeviceBench::secondsOf(rebuild, 1));
        decodes.push_back(DeviceBench::secondsOf(decode, 1));
    }
    std::sort(rebuilds.begin(), rebuilds.end());
    std::sort(decodes.begin(), decodes.end());
    return {rebuilds[rebuilds.size() / 2], decodes[decodes.size() / 2]};
}

struct Figures {
    double keystroke = 0; // seconds of GUI CPU per keystroke, model and view
    double floor = 0;     // seconds per keystroke of the plain search
    double rebuild = 0;   // seconds to rebuild model and index
    double decode = 0;    // seconds to decode the list
    double swap = 0;      // seconds of GUI CPU to swap the index in and paint
    double swapModel = 0; // of which the model's swap and reset, before layout and paint
};

inline void print(const char* list, int count, const Figures& f, int keystrokeCount) {
    std::printf("%s list on %d rows, view attached and painted (GUI thread CPU):\n", list, count);
    std::printf("  keystroke %.3f ms, plain substring search %.3f ms (%d keystrokes)\n",
                f.keystroke * 1e3, f.floor * 1e3, keystrokeCount);
    std::printf("  rebuild of model and index %.1f ms, decode %.1f ms\n", f.rebuild * 1e3,
                f.decode * 1e3);
    std::printf("  swap of the index onto the GUI thread with layout and paint %.3f ms (model and "
                "reset %.3f ms)\n",
                f.swap * 1e3, f.swapModel * 1e3);
    const QByteArray name(list);
    printGoal((name + "_keystroke_vs_plain_search").constData(), f.keystroke / f.floor, 3.0);
    printGoal((name + "_rebuild_vs_decode").constData(), f.rebuild / f.decode, 0.5);
    printGoal((name + "_swap_frames").constData(), f.swap / frameSeconds, 0.25);
    std::fflush(stdout);
}

// GUI-thread time per keystroke while `typed` is entered, the view settling after each one, and
// one plain substring pass over `text` per keystroke (the floor); medians of seven sessions.
// `setFilter(query)` gives the model its search text.
template <typename SetFilter>
void measureKeystrokes(Figures& f, ShownList& shown, const QStringList& typed, const QString& text,
                       SetFilter setFilter) {
    std::vector<double> perSession;
    for (int round = 0; round < 7; ++round) {
        setFilter(QString());
        shown.settle();
        const double start = threadSeconds();
        for (const QString& query : typed) {
            setFilter(query);
            shown.settle();
        }
        perSession.push_back((threadSeconds() - start) / typed.size());
    }
    std::sort(perSession.begin(), perSession.end());
    f.keystroke = perSession[perSession.size() / 2];

    int hits = 0;
    f.floor = threadSecondsOf([&] {
                  for (const QString& query : typed)
                      hits += floorPass(text, query);
              }) /
              typed.size();
    benchmark::DoNotOptimize(hits);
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
inline void keysGoals(const QList<LicenseKey>& keys, const QByteArray& json) {
    Figures f;
    const QStringList typed = keystrokes(QString::fromUtf8("việt"));

    KeyListModel model;
    model.setKeys(keys);
    DeviceBench::waitForIndex();
    ShownList shown(&model, new KeyRowDelegate);
    const auto reset = [&] {
        model.setFilters(QString(), StatusFilter::all, 0);
        shown.settle();
    };
    // The same folded text as the model searches: each key's code and package name.
    QString text;
    for (const LicenseKey& key : keys) {
        text += SearchFold::fold(key.code);
        text += QChar(u'\u0001');
        text += SearchFold::fold(key.packageName);
        text += QChar(u'\u0001');
    }
    measureKeystrokes(f, shown, typed, text,
                      [&](const QString& query) { model.setFilters(query, StatusFilter::all, 0); });

    KeyListModel rebuilt;
    std::tie(f.rebuild, f.decode) = inTurns(
        [&] {
            rebuilt.setKeys(keys);
            DeviceBench::waitForIndex();
        },
        [&] { benchmark::DoNotOptimize(decodeJsonBytes<QList<LicenseKey>>(json)); });

    // Two lists that differ, so that every swap changes the rows.
    QList<LicenseKey> other = keys;
    other.first().code += QStringLiteral("X");
    reset();
    measureSwaps(f, shown, [&](bool odd) { model.setKeys(odd ? other : keys); });
    print("keys", int(keys.size()), f, int(typed.size()));
}

// The devices list over `devices`, whose JSON is `json`.
inline void devicesGoals(const QList<DeviceRecord>& devices, const QByteArray& json) {
    Figures f;
    const QStringList typed = keystrokes(QString::fromUtf8("của"));

    DeviceListModel model;
    model.setDevices(devices);
    DeviceBench::waitForIndex();
    ShownList shown(&model, new DeviceRowDelegate);
    const auto reset = [&] {
        model.setFilter(QString(), StatusFilter::all, 0);
        shown.settle();
    };
    // The same folded text as the model searches: name, UDID, key code and package name.
    QString text;
    for (const DeviceRecord& device : devices) {
        for (const QString* field :
             {&device.deviceName, &device.uuid, &device.keyCode, &device.packageName}) {
            text += SearchFold::fold(*field);
            text += QChar(u'\n');
        }
    }
    measureKeystrokes(f, shown, typed, text,
                      [&](const QString& query) { model.setFilter(query, StatusFilter::all, 0); });

    DeviceListModel rebuilt;
    std::tie(f.rebuild, f.decode) = inTurns(
        [&] {
            rebuilt.setDevices(devices);
            DeviceBench::waitForIndex();
        },
        [&] { benchmark::DoNotOptimize(decodeJsonBytes<QList<DeviceRecord>>(json)); });

    QList<DeviceRecord> other = devices;
    other.first().deviceName += QStringLiteral("X");
    reset();
    measureSwaps(f, shown, [&](bool odd) { model.setDevices(odd ? other : devices); });
    print("devices", int(devices.size()), f, int(typed.size()));
}

} // namespace ScreenGoals
