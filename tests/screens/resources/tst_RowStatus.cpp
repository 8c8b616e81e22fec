/*
 * Puts key and package rows on real list screens and reads each row's status back through its
 * tooltip, its accessible text and, for keys, the painted pixel. Keys come from `statusKey`, whose
 * lock flag and expiry decide the status. The language lives in QSettings and outlasts a test
 * function, so a test sets it before it builds a screen or compares text, and `cleanup` puts it
 * back. The wording of the device count has a table of its own and needs no screen.
 */
#include "ResourceFixture.h"

#include "AppLocalizer.h"
#include "DSBadge.h"
#include "KeyListModel.h"
#include "KeyRowDelegate.h"
#include "PackageListModel.h"
#include "PackageRowDelegate.h"
#include "PreferenceNotifier.h"
#include "ResourceCounts.h"
#include "TestMain.h"

#include <QHelpEvent>
#include <QSettings>
#include <QToolTip>

using namespace ResourceFixture;

namespace {

// The expiry is counted from now, so a negative `expiryDays` gives a key that has already expired:
// -30 lies thirty days back whenever the test runs.
LicenseKey statusKey(qint64 id, bool locked, qint64 expiryDays) {
    LicenseKey k;
    k.id = id;
    k.code = QStringLiteral("CODE-%1").arg(id);
    k.packageID = 1;
    k.packageName = QStringLiteral("Alpha");
    k.type = LicenseKey::KeyType::Static;
    k.maxDevices = 2;
    k.isLocked = locked;
    k.expiresAt = QDateTime::currentDateTimeUtc().addDays(expiryDays);
    return k;
}

// Compares channel by channel, limit included, and ignores alpha: with a tolerance of 24, reds of
// 100 and 124 match, 100 and 125 do not.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The setting is written before the notice goes out, so a listener that reads it in response finds
// the new language.
void setLanguage(const QString& raw) {
    QSettings().setValue(QStringLiteral("Pelmar.language"), raw);
    PreferenceNotifier::instance()->notifyLanguageChanged();
}

// Hovers `point` of a list's rows, as the pointer resting there would.
QString toolTipAt(ResourceListView* view, QPoint point) {
    // The event carries the point in viewport and in screen coordinates. `sendEvent` returns once
    // the event is handled, so the tooltip can be read at once; an empty result means that none is
    // showing.
    QHelpEvent event(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
    QApplication::sendEvent(view->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// The status dot of a list row: its colour tells Locked from Expired, and its word is its tooltip
// and part of the row's accessible text, in the chosen language.
class TestRowStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<Context> ctx;
    // The screens are given the addresses of these forms, so they live in the test object, which
    // outlasts every test function. `init` does not reset them.
    KeyFormData keyForm;
    PackageFormData packageForm;

private Q_SLOTS:
    // Qt Test calls this before each data row too, so the "vi" and "en" runs each get a Context of
    // their own.
    void init() { ctx = std::make_unique<Context>(); }
    // Runs after a failed test as well. A tooltip left showing could be read by the next test's
    // `toolTipAt`, and the language would stay in the settings.
    void cleanup() {
        QToolTip::hideText();
        setLanguage(QStringLiteral("system"));
    }

    void keyRowsShowTheirStatus_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("vi") << "vi";
        QTest::newRow("en") << "en";
    }
    void keyRowsShowTheirStatus() {
        QFETCH(QString, language);
        setLanguage(language);
        AppState& state = ctx->makeSignedIn();
        auto* screen = keysScreen(&state, &keyForm);
        // One key per status, in the order of `words`: unlocked with 30 days left, locked with 30
        // days left, unlocked but 30 days past its expiry.
        screen->setKeys(
            {statusKey(1, false, 30), statusKey(2, true, 30), statusKey(3, false, -30)});
        Window window(screen);
        ResourceListView* view = screen->listPanel()->view();
        QCOMPARE(screen->model()->rowCount(), 3);
        // Grabbed once, before the loop brings up tooltips; the pixels of all three dots are read
        // from this image.
        const QImage image = view->viewport()->grab().toImage();
        const QStringList words{"Active", "Locked", "Expired"};
        QList<QColor> colours;
        for (int row = 0; row < 3; ++row) {
            const QString word = words.at(row);
            const QString shown = AppLocalizer::localized(word);
            const QRect rect = view->visualRect(screen->model()->index(row, 0));
            const QRectF dot = KeyRowDelegate::dotRect(QRectF(rect), screen->model()->keyAt(row),
                                                       screen->model()->nowMSecs());
            // QTRY_COMPARE evaluates its expression again on each try, so the hover is sent anew
            // until the tooltip shows the expected word.
            QTRY_COMPARE(toolTipAt(view, dot.center().toPoint()), shown);
            QVERIFY(screen->model()
                        ->index(row, 0)
                        .data(Qt::AccessibleTextRole)
                        .toString()
                        .endsWith(shown));
            // The rest of the row is heard after it, and the code never.
            const LicenseKey& key = screen->model()->keyAt(row);
            const QString rest =
                screen->model()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
            QVERIFY2(rest.contains(ResourceCounts::deviceUsage(key)), qPrintable(rest));
            QVERIFY(!key.code.isEmpty() && !rest.contains(key.code.toString()));
            // `dotRect` is in logical pixels but the image is in device pixels: at a ratio of 2, a
            // centre of (30, 20) is read at (60, 40).
            const QPoint centre = (dot.center() * image.devicePixelRatio()).toPoint();
            colours.append(image.pixelColor(centre));
            QVERIFY2(near(colours.last(), DSBadge::dotColor(word).color(), 24),
                     qPrintable(word + ": " + colours.last().name()));
        }
        // Locked and Expired never share a colour.
        QVERIFY(!near(colours.at(1), colours.at(2), 24));
        // The expected words come from `localized` too, so without a translation both sides would
        // be the same English word and still match. This makes sure that Vietnamese really
        // differs.
        if (language == u"vi")
            QVERIFY(AppLocalizer::localized("Locked") != QStringLiteral("Locked"));
    }

    // A key's devices line: the plural form follows the active devices, the number read first.
    void keyRowsCountTheirDevices_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en none of one") << "en" << 0 << 1 << "0/1 Devices";
        // The limit has no say in the form: one active device of three is singular, while four of
        // one, below, is plural.
        QTest::newRow("en one of three") << "en" << 1 << 3 << "1/3 Device";
        QTest::newRow("en two of three") << "en" << 2 << 3 << "2/3 Devices";
        QTest::newRow("en over the limit") << "en" << 4 << 1 << "4/1 Devices";
        QTest::newRow("en thousands") << "en" << 1200 << 5000 << "1,200/5,000 Devices";
        // The Vietnamese rows expect the same word whatever the count; what changes is the
        // thousands separator, a dot instead of a comma.
        QTest::newRow("vi over the limit") << "vi" << 4 << 1 << "4/1 Device";
        QTest::newRow("vi thousands") << "vi" << 1200 << 5000 << "1.200/5.000 Device";
    }
    void keyRowsCountTheirDevices() {
        QFETCH(QString, language);
        QFETCH(int, active);
        QFETCH(int, limit);
        QFETCH(QString, shown);
        setLanguage(language);
        LicenseKey k = statusKey(1, false, 30);
        k.activeDevices = active;
        k.maxDevices = limit;
        QCOMPARE(ResourceCounts::deviceUsage(k), shown);
    }

    void packageRowsShowTheirStatus() {
        // The expected status words below are English literals, so the language is fixed rather
        // than left to the system.
        setLanguage(QStringLiteral("en"));
        AppState& state = ctx->makeSignedIn();
        auto* screen = packagesScreen(&state, &packageForm);
        AdminPackage open;
        open.id = 1;
        open.name = QStringLiteral("Alpha");
        // Copied from `open`, so the two packages differ only in id, name and the maintenance
        // flag.
        AdminPackage closed = open;
        closed.id = 2;
        closed.name = QStringLiteral("Beta");
        closed.maintenanceEnabled = true;
        screen->setPackages({open, closed});
        Window window(screen);
        ResourceListView* view = screen->listPanel()->view();
        // Listed in the order given to `setPackages`, since the loop uses one index for both this
        // list and the model's rows.
        const QList<std::pair<AdminPackage, QString>> rows{{open, "Active"},
                                                           {closed, "Maintenance"}};
        for (int row = 0; row < 2; ++row) {
            const QRect rect = view->visualRect(screen->model()->index(row, 0));
            const QRectF dot = PackageRowDelegate::dotRect(QRectF(rect), rows.at(row).first);
            QTRY_COMPARE(toolTipAt(view, dot.center().toPoint()), rows.at(row).second);
            QCOMPARE(screen->model()->index(row, 0).data(Qt::AccessibleTextRole).toString(),
                     rows.at(row).first.name + QStringLiteral(" \u00B7 ") + rows.at(row).second);
        }
    }
};

PELMAR_TEST_MAIN(TestRowStatus)
#include "tst_RowStatus.moc"
