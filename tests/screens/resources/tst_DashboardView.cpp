/*
 * Checks the dashboard page and the rules behind it: which keys count as active, when the
 * placeholder shows, which packages and activations are listed, how quotas read, and where clicks
 * and Tab lead. Small builders make the records; a test hands them to DashboardRules, to a
 * DashboardView or to both and compares the outcome with worked values. The clock is frozen before
 * each test and released after it, so expiry does not depend on when the tests run. Tests of
 * clicks, Tab order and layout put the page in a shown window, which then owns it.
 */
#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DashboardActivationRow.h"
#include "DashboardLinkButton.h"
#include "DashboardMetricCard.h"
#include "DashboardPackageRow.h"
#include "DashboardRules.h"
#include "DashboardView.h"
#include "ListClock.h"
#include "ScreenTestSupport.h"
#include "TestMain.h"
#include "UserQuotaBar.h"

#include <QApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 dashboardNow = 1'800'000'000'000; // a fixed instant, in ms

// Without an expiry, expiresAt is left as a new LicenseKey has it, which stands for a key that
// does not expire. Passing 0 instead would mean one that expired at the epoch.
LicenseKey dashboardKey(qint64 id, bool locked, std::optional<qint64> expiresMs) {
    LicenseKey k;
    k.id = id;
    k.isLocked = locked;
    if (expiresMs)
        k.expiresAt = QDateTime::fromMSecsSinceEpoch(*expiresMs, Qt::UTC);
    return k;
}

// The counts follow from the id, so a test can work out the texts: id 1 gives 2 keys and 1 device,
// id 3 gives 6 and 3.
AdminPackage dashboardPackage(qint64 id, const QString& name, bool maintenance = false) {
    AdminPackage p;
    p.id = id;
    p.name = name;
    p.maintenanceEnabled = maintenance;
    p.totalKeys = id * 2;
    p.deviceCount = id;
    return p;
}

// A null name (the default) is replaced by one made from the id, such as "D3". An empty but
// non-null name is kept, which activationRows needs to test a device without a name.
DeviceRecord dashboardDevice(qint64 id, qint64 activatedMs, const QString& name = QString()) {
    DeviceRecord d;
    d.id = id;
    d.deviceName = name.isNull() ? QStringLiteral("D%1").arg(id) : name;
    d.packageName = QStringLiteral("Alpha");
    d.activatedAt = QDateTime::fromMSecsSinceEpoch(activatedMs, Qt::UTC);
    return d;
}

// Reduces the records to their ids in list order, so one QCOMPARE checks both the choice and the
// order.
QList<qint64> ids(const QList<DeviceRecord>& devices) {
    QList<qint64> result;
    for (const DeviceRecord& d : devices)
        result.append(d.id);
    return result;
}

} // namespace

