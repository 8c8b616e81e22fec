#include "DeviceListModel.h"
#include "DeviceListRules.h"
#include "KeyListModel.h"
#include "ListIndexing.h"
#include "PackageListModel.h"
#include "StatusFilter.h"

#include <QAbstractItemModelTester>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>
#include <malloc.h>
#include <numeric>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Lists long enough to be indexed on a worker thread: the models show their previous rows until
// the new index is swapped in, end up with the rows the same filters pick from the whole list,
// and drop an index built for a list that a newer one replaced.
namespace {
const int large = int(ListIndexing::backgroundThreshold) + 1000;

size_t largeListHeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

QList<LicenseKey> keys(int count, const QString& prefix) {
    QList<LicenseKey> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        LicenseKey key;
        key.id = i + 1;
        key.code = QStringLiteral("%1-%2").arg(prefix).arg(i);
        key.packageID = i % 7 + 1;
        key.packageName = i % 7 == 0 ? QStringLiteral("Bảo Mật") : QStringLiteral("Alpha");
        key.isLocked = i % 3 == 0;
        list.append(key);
    }
    return list;
}

QList<DeviceRecord> devices(int count) {
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    QList<DeviceRecord> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        DeviceRecord device;
        device.id = i + 1;
        device.uuid = QStringLiteral("UDID-%1").arg(i);
        device.deviceName = QStringLiteral("Máy %1").arg(i);
        device.packageName = QStringLiteral("Alpha");
        device.keyCode = QStringLiteral("KEY-%1").arg(i);
        device.isLocked = i % 2 == 0;
        // Out of order, with ties.
        device.activatedAt = start.addSecs(qint64(i) * 7919 % 5003);
        list.append(device);
    }
    return list;
}

// Devices of four packages: names of one table shared by many devices, the same names in texts
// of their own, names that differ only in case, and names beyond ASCII; out of order, with ties.
QList<DeviceRecord> mixedDevices(int count) {
    // Names in one table, as a list's answer leaves them; one of them twice.
    auto* table = new SharedTextTable;
    const SharedText shared(table, table->append(QStringLiteral("Alpha")));
    const SharedText special(table, table->append(QString::fromUtf8("Gói Đặc Biệt")));
    const SharedText sharedAgain(table, table->append(QStringLiteral("Alpha")));
    QList<DeviceRecord> list = devices(count);
    for (int i = 0; i < count; ++i) {
        DeviceRecord& device = list[i];
        switch (i % 5) {
        case 0:
            device.packageName = shared;
            break;
        case 1:
            device.packageName = i % 3 ? shared : sharedAgain;
            break;
        case 2:
            device.packageName = QStringLiteral("Al") + QStringLiteral("pha");
            break;
        case 3:
            device.packageName = QStringLiteral("ALPHA");
            break;
        default:
            device.packageName = i % 2 ? special : SharedText(QString::fromUtf8("Gói Đặc Biệt"));
        }
        if (i % 3 == 0)
            device.deviceName = QString::fromUtf8("MÁY ĐẾM %1").arg(i);
    }
    return list;
}

// Keeps every thread of the global pool busy until it goes, so that what is handed to a worker
// waits in the queue.
class PoolHeld {
public:
    PoolHeld() {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_threads = pool->maxThreadCount();
        for (int i = 0; i < m_threads; ++i)
            pool->start([this] {
                m_started.release();
                m_go.acquire();
            });
        m_started.acquire(m_threads);
    }
    ~PoolHeld() { m_go.release(m_threads); }

private:
    int m_threads = 0;
    QSemaphore m_started;
    QSemaphore m_go;
};

// Bytes the allocator has handed out and not had back, on every thread.
qint64 bytesInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

// The indices of `list`, newest first, equal instants in list order.
QList<int> newestFirst(const QList<DeviceRecord>& list) {
    QList<int> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return list.at(a).activatedAt > list.at(b).activatedAt; });
    return order;
}

// The rows of `list` whose fields, lower-cased, hold `query`, in list order.
template <typename T, typename Fields>
QList<int> matching(const QList<T>& list, const QString& query, Fields fields) {
    QList<int> rows;
    for (int i = 0; i < list.size(); ++i) {
        for (const QString& field : fields(list.at(i))) {
            if (field.toLower().contains(query)) {
                rows.append(i);
                break;
            }
        }
    }
    return rows;
}

// The keys a search of the whole list shows under the status and package (0: all).
QList<int> shownKeys(const QList<LicenseKey>& list, const QString& search, StatusFilter status,
                     qint64 packageID) {
    QList<int> shown;
    for (const int i : matching(list, search, [](const LicenseKey& key) {
             return QStringList{key.code.toString(), key.packageName.text()};
         })) {
        const LicenseKey& key = list.at(i);
        if ((packageID == 0 || key.packageID == packageID) &&
            (status == StatusFilter::all || key.isLocked))
            shown.append(i);
    }
    return shown;
}
} // namespace

