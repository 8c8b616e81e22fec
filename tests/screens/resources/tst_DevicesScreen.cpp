/*
 * Checks the device list from its model up to the running screen: filters, order, secrecy of UDID
 * and key code, empty states and the unlock request. The model tests load packages and devices,
 * apply a filter and compare the ids of the rows left; the screen tests work real widgets by key
 * and mouse, then read the same model or the open detail sheet. Ages count back from one fixed
 * instant, which also serves as the clock during a test. The two sheet tests sign in through the
 * fixture context and set the service's answer before the click that sends the request.
 */
#include "../../state/StoreFixture.h"

#include "AppLocalizer.h"
#include "DSActionButton.h"
#include "DSInfoChip.h"
#include "DSText.h"
#include "DeviceDetailSheet.h"
#include "DeviceListModel.h"
#include "DeviceListRules.h"
#include "DeviceManagementView.h"
#include "ListClock.h"
#include "PackagePicker.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "ResourceStoreBinding.h"
#include "ScreenTestSupport.h"
#include "SensitiveField.h"
#include "TestMain.h"
#include "WorkspaceFilter.h"
#include "WorkspaceSearch.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <numeric>

using namespace StoreFixture;

namespace {

constexpr qint64 devicesNow = 1'800'000'000'000;

// agoMs counts backwards, so a larger value makes an older device: one of 5 ms sorts ahead of one
// of 10 ms in a newest-first list.
DeviceRecord device(qint64 id, const QString& name, const QString& uuid, const QString& code,
                    const QString& package, bool locked, qint64 agoMs) {
    DeviceRecord d;
    d.id = id;
    d.deviceName = name;
    d.uuid = uuid;
    d.keyCode = code;
    d.packageName = package;
    d.isLocked = locked;
    d.activatedAt = QDateTime::fromMSecsSinceEpoch(devicesNow - agoMs, Qt::UTC);
    return d;
}

// Devices 2 and 4 were activated at the same instant.
QList<DeviceRecord> sampleDevices() {
    // Device 2 has no name, a blank inside its UDID and its package in lower case, so it serves
    // the fallback title, the blank search and the exact package match.
    return {
        device(1, QStringLiteral("MacBook Pro của An"), "UUID-AAA", "KEY-111", "Alpha", false, 10),
        device(2, QString(), "uuid bbb", "KEY-222", "alpha", true, 20),
        device(3, QStringLiteral("Pixel 8"), "C3", "K 333", "Beta", false, 5),
        device(4, QStringLiteral("iPad"), "D4", "K-444", "Gamma", true, 20)};
}

AdminPackage package(qint64 id, const QString& name) {
    AdminPackage p;
    p.id = id;
    p.name = name;
    return p;
}

// Alpha exists under ids 1 and 3, and one package has the id 0, which the filter reads as no
// choice. device() fills in a package name but no package id, so a chosen id has to be turned into
// a name before devices are compared.
QList<AdminPackage> samplePackages() {
    return {package(1, "Alpha"), package(2, "Beta"), package(3, "Alpha"), package(0, "Zero")};
}

QList<qint64> shownIds(const DeviceListModel& model) {
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.idAt(row));
    return ids;
}

} // namespace

class TestDevicesScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<Context> ctx;