// Qt Test calls the private slots by name: a slot ending in _data fills the table for the test it
// is named after, and init and cleanup run around every row of that table.
class TestDashboardView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Has to run before a view is built, because the view counts active keys against this clock.
    void init() { ListClock::setNowForTesting(dashboardNow); }
    // Also runs after a failed test, so the frozen instant never leaks into the next one.
    void cleanup() { ListClock::setNowForTesting(std::nullopt); }

    // A key counts when it is not locked and either has no expiry or expires strictly after now.
    // The first row and the "one ms later" row sit on the two sides of that limit.
    void activeKeys_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<qint64>("expiresIn"); // ms after now; -1'000'000'000: no expiry
        QTest::addColumn<bool>("counted");
        // The LL suffix is needed: the column is declared qint64, and Qt Test aborts on a row
        // whose value has another type, such as a plain int.
        QTest::newRow("expires at now") << false << 0LL << false;
        QTest::newRow("one second later") << false << 1000LL << true;
        QTest::newRow("one ms later") << false << 1LL << true;
        QTest::newRow("expired") << false << -1000LL << false;
        QTest::newRow("no expiry") << false << -1'000'000'000LL << true;
        QTest::newRow("locked, future") << true << 86'400'000LL << false;
        QTest::newRow("locked, no expiry") << true << -1'000'000'000LL << false;
    }
    void activeKeys() {
        QFETCH(bool, locked);
        QFETCH(qint64, expiresIn);
        QFETCH(bool, counted);
        LicenseKey k = dashboardKey(1, locked, std::nullopt);
        // The marker is compared before it is used as an offset. As an offset it would mean an
        // expiry some eleven and a half days ago, and the "no expiry" row would expect the wrong
        // count.
        if (expiresIn != -1'000'000'000)
            k.expiresAt = QDateTime::fromMSecsSinceEpoch(dashboardNow + expiresIn, Qt::UTC);
        const QList<LicenseKey> keys{k};
        // The rule gets the instant as an argument here, so this check does not depend on the
        // frozen clock.
        QCOMPARE(DashboardRules::activeKeyCount(keys, dashboardNow), counted ? 1 : 0);
        // The view counts against the same clock.
        DashboardView view({}, {}, keys, {}, {}, false);
        QCOMPARE(view.activeKeys(), counted ? 1 : 0);
        QCOMPARE(view.activeKeysText(), QString::number(counted ? 1 : 0));
    }

    // The placeholder needs all three conditions: loading, no packages and no keys. Each later row
    // breaks exactly one of them.
    void placeholder_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("packages");
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("shows");
        QTest::newRow("first load") << true << 0 << 0 << true;
        QTest::newRow("load with a package") << true << 1 << 0 << false;
        QTest::newRow("load with a key") << true << 0 << 1 << false;
        QTest::newRow("not loading, empty") << false << 0 << 0 << false;
    }
    void placeholder() {
        QFETCH(bool, loading);
        QFETCH(int, packages);
        QFETCH(int, keys);
        QFETCH(bool, shows);
        QList<AdminPackage> packageList;
        for (int i = 0; i < packages; ++i)
            packageList.append(dashboardPackage(i + 1, QStringLiteral("P")));
        QList<LicenseKey> keyList;
        for (int i = 0; i < keys; ++i)
            keyList.append(dashboardKey(i + 1, false, std::nullopt));
        QCOMPARE(DashboardRules::showsPlaceholder(loading, packageList, keyList), shows);
        // On the heap because the window's layout makes the window its parent, and the window
        // deletes it. A view on the stack would be destroyed twice.
        auto* view = new DashboardView({}, packageList, keyList, {}, {}, loading);
        ScreenWindow window(view);
        QCOMPARE(view->showsPlaceholder(), shows);
        // The load ends: the real page shows.
        view->setLoading(false);
        // The lists have not changed since the view was built, so in the first row the loading
        // flag alone takes the placeholder away.
        QVERIFY(!view->showsPlaceholder());
    }

    // One count above the limit of four, one exactly at it and one below.
    void firstFourPackages_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("five") << 5;
        QTest::newRow("four") << 4;
        QTest::newRow("one") << 1;
    }
    void firstFourPackages() {
        QFETCH(int, count);
        QList<AdminPackage> packages;
        // Only the second package is under maintenance, so the two badge texts can be told apart
        // by row.
        for (int i = 1; i <= count; ++i)
            packages.append(dashboardPackage(i, QStringLiteral("Package %1").arg(i), i == 2));
        DashboardView view({}, packages, {}, {}, {}, false);
        const QList<DashboardPackageRow*> rows = view.packageRows();
        const int shown = std::min(count, 4);
        QCOMPARE(rows.size(), shown);
        for (int i = 0; i < shown; ++i) {
            // Ids start at 1 and rows at 0. With five packages the rows show ids 1 to 4, the first
            // four in list order, and the fifth is left out.
            QCOMPARE(rows.at(i)->package().id, i + 1);
            // Dividers between rows, none after the last shown.
            QCOMPARE(view.packageDividers().at(i) != nullptr, i < shown - 1);
        }
        QCOMPARE(rows.at(0)->badgeText(), QStringLiteral("Active"));
        if (shown > 1)
            QCOMPARE(rows.at(1)->badgeText(), QStringLiteral("Maintenance"));
        // Package 1 was built with 1 * 2 keys and 1 device.
        QCOMPARE(rows.at(0)->countsText(), QStringLiteral("2 Key · 1 Device"));
        // The button pointer is null as soon as there is a package; controlsOnlyNavigate tests the
        // button on a page without any.
        QVERIFY(!view.createPackageButton());
    }

    void newestActivations() {
        // Ids 3 and 4 share an instant: they keep their list order.
        const QList<DeviceRecord> devices{
            dashboardDevice(1, dashboardNow - 5000), dashboardDevice(2, dashboardNow - 1000),
            dashboardDevice(3, dashboardNow - 3000), dashboardDevice(4, dashboardNow - 3000),
            dashboardDevice(5, dashboardNow - 9000), dashboardDevice(6, dashboardNow - 2000)};
        // Sorted by age, the list is id 2 (1 s), 6 (2 s), 3 and 4 (3 s each), 1 (5 s) and 5 (9 s).
        // The cut after four drops 1 and 5.
        QCOMPARE(ids(DashboardRules::newestActivations(devices)), (QList<qint64>{2, 6, 3, 4}));
        // A list shorter than four is returned whole, still newest first.
        QCOMPARE(ids(DashboardRules::newestActivations(devices.mid(0, 2))), (QList<qint64>{2, 1}));
        QVERIFY(DashboardRules::newestActivations({}).isEmpty());

        DashboardView view({}, {}, {}, devices, {}, false);
        QList<qint64> shown;
        // The page has to show the same four in the same order as the rule gives them.
        for (DashboardActivationRow* row : view.activationRows())
            shown.append(row->device().id);
        QCOMPARE(shown, (QList<qint64>{2, 6, 3, 4}));
    }

    // The partial order agrees with a full stable sort on many instants with repeats.
    void newestActivationsMatchAStableSort() {
        // The fixed seed gives the same data on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        QList<DeviceRecord> devices;
        // 2000 devices fall on at most 50 instants, one second apart, so about 40 share each one.
        // The top four are then decided mainly by list order, which is the part an unstable
        // partial sort would get wrong.
        for (int i = 0; i < 2000; ++i)
            devices.append(dashboardDevice(i, dashboardNow - random.bounded(50) * 1000));
        QList<DeviceRecord> sorted = devices;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const DeviceRecord& a, const DeviceRecord& b) {
                             // Greater-than puts the newest first. It has to stay strict: with >=
                             // equal instants would break the ordering that std::stable_sort
                             // requires.
                             return a.activatedAt > b.activatedAt;
                         });
        QCOMPARE(ids(DashboardRules::newestActivations(devices)), ids(sorted.mid(0, 4)));
    }

    void activationRows() {
        // QString("") is empty but not null, so the builder keeps it and the row has to fall back
        // to the word for a device.
        DashboardView view({}, {}, {}, {dashboardDevice(1, dashboardNow, QString(""))}, {}, false);
        QCOMPARE(view.activationRows().first()->shownName(), AppLocalizer::localized("Device"));
        DashboardView spaces({}, {}, {}, {dashboardDevice(1, dashboardNow, QStringLiteral("   "))},
                             {}, false);
        // Only an empty name is replaced. One made of spaces is shown untrimmed.
        QCOMPARE(spaces.activationRows().first()->shownName(), QStringLiteral("   "));
    }

    // A limit of 0 and one of -1 both read as no limit. Without an account the counts come from
    // the summary and the name is a dash.
    void account_data() {
        QTest::addColumn<bool>("hasAccount");
        QTest::addColumn<qint64>("maxPackages");
        QTest::addColumn<qint64>("maxKeys");
        QTest::addColumn<QString>("packageText");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("name");
        QTest::newRow("no account") << false << 0LL << 0LL << "4/∞"
                                    << "9/∞"
                                    << "—";
        QTest::newRow("no limits") << true << 0LL << -1LL << "2/∞"
                                   << "9/∞"
                                   << "an";
        QTest::newRow("limits") << true << 3LL << 10LL << "2/3"
                                << "9/10"
                                << "an";
    }
    void account() {
        QFETCH(bool, hasAccount);
        QFETCH(qint64, maxPackages);
        QFETCH(qint64, maxKeys);
        QFETCH(QString, packageText);
        QFETCH(QString, keyText);
        QFETCH(QString, name);
        // The summary has 4 packages but the account below has used 2, so the package text tells
        // which source was taken. The key count is 9 in both and cannot tell them apart.
        DashboardSummary summary{4, 9, 1, 0};
        QList<AdminUser> users;
        if (hasAccount) {
            AdminUser u;
            u.username = QStringLiteral("an");
            u.used_packages = 2;
            u.max_packages = maxPackages;
            u.used_keys = 9;
            u.max_keys = maxKeys;
            users.append(u);
        }
        DashboardView view(summary, {}, {}, {}, users, false);
        QCOMPARE(view.accountName(), name);
        // The text is worked out again from the values the bar holds, so this checks the numbers
        // handed to the bar and how they are written.
        QCOMPARE(UserQuotaBar::look(view.packageBar()->used(), view.packageBar()->max()).countText,
                 packageText);
        QCOMPARE(UserQuotaBar::look(view.keyBar()->used(), view.keyBar()->max()).countText,
                 keyText);
        // Nine keys out of ten already take the warning colour, before the limit itself is
        // reached.
        if (maxKeys == 10)
            QVERIFY(UserQuotaBar::look(9, 10).color == DS::warning());
    }

    // Every control names its section once and opens nothing.
    void controlsOnlyNavigate() {
        // No packages, so that the create button exists, and one device, so that there is an
        // activation row to click at the end.
        auto* view = new DashboardView({}, {}, {}, {dashboardDevice(1, dashboardNow)}, {}, false);
        ScreenWindow window(view);
        QSignalSpy spy(view, &DashboardView::navigate);
        QList<QPair<QWidget*, SidebarSection>> controls;
        // The cards are checked by position: packages, keys, devices, and a fourth that leads to
        // the keys section too.
        const QList<DashboardMetricCard*> metrics = view->metricCards();
        controls.append({metrics.at(0), SidebarSection::packages});
        controls.append({metrics.at(1), SidebarSection::keys});
        controls.append({metrics.at(2), SidebarSection::devices});
        controls.append({metrics.at(3), SidebarSection::keys});
        controls.append({view->packagesViewAll(), SidebarSection::packages});
        controls.append({view->createPackageButton(), SidebarSection::packages});
        controls.append({view->securityButton(), SidebarSection::security});
        controls.append({view->devicesViewAll(), SidebarSection::devices});
        for (const auto& [control, section] : controls) {
            QVERIFY(control);
            // The spy keeps collecting, so it is emptied before each click; a size of 1 then means
            // this control signalled exactly once.
            spy.clear();
            QTest::mouseClick(control, Qt::LeftButton);
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy.first().first().value<SidebarSection>(), section);
            QVERIFY(openDialogs().isEmpty());
        }
        // With packages, each package row leads to the packages section.
        view->setPackages({dashboardPackage(1, QStringLiteral("Alpha"))});
        // The arriving package takes the create button away, so the pointers gathered in the list
        // above are not used from here on.
        QVERIFY(!view->createPackageButton());
        spy.clear();
        QTest::mouseClick(view->packageRows().first(), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().value<SidebarSection>(), SidebarSection::packages);
        // Activation rows are no controls.
        spy.clear();
        QTest::mouseClick(view->activationRows().first(), Qt::LeftButton);
        // The signal would be emitted during the click itself, so the count can be read at once
        // without waiting.
        QCOMPARE(spy.size(), 0);
    }

    // Tab goes through the page as it reads: the package card's "View all", its rows (or its
    // create button), then the account card and the activations card, also for package rows made
    // when the data arrives after the page.
    void tabFollowsThePage_data() {
        QTest::addColumn<int>("atFirst");  // packages the page is built with
        QTest::addColumn<int>("arriving"); // packages that arrive afterwards; -1: none arrive
        QTest::newRow("rows arrive") << 0 << 2;
        QTest::newRow("rows at first") << 2 << -1;
        QTest::newRow("no packages") << 0 << -1;
        QTest::newRow("rows replaced") << 1 << 3;
    }
    void tabFollowsThePage() {
        // -1 and 0 differ: with -1 setPackages is not called at all, while 0 would hand over an
        // empty list.
        QFETCH(int, atFirst);
        QFETCH(int, arriving);
        const auto packages = [](int count) {
            QList<AdminPackage> list;
            for (int i = 0; i < count; ++i)
                list.append(dashboardPackage(i + 1, QStringLiteral("P%1").arg(i)));
            return list;
        };
        auto* view = new DashboardView({}, packages(atFirst), {}, {}, {}, false);
        ScreenWindow window(view, QSize(1100, 900));
        // A widget only reports focus while its window is active, so the window is activated
        // before any focus check.
        QApplication::setActiveWindow(&window.window);
        QVERIFY(QTest::qWaitForWindowActive(&window.window));
        if (arriving >= 0)
            view->setPackages(packages(arriving));
        const int shown = arriving >= 0 ? arriving : atFirst;
        QTRY_COMPARE(view->packageRows().size(), shown);
        // New rows show once the event loop comes round.
        QTRY_VERIFY([view] {
            const QList<DashboardPackageRow*> rows = view->packageRows();
            return std::all_of(rows.cbegin(), rows.cend(),
                               [](const DashboardPackageRow* row) { return row->isVisible(); });
        }());

        // Finds the link through the object name of its card. The card must exist, since the
        // result of the first search is used unchecked.
        const auto linkIn = [view](const char* card) {
            return view->findChild<QWidget*>(QLatin1String(card))
                ->findChild<DashboardLinkButton*>();
        };
        // For two packages the expected stops are the "View all" link, the two rows, the account
        // link and the activations link, five in all. Without packages the create button takes the
        // place of the rows, which makes four.
        QList<QWidget*> expected{linkIn("dashboardPackages")};
        for (DashboardPackageRow* row : view->packageRows())
            expected.append(row);
        if (shown == 0)
            expected.append(view->findChild<QWidget*>("dashboardCreatePackage"));
        expected.append(linkIn("dashboardAccount"));
        expected.append(linkIn("dashboardActivations"));

        QList<QWidget*> stops{expected.first()};
        // The walk starts at a known widget, so whatever had the focus after the window opened
        // does not matter.
        expected.first()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(expected.first()->hasFocus());
        // Tab is pressed once less than there are stops. The loop ends even if the focus strays,
        // and the comparison afterwards shows at which stop it did.
        while (stops.size() < expected.size()) {
            // The key goes to whatever has the focus now, as real typing would, and not to the
            // widget the test expects there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops.append(QApplication::focusWidget());
        }
        QCOMPARE(stops, expected);
    }

    // The focus ring of a "View all" link stands off its words, as other rings do, instead of
    // touching them.
    void viewAllRingStandsOffTheText() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Gives the focus another place to be, so the link can be drawn once without its ring.
        auto* before = new QPushButton(QStringLiteral("Before"));
        layout->addWidget(before);
        auto* link = new DashboardLinkButton(QStringLiteral("View all"));
        layout->addWidget(link, 0, Qt::AlignLeft);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        const QImage plain = link->grab().toImage();
        // Sets the focus with the Tab reason, as keyboard use would. Nothing else changes between
        // the two pictures, so a pixel that differs belongs to the ring.
        link->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(link->hasFocus());
        const QImage ringed = link->grab().toImage();
        // The pictures are compared pixel by pixel at the same coordinates, which needs equal
        // sizes.
        QCOMPARE(ringed.size(), plain.size());

        // Pictures are in device pixels, while the text box is in logical units. At a ratio of 2
        // the centre of pixel 5 lies at 5.5 / 2 = 2.75.
        const qreal ratio = plain.devicePixelRatio();
        const QFontMetrics title(DSFont::system(13));
        const int textWidth = title.horizontalAdvance(link->text());
        // Rebuilds the box of the text, taken to be centred in the link: a link 60 wide with a
        // text 44 wide has it from 8 to 52. The font must match the one the link draws with.
        const QRectF text((link->width() - textWidth) / 2.0,
                          (link->height() - title.height()) / 2.0, textWidth, title.height());
        constexpr qreal gap = 2;
        int ring = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) == ringed.pixel(x, y))
                    continue;
                ++ring;
                const QPointF at((x + 0.5) / ratio, (y + 0.5) / ratio);
                // The distance to the nearest edge, or 0 between the edges. A pixel 3 left of the
                // box and 4 above it is hypot(3, 4) = 5 away; one inside the box is 0 away and
                // fails.
                const qreal dx = std::max({text.left() - at.x(), 0.0, at.x() - text.right()});
                const qreal dy = std::max({text.top() - at.y(), 0.0, at.y() - text.bottom()});
                QVERIFY2(std::hypot(dx, dy) >= gap,
                         qPrintable(QStringLiteral("ring at %1,%2 beside the text %3 wide")
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(textWidth)));
            }
        }
        // Without this the test would pass when no ring is drawn at all, since the loop would then
        // have nothing to check.
        QVERIFY(ring > 0);
    }

    // A row of four counts and the two cards side by side when wide; the grid and the column
    // when narrow.
    void fitsOrFallsBack() {
        auto* view = new DashboardView({}, {dashboardPackage(1, QStringLiteral("Alpha"))}, {}, {},
                                       {}, false);
        ScreenWindow window(view, QSize(1100, 800));
        // Retried because the layout settles only after the window has been shown and resized.
        QTRY_VERIFY(view->metricsInOneRow());
        QVERIFY(view->overviewInOneRow());
        QTRY_COMPARE(view->accountCard()->width(), DashboardView::accountCardWidth);
        // The package card takes the rest of the row.
        auto* packages = view->findChild<QWidget*>(QStringLiteral("dashboardPackages"));
        // The 20 is the space between the two cards. The sum only fits if the row fills its parent
        // without margins.
        QCOMPARE(packages->width() + 20 + DashboardView::accountCardWidth,
                 packages->parentWidget()->width());
        // The same page is made narrow while it is open, so this also covers switching from one
        // arrangement to the other.
        window.window.resize(620, 800);
        QTRY_VERIFY(!view->metricsInOneRow());
        QVERIFY(!view->overviewInOneRow());
        // Stacked under the package card, the account card gives up its fixed width and stretches.
        QTRY_VERIFY(view->accountCard()->width() > DashboardView::accountCardWidth);
        const QList<DashboardMetricCard*> metrics = view->metricCards();
        // The first two cards share a line and the third starts below it, so the four counts stand
        // in two columns.
        QCOMPARE(metrics.at(0)->y(), metrics.at(1)->y());
        QVERIFY(metrics.at(2)->y() > metrics.at(0)->y());
    }

    // The store's changes reach the page; the derived values follow keys and devices.
    void followsItsData() {
        DashboardView view({}, {}, {}, {}, {}, false);
        view.setKeys(
            {dashboardKey(1, false, std::nullopt), dashboardKey(2, false, dashboardNow + 1000)});
        // Both keys count: one has no expiry and the other ends one second after the frozen
        // instant.
        QCOMPARE(view.activeKeys(), 2);
        view.setDevices({dashboardDevice(1, dashboardNow - 10), dashboardDevice(2, dashboardNow)});
        // Device 2 was activated 10 ms after device 1, so it comes first although it is second in
        // the list.
        QCOMPARE(view.activationRows().first()->device().id, 2);
        view.setSummary({7, 8, 9, 10});
        // The fourth summary value belongs to the fourth card.
        QCOMPARE(view.metricCards().at(3)->value(), 10);
    }
};

// The test class is declared in this source file, so its moc output has to be included at the end;
// without it the class would have no meta-object and would not link.
PELMAR_TEST_MAIN(TestDashboardView)
#include "tst_DashboardView.moc"