class tst_LargeListModels : public QObject {
    Q_OBJECT

private slots:
    void keysFilteredOnceIndexed_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<StatusFilter>("status");
        QTest::addColumn<qint64>("packageID");
        QTest::newRow("all") << QString() << StatusFilter::all << qint64(0);
        QTest::newRow("search") << QStringLiteral("code-12") << StatusFilter::all << qint64(0);
        QTest::newRow("package name") << QStringLiteral("bảo") << StatusFilter::all << qint64(0);
        QTest::newRow("locked of a package") << QString() << StatusFilter::locked << qint64(3);
    }
    void keysFilteredOnceIndexed() {
        QFETCH(QString, search);
        QFETCH(StatusFilter, status);
        QFETCH(qint64, packageID);
        KeyListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFilters(search, status, packageID);
        const QList<LicenseKey> small = keys(3, QStringLiteral("OLD"));
        model.setKeys(small);
        const int smallRows = model.rowCount();
        const QList<LicenseKey> list = keys(large, QStringLiteral("CODE"));
        model.setKeys(list);
        // Until the index is in, the previous list and its rows.
        QCOMPARE(model.keys(), small);
        QCOMPARE(model.rowCount(), smallRows);
        QTRY_COMPARE(model.keys().size(), list.size());

        const QList<int> expected = shownKeys(list, search, status, packageID);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(model.shownRows(), expected);
    }

    // Typing forward and back over a long list, under each status and package: every keystroke
    // shows what a search of the whole list shows, however the model narrows the last result.
    void keysFollowTyping_data() {
        QTest::addColumn<StatusFilter>("status");
        QTest::addColumn<qint64>("packageID");
        QTest::newRow("all") << StatusFilter::all << qint64(0);
        QTest::newRow("locked") << StatusFilter::locked << qint64(0);
        QTest::newRow("package") << StatusFilter::all << qint64(1);
    }
    void keysFollowTyping() {
        QFETCH(StatusFilter, status);
        QFETCH(qint64, packageID);
        const QList<LicenseKey> list = keys(large, QStringLiteral("CODE"));
        KeyListModel model;
        model.setKeys(list);
        QTRY_COMPARE(model.keys().size(), list.size());
        const QStringList typed{"c",       "co",     "cod",  "code-1",
                                "code-12", "code-1", "a",    "al",
                                "alp",     "7",      "b",    QString::fromUtf8("bả"),
                                "bảo",     "bảo m",  "code", QString()};
        for (const QString& search : typed) {
            model.setFilters(search, status, packageID);
            QCOMPARE(model.shownRows(), shownKeys(list, search, status, packageID));
        }
    }

    // Typing forward and back over a long list, under each status and package: every keystroke
    // shows, newest first, what a search of the whole list shows, however the model narrows the
    // last result.
    void devicesFollowTyping_data() {
        QTest::addColumn<StatusFilter>("status");
        QTest::addColumn<qint64>("packageID");
        QTest::newRow("all") << StatusFilter::all << qint64(0);
        QTest::newRow("active") << StatusFilter::active << qint64(0);
        QTest::newRow("package") << StatusFilter::all << qint64(1);
        QTest::newRow("locked of a package") << StatusFilter::locked << qint64(2);
    }
    void devicesFollowTyping() {
        QFETCH(StatusFilter, status);
        QFETCH(qint64, packageID);
        const QList<DeviceRecord> list = mixedDevices(large);
        AdminPackage alpha;
        alpha.id = 1;
        alpha.name = QStringLiteral("Alpha");
        AdminPackage special;
        special.id = 2;
        special.name = QString::fromUtf8("Gói Đặc Biệt");
        DeviceListModel model;
        model.setPackages({alpha, special});
        model.setDevices(list);
        QTRY_COMPARE(model.devices().size(), list.size());
        const QString packageName = packageID == 1 ? alpha.name : special.name;
        // Each device's four texts, lower-cased once.
        QList<QStringList> texts;
        for (const DeviceRecord& device : list)
            texts.append({device.deviceName.toString().toLower(), device.uuid.toString().toLower(),
                          device.keyCode.toString().toLower(),
                          device.packageName.text().toLower()});
        const QList<int> order = newestFirst(list);
        const QStringList typed{"m",       "má",    "máy",   "máy 1",  "máy 12", "máy 1",
                                "đ",       "đế",    "đếm 3", "udid-7", "key-4",  "k",
                                "alpha",   "alp",   "gói đ", "biệt",   "1",      "12",
                                "máy đếm", "MÁY Đ", "x",     QString()};
        for (const QString& search : typed) {
            model.setFilter(search, status, packageID);
            const QString lower = search.toLower();
            QList<int> expected;
            for (const int i : order) {
                const DeviceRecord& device = list.at(i);
                const bool found =
                    std::any_of(texts.at(i).cbegin(), texts.at(i).cend(),
                                [&](const QString& text) { return text.contains(lower); });
                if (found && (packageID == 0 || device.packageName == packageName) &&
                    (status == StatusFilter::all ||
                     device.isLocked == (status == StatusFilter::locked)))
                    expected.append(i);
            }
            QCOMPARE(model.shownRows(), expected);
        }
    }

    void devicesNewestFirstOnceIndexed() {
        DeviceListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFilter(QStringLiteral("máy 1"), StatusFilter::all, 0);
        const QList<DeviceRecord> list = devices(large);
        model.setDevices(list);
        QCOMPARE(model.rowCount(), 0);
        QTRY_COMPARE(model.devices().size(), list.size());

        const QList<int> order = DeviceListRules::newestFirstOrder(list);
        QCOMPARE(model.newestFirst(), order);
        QList<int> expected;
        for (const int i : order) {
            if (list.at(i).deviceName.toString().toLower().contains(QStringLiteral("máy 1")))
                expected.append(i);
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(model.shownRows(), expected);
        // The filters keep working on the new index.
        model.setFilter(QStringLiteral("udid-4"), StatusFilter::all, 0);
        QCOMPARE(model.rowCount(), int(matching(list, QStringLiteral("udid-4"), [](auto& d) {
                                           return QStringList{d.uuid.toString()};
                                       }).size()));
    }

    void packagesOnceIndexed() {
        PackageListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<AdminPackage> list;
        for (int i = 0; i < large; ++i) {
            AdminPackage package;
            package.id = i + 1;
            package.name = QStringLiteral("Gói %1").arg(i);
            package.maintenanceEnabled = i % 4 == 0;
            list.append(package);
        }
        model.setSearch(QStringLiteral("gói 99"));
        model.setPackages(list);
        QTRY_COMPARE(model.packages().size(), list.size());
        QCOMPARE(model.maintenanceCount(), (large + 3) / 4);
        QCOMPARE(model.shownRows(), matching(list, QStringLiteral("gói 99"),
                                             [](auto& p) { return QStringList{p.name}; }));
    }

    // A long list's searched texts lie in one block: a package costs its folded bytes and an
    // offset per text, not a string per text.
    void packagesIndexHeldInOneBlock() {
        constexpr int count = 20000;
        QList<AdminPackage> list;
        list.reserve(count);
        for (int i = 0; i < count; ++i) {
            AdminPackage package;
            package.id = i + 1;
            package.name = QStringLiteral("Gói %1").arg(i);
            package.contactLink = QStringLiteral("https://example.com/p/%1").arg(i);
            list.append(package);
        }
        PackageListModel model;
        malloc_trim(0);
        const size_t before = largeListHeapInUse();
        model.setPackages(list);
        QTRY_COMPARE(model.packages().size(), list.size());
        QTRY_VERIFY(!model.isIndexing());
        const double perPackage = double(largeListHeapInUse() - before) / count;
        // About 35 folded bytes, two offsets, a shown row and the model's bookkeeping; a string
        // per folded text would take well over 100.
        QVERIFY2(perPackage <= 88, qPrintable(QString::number(perPackage)));
        model.setSearch(QStringLiteral("P/19999"));
        QCOMPARE(model.shownRows(), QList<int>{count - 1});
    }

    // The worker filters a long list under the filters it started with; filters changed before
    // its rows are swapped in still decide what the new list shows.
    void filtersChangedWhileIndexing() {
        KeyListModel keyModel;
        QAbstractItemModelTester keyTester(&keyModel,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
        DeviceListModel deviceModel;
        QAbstractItemModelTester deviceTester(
            &deviceModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<LicenseKey> keyList = keys(large, QStringLiteral("CODE"));
        const QList<DeviceRecord> deviceList = devices(large);
        keyModel.setFilters(QStringLiteral("code-1"), StatusFilter::all, 0);
        deviceModel.setFilter(QStringLiteral("udid-1"), StatusFilter::all, 0);
        keyModel.setKeys(keyList);
        deviceModel.setDevices(deviceList);
        keyModel.setFilters(QStringLiteral("code-4"), StatusFilter::locked, 0);
        deviceModel.setFilter(QStringLiteral("key-4"), StatusFilter::active, 0);
        QTRY_COMPARE(keyModel.keys().size(), keyList.size());
        QTRY_COMPARE(deviceModel.devices().size(), deviceList.size());

        QList<int> expectedKeys;
        for (const int i : matching(keyList, QStringLiteral("code-4"),
                                    [](auto& key) { return QStringList{key.code.toString()}; }))
            if (keyList.at(i).isLocked)
                expectedKeys.append(i);
        QVERIFY(!expectedKeys.isEmpty());
        QCOMPARE(keyModel.shownRows(), expectedKeys);
        QList<int> expectedDevices;
        for (const int i : DeviceListRules::newestFirstOrder(deviceList))
            if (!deviceList.at(i).isLocked &&
                deviceList.at(i).keyCode.toString().toLower().contains(QStringLiteral("key-4")))
                expectedDevices.append(i);
        QVERIFY(!expectedDevices.isEmpty());
        QCOMPARE(deviceModel.shownRows(), expectedDevices);
    }

    // The swap of a long list's index on the GUI thread frees nothing of the list it replaces: its
    // shown rows and positions go with its index to a worker (megabytes for a million rows).
    void replacedIndexFreedOnWorker() {
        DeviceListModel model;
        model.setFilter(QStringLiteral("máy"), StatusFilter::active, 0);
        const int count = 100'000;
        model.setDevices(devices(count));
        QTRY_COMPARE(model.devices().size(), count);
        const QList<int> replacedRows = model.shownRows();
        QVERIFY(!replacedRows.isEmpty());

        QList<DeviceRecord> next = devices(count);
        next.first().deviceName = QStringLiteral("Máy mới");
        model.setDevices(next);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        {
            const PoolHeld held;
            const qint64 before = bytesInUse();
            QTRY_VERIFY(!model.isIndexing());
            QCOMPARE(model.devices().first().deviceName, QStringLiteral("Máy mới"));
            // Not even the positions, a number per shown row, were let go here.
            QVERIFY2(before - bytesInUse() < count / 2 * qint64(sizeof(int)) / 2,
                     qPrintable(QString::number(before - bytesInUse())));
            QVERIFY(!replacedRows.isDetached());
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QVERIFY(replacedRows.isDetached());
    }

    // The same for the keys: the rows a new index replaces go with the old index to a worker.
    void replacedKeyRowsFreedOnWorker() {
        KeyListModel model;
        model.setFilters(QStringLiteral("code"), StatusFilter::all, 0);
        const int count = 100'000;
        model.setKeys(keys(count, QStringLiteral("CODE")));
        QTRY_COMPARE(model.keys().size(), count);
        const QList<int> replacedRows = model.shownRows();
        QCOMPARE(replacedRows.size(), count);

        model.setKeys(keys(count, QStringLiteral("CODE-NEW")));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        {
            const PoolHeld held;
            QTRY_VERIFY(!model.isIndexing());
            QVERIFY(model.keyAt(0).code.toString().startsWith(QStringLiteral("CODE-NEW-")));
            QVERIFY(!replacedRows.isDetached());
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QVERIFY(replacedRows.isDetached());
    }

    // A list handed in while the index of an earlier one is built wins, whichever finishes last.
    void newerListWins_data() {
        QTest::addColumn<int>("newerCount");
        QTest::newRow("long after long") << large + 500;
        QTest::newRow("short after long") << 10;
    }
    void newerListWins() {
        QFETCH(int, newerCount);
        KeyListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setKeys(keys(large * 4, QStringLiteral("STALE")));
        const QList<LicenseKey> newer = keys(newerCount, QStringLiteral("NEW"));
        model.setKeys(newer);
        QTRY_COMPARE(model.keys(), newer);
        // Once every build is over, still the newer list and its rows.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(model.keys(), newer);
        QCOMPARE(model.rowCount(), newerCount);
        QVERIFY(model.keyAt(0).code.toString().startsWith(QStringLiteral("NEW-")));
    }

    // A model destroyed while its index is built takes nothing from the build: the result is
    // applied to no object and freed when the build ends, so the lists handed in are held by
    // the test alone again.
    void destroyedWhileIndexing() {
        const QList<LicenseKey> keyList = keys(large, QStringLiteral("CODE"));
        const QList<DeviceRecord> deviceList = devices(large);
        const QList<AdminPackage> packageList(large);
        auto* keyModel = new KeyListModel;
        auto* deviceModel = new DeviceListModel;
        auto* packageModel = new PackageListModel;
        keyModel->setKeys(keyList);
        deviceModel->setDevices(deviceList);
        packageModel->setPackages(packageList);
        // Each list is shared with the build under way on a worker.
        QVERIFY(!keyList.isDetached());
        QVERIFY(!deviceList.isDetached());
        QVERIFY(!packageList.isDetached());
        delete keyModel;
        delete deviceModel;
        delete packageModel;
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(keyList.isDetached());
        QVERIFY(deviceList.isDetached());
        QVERIFY(packageList.isDetached());
    }
};

QTEST_MAIN(tst_LargeListModels)
#include "tst_LargeListModels.moc"