private Q_SLOTS:
    void init() {
        ListClock::setNowForTesting(devicesNow);
        ctx = std::make_unique<Context>();
    }
    // The reverse of init(): the context is destroyed while the clock is still fixed, and nullopt
    // then lifts the override so that it can't reach the next test.
    void cleanup() {
        ctx.reset();
        ListClock::setNowForTesting(std::nullopt);
    }

    // The unfiltered order 3, 1, 2, 4 follows from the ages 5, 10, 20 and 20 ms; 2 stays ahead of
    // 4 because equal instants keep their list order.
    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<StatusFilter>("status");
        QTest::addColumn<qint64>("packageID");
        QTest::addColumn<QList<qint64>>("ids");
        const StatusFilter all = StatusFilter::all;
        const StatusFilter active = StatusFilter::active;
        const StatusFilter locked = StatusFilter::locked;
        using L = QList<qint64>;
        QTest::newRow("everything, newest first") << "" << all << 0LL << L{3, 1, 2, 4};
        QTest::newRow("name") << "macbook" << all << 0LL << L{1};
        QTest::newRow("name, other case and accents") << "CỦA AN" << all << 0LL << L{1};
        // A u with a combining hook is the same text as the composed letter in the name, so both
        // sides must be normalised. It also tests narrowing: "cu" matches no device, yet the next
        // character makes it match device 1, so that step can't start from the previous empty
        // result.
        QTest::newRow("name, decomposed") << QStringLiteral("cu\u0309a") << all << 0LL << L{1};
        QTest::newRow("accents matter") << "cua" << all << 0LL << L{};
        QTest::newRow("UDID") << "uuid-aaa" << all << 0LL << L{1};
        QTest::newRow("key code") << "key-222" << all << 0LL << L{2};
        QTest::newRow("package name") << "beta" << all << 0LL << L{3};
        // The search isn't trimmed. Devices 3 and 1 have a blank in the name and device 2 in the
        // UDID; device 4 has none.
        QTest::newRow("a single blank") << " " << all << 0LL << L{3, 1, 2};
        QTest::newRow("active") << "" << active << 0LL << L{3, 1};
        QTest::newRow("locked") << "" << locked << 0LL << L{2, 4};
        // Device 2 says "alpha" in lower case and stays out: the package filter is case-sensitive,
        // unlike the search.
        QTest::newRow("package by exact name") << "" << all << 1LL << L{1};
        QTest::newRow("another package of that name") << "" << all << 3LL << L{1};
        QTest::newRow("deleted package") << "" << all << 99LL << L{};
        QTest::newRow("package id 0 is every package") << "" << all << 0LL << L{3, 1, 2, 4};
        QTest::newRow("package and status") << "" << locked << 2LL << L{};
        // The other devices have a k in their key codes too, but their packages aren't Beta.
        QTest::newRow("all three") << "k" << active << 2LL << L{3};
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(StatusFilter, status);
        QFETCH(qint64, packageID);
        QFETCH(QList<qint64>, ids);
        DeviceListModel model;
        // The tester follows the model's signals and reports a broken one, such as a row count
        // that doesn't fit the rows announced, as a failure of the running test.
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPackages(samplePackages());
        model.setDevices(sampleDevices());
        model.setFilter(search, status, packageID);
        QCOMPARE(shownIds(model), ids);
        // Typed letter by letter, narrowing the last result, the answer is the same.
        DeviceListModel typed;
        QAbstractItemModelTester typedTester(
            &typed, QAbstractItemModelTester::FailureReportingMode::QtTest);
        typed.setPackages(samplePackages());
        typed.setDevices(sampleDevices());
        for (int i = 1; i <= search.size(); ++i)
            typed.setFilter(search.left(i), status, packageID);
        // With an empty search the loop doesn't run, so this call is what applies status and
        // package. Otherwise it repeats the last step, which must leave the rows as they are.
        typed.setFilter(search, status, packageID);
        QCOMPARE(shownIds(typed), ids);
    }

    // Texts beyond ASCII, searched as typed and letter by letter.
    void searchBeyondAscii_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("ids");
        using L = QList<qint64>;
        QTest::newRow("Vietnamese name") << QString::fromUtf8("MÁY BÁN") << L{1};
        QTest::newRow("tone matters") << QString::fromUtf8("may ban") << L{};
        QTest::newRow("decomposed") << QString::fromUtf8("ba\u0301n ha\u0300ng") << L{1};
        QTest::newRow("Vietnamese package") << QString::fromUtf8("gói việt") << L{2};
        QTest::newRow("Latin-1 UDID") << QString::fromUtf8("ÆØ") << L{2};
        QTest::newRow("beyond the BMP") << QString::fromUtf8("🚀") << L{3};
        // Device 3's key code has a lone low surrogate right after the k. If it were replaced by a
        // question mark, as conversions to other encodings may do, this search would match
        // wrongly.
        QTest::newRow("no question mark for a lone surrogate") << "k?" << L{};
        QTest::newRow("a lone surrogate") << QString(QChar(0xDC01)) << L{3};
        // 0xD83D is the first of the rocket's two UTF-16 units. Typing the rocket unit by unit
        // passes through this state, and the row has to survive it.
        QTest::newRow("half of a pair") << QString(QChar(0xD83D)) << L{3};
        // Device 1's name ends in "hàng" and its UDID starts with U, so the two joined without a
        // divider would match.
        QTest::newRow("not across texts") << QString::fromUtf8("hàngu") << L{};
    }
    void searchBeyondAscii() {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, ids);
        const QList<DeviceRecord> devices{
            device(1, QString::fromUtf8("Máy bán hàng"), "U-1", "K-1", "Alpha", false, 30),
            device(2, "Pixel", QString::fromUtf8("ÆØ-2"), "K-2", QString::fromUtf8("Gói Việt"),
                   false, 20),
            device(3, QString::fromUtf8("iPad 🚀"), "U-3",
                   QStringLiteral("k") + QChar(0xDC01) + u'3', "Beta", true, 10)};
        DeviceListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDevices(devices);
        model.setFilter(search, StatusFilter::all, 0);
        QCOMPARE(shownIds(model), ids);
        DeviceListModel typed;
        typed.setDevices(devices);
        // No search in this table is empty, so the last step is the whole text and no closing call
        // is needed.
        for (int i = 1; i <= search.size(); ++i)
            typed.setFilter(search.left(i), StatusFilter::all, 0);
        QCOMPARE(shownIds(typed), ids);
    }

    // The search never matches across two of a device's texts, also with line breaks in them.
    void searchStaysWithinOneText() {
        DeviceListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Joining device 1's name and UDID with a line break would let "x\ny" find it, and joining
        // UDID and key code directly would let "yk" find it.
        model.setDevices({device(1, "x", "y", "K", "P", false, 10),
                          device(2, QStringLiteral("a\nb"), "U", "K", "P", false, 20)});
        const StatusFilter all = StatusFilter::all;
        model.setFilter(QStringLiteral("x\ny"), all, 0);
        QCOMPARE(shownIds(model), QList<qint64>{});
        model.setFilter(QStringLiteral("a\nb"), all, 0);
        QCOMPARE(shownIds(model), QList<qint64>{2});
        model.setFilter(QStringLiteral("yk"), all, 0);
        QCOMPARE(shownIds(model), QList<qint64>{});
        // The previous search left no rows and "b" doesn't extend "yk", so this pass has to start
        // from the whole list again.
        model.setFilter(QStringLiteral("b"), all, 0);
        QCOMPARE(shownIds(model), QList<qint64>{2});
    }

    // Odd positions are 50 ms old and even ones 100 ms, so the odd ones come first, rising within
    // each group. The result holds positions in the given list, which here equal the ids.
    void newestFirstKeepsTheOrderOfEqualInstants() {
        QList<DeviceRecord> devices;
        for (int i = 0; i < 6; ++i)
            devices.append(device(i, "D", "U", "K", "P", false, i % 2 == 0 ? 100 : 50));
        QCOMPARE(DeviceListRules::newestFirstOrder(devices), (QList<int>{1, 3, 5, 0, 2, 4}));
    }

    // The order is that of a stable sort by instant, newest first, for instants close together
    // and for instants too far apart to be sorted as one number with the index.
    void newestFirstIsAStableSortByInstant_data() {
        QTest::addColumn<QList<qint64>>("instants");
        QTest::newRow("none") << QList<qint64>{};
        QTest::newRow("one") << QList<qint64>{5};
        QTest::newRow("ties and seconds") << QList<qint64>{3000, 1000, 3000, 2000, 1000, 3000, 0};
        // Cut down to seconds, 1500 and 1001 would be equal and position 1 would come before 2.
        // The right order is 4, 0, 2, 1, 5, 3.
        QTest::newRow("milliseconds") << QList<qint64>{1500, 1001, 1500, 999, 2000, 1001};
        QTest::newRow("before 1970") << QList<qint64>{-5000, 7000, -5000, 0, -1};
        // Lists often come sorted already, either way.
        QTest::newRow("newest first, with ties")
            << QList<qint64>{9000, 9000, 7000, 5000, 5000, 5000};
        // Reading the list backwards would reverse the ties too. The three 3000s must stay in the
        // order 4, 5, 6, giving 7, 4, 5, 6, 3, 1, 2, 0.
        QTest::newRow("oldest first, with ties")
            << QList<qint64>{-4000, 1000, 1000, 2000, 3000, 3000, 3000, 8000};
        QTest::newRow("one instant") << QList<qint64>{4000, 4000, 4000};
        QTest::newRow("sorted but for the last") << QList<qint64>{1000, 2000, 2000, 3000, 1500};
        // The outer values lie 16 * 10^18 apart, more than a qint64 holds (about 9.2 * 10^18), so
        // instants have to be compared, not subtracted.
        QTest::newRow("far apart")
            << QList<qint64>{-8'000'000'000'000'000'000, 8'000'000'000'000'000'000, 0,
                             8'000'000'000'000'000'000, -8'000'000'000'000'000'000};
    }
    void newestFirstIsAStableSortByInstant() {
        QFETCH(QList<qint64>, instants);
        QList<DeviceRecord> devices;
        // device() takes an age, and devicesNow - (devicesNow - instant) gives the instant back.
        // The intermediate value still fits in a qint64 at 8 * 10^18.
        for (const qint64 instant : std::as_const(instants))
            devices.append(
                device(devices.size() + 1, "D", "U", "K", "P", false, devicesNow - instant));
        // The reference sorts positions 0, 1, 2 and so on. The strict greater-than makes equal
        // instants equivalent, so stable_sort leaves them in that order.
        QList<int> expected(devices.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return devices.at(a).activatedAt.toMSecsSinceEpoch() >
                   devices.at(b).activatedAt.toMSecsSinceEpoch();
        });
        QCOMPARE(DeviceListRules::newestFirstOrder(devices), expected);
    }

    // A refresh that drops the chosen package keeps the choice: no device shows until another
    // package is chosen; the package list coming back shows them again.
    void packageFilterFollowsThePackages() {
        DeviceListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPackages(samplePackages());
        model.setDevices(sampleDevices());
        // Package 2 is Beta, which device 3 alone carries. The filter isn't set again below, so
        // the rows change through setPackages() alone.
        model.setFilter(QString(), StatusFilter::all, 2);
        QCOMPARE(shownIds(model), QList<qint64>{3});
        model.setPackages({package(1, "Alpha")});
        QCOMPARE(shownIds(model), QList<qint64>{});
        model.setPackages(samplePackages());
        QCOMPARE(shownIds(model), QList<qint64>{3});
    }

    // The UDID and the key code are searched but never handed out.
    void noSecretInAnyRole() {
        DeviceListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDevices(sampleDevices());
        // Row 2 is device 2, whose empty name makes the title fall back to the localised word.
        QCOMPARE(model.index(2, 0).data(Qt::DisplayRole).toString(),
                 AppLocalizer::localized("Device"));
        for (int row = 0; row < model.rowCount(); ++row) {
            const DeviceRecord& d = model.deviceAt(row);
            for (int role = 0; role < DeviceListModel::FirstItemRole + 16; ++role) {
                const QString text = model.index(row, 0).data(role).toString();
                // contains() is true for an empty string, so this check relies on the sample
                // devices having both a UDID and a key code.
                QVERIFY2(!text.contains(d.uuid.toString()) && !text.contains(d.keyCode.toString()),
                         qPrintable(QStringLiteral("role %1").arg(role)));
            }
        }
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled));
    }

    void emptyStatesAndCount() {
        auto* screen = new DeviceManagementView({}, {}, {}, {});
        // isVisible() is true only when a widget's ancestors are shown too, so the screen needs a
        // window before the count line can be checked.
        ScreenWindow window(screen);
        QVERIFY(screen->panel()->showsEmpty());
        QCOMPARE(screen->panel()->emptyTitle(), QStringLiteral("No devices yet"));
        QCOMPARE(screen->panel()->emptyMessage(),
                 QStringLiteral("Activations will appear here when a device uses a key."));
        QVERIFY(!screen->countLine()->isVisible());

        screen->setDevices(sampleDevices());
        QVERIFY(!screen->panel()->showsEmpty());
        QVERIFY(screen->countLine()->isVisible());
        QCOMPARE(screen->countLine()->text(), QStringLiteral("4 Device"));
        // Nothing waits after the typing, so a short list has to be filtered by the time
        // keyClicks() returns.
        QTest::keyClicks(screen->search()->lineEdit(), QStringLiteral("nothing like it"));
        QVERIFY(screen->panel()->showsEmpty());
        QCOMPARE(screen->panel()->emptyTitle(), QStringLiteral("Không có device nào khớp."));
        QCOMPARE(screen->panel()->emptyMessage(), QStringLiteral("Try another search."));
        QVERIFY(!screen->countLine()->isVisible());
    }

    // The filters are driven as a user drives them.
    void filtersThroughTheControls() {
        auto* screen = new DeviceManagementView(sampleDevices(), samplePackages(), {}, {});
        ScreenWindow window(screen);
        PackagePicker* picker = screen->packagePicker();
        QCOMPARE(picker->currentText(), QStringLiteral("Tất cả"));
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Down); // Alpha, id 1
        QCOMPARE(screen->selectedPackageID(), 1);
        QCOMPARE(shownIds(*screen->model()), QList<qint64>{1});
        // Returns to the first entry and clears the package filter. Left on Alpha, the locked
        // filter below would show nothing, since device 1 is unlocked.
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(shownIds(*screen->model()), (QList<qint64>{3, 1, 2, 4}));
        QTest::mouseClick(screen->statusFilter()->segment(2), Qt::LeftButton);
        QCOMPARE(shownIds(*screen->model()), (QList<qint64>{2, 4}));
    }

    // 100 000 devices make no widget per row.
    void aLongListBuildsNoWidgetPerRow() {
        // The baseline has four devices and the same empty package list, so the two screens differ
        // in their devices alone.
        auto* small = new DeviceManagementView(sampleDevices(), {}, {}, {});
        ScreenWindow smallWindow(small);
        const qsizetype fewWidgets = small->findChildren<QWidget*>().size();

        QList<DeviceRecord> many;
        many.reserve(100'000);
        for (int i = 0; i < 100'000; ++i)
            many.append(
                device(i, QStringLiteral("Device %1").arg(i), "U", "K", "P", i % 3 == 0, i * 1000));
        auto* screen = new DeviceManagementView(many, {}, {}, {});
        ScreenWindow window(screen);
        // A long list is indexed on a worker thread: wait for its rows.
        QTRY_COMPARE(screen->model()->rowCount(), 100'000);
        QCOMPARE(screen->findChildren<ResourceListView*>().size(), 1);
        QCOMPARE(screen->findChildren<QWidget*>().size(), fewWidgets);
        QCOMPARE(screen->countLine()->text(), QStringLiteral("100.000 Device"));
    }

    // Lock by UUID reaches the service; a request that went through closes the sheet that
    // started it.
    void sheetActionsAgainstTheService() {
        AppState& state = ctx->makeSignedIn();
        auto* screen = ResourceStoreBinding::devicesScreen(&state);
        ScreenWindow window(screen);
        // The path uses the UUID U-5, not the numeric id that the sheet shows as #5.
        ctx->service.setAnswer("POST", path("devices/U-5/unlock"), TestService::json(200, "{}"));

        clickRow(screen->panel()->view(), 0);
        // A QPointer turns null when the sheet is destroyed, so it can still be tested afterwards;
        // a plain pointer would dangle.
        QPointer<DeviceDetailSheet> sheet = screen->openSheet();
        QVERIFY(sheet && sheet->isVisible());
        // Locked: the badge shows the lock, the button unlocks in the secondary style.
        QCOMPARE(sheet->badgeSymbol(), QStringLiteral("lock.fill"));
        QCOMPARE(sheet->lockButton()->icon(), QStringLiteral("lock.open.fill"));
        QCOMPARE(sheet->lockButton()->style(), DSActionButton::Style::secondary);
        QCOMPARE(sheet->chips().at(1)->value(), QStringLiteral("#5"));
        QCOMPARE(sheet->chips().at(2)->value(), QStringLiteral("Locked"));
        QVERIFY(!sheet->udidField()->isRevealed());

        QTest::mouseClick(sheet->lockButton(), Qt::LeftButton);
        // Has to be read before the test waits for the answer, because the sheet is gone once the
        // request has succeeded.
        QVERIFY(sheet->lockButton()->isLoading());
        QTRY_VERIFY(!sheet);
        QVERIFY(requestedPaths(ctx->service).contains("POST /api/admin/devices/U-5/unlock"));
    }

    // A refused request leaves the sheet open, usable, on the record as it was.
    void aFailedActionKeepsTheSheet() {
        AppState& state = ctx->makeSignedIn();
        auto* screen = ResourceStoreBinding::devicesScreen(&state);
        ScreenWindow window(screen);
        ctx->service.setAnswer("POST", path("devices/U-5/unlock"),
                               TestService::json(500, errorJson("Nope")));
        clickRow(screen->panel()->view(), 0);
        QPointer<DeviceDetailSheet> sheet = screen->openSheet();
        QTest::mouseClick(sheet->lockButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!sheet->lockButton()->isLoading());
        // The failure is reported through the app state, while the sheet's record must still say
        // locked, since the service refused the unlock.
        QVERIFY(state.errorMessage().has_value());
        QVERIFY(sheet->device().isLocked);
    }
};

// Q_OBJECT is used in a source file here, so the generated .moc has to be included after the
// class.
PELMAR_TEST_MAIN(TestDevicesScreen)
#include "tst_DevicesScreen.moc"
