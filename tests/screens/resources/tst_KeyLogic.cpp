/*
 * Tests the rules behind the key list: status word, filters and search, parsing of a day count,
 * and conversion between New York wall-clock time and UTC, plus a check that a long list adds no
 * widgets. Most tests are tables: a _data function supplies rows and its partner runs once for
 * each. The list tests fill a KeyListModel, set filters and compare the ids shown. The sample
 * keys' expiries count from one instant, at which the clock is fixed before each test and released
 * after it; the wall-clock test also changes the process's TZ variable.
 */
#include "AppLanguage.h"

#include "KeyListModel.h"
#include "KeyManagementView.h"
#include "KeyStatus.h"
#include "ListClock.h"
#include "PackageDetailSheet.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "TestSettings.h"
#include "ZoneWallClock.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <ctime>

namespace {
const qint64 now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();

// expiresInMs is relative to now: 0 expires exactly now, -1 a millisecond ago. nullopt leaves
// expiresAt unset, meaning no expiry, and so isn't the same as 0.
LicenseKey key(qint64 id, const QString& code, qint64 packageID, const QString& packageName,
               bool locked, std::optional<qint64> expiresInMs) {
    LicenseKey k;
    k.id = id;
    k.code = code;
    k.packageID = packageID;
    k.packageName = packageName;
    k.type = LicenseKey::KeyType::Static;
    k.maxDevices = 2;
    k.isLocked = locked;
    if (expiresInMs)
        k.expiresAt = QDateTime::fromMSecsSinceEpoch(now + *expiresInMs, QTimeZone::utc());
    return k;
}

// Codes name what each key is: package, lock, expiry relative to now.
QList<LicenseKey> sampleKeys() {
    // Keys 1 and 5 have "abc" in the code, keys 3 and 4 in the package name, so one search covers
    // both fields. The expiries of 1, 0 and -1 ms lie after, on and before the boundary.
    return {
        key(1, "ABC-ACTIVE-NOEXP", 1, "Alpha", false, std::nullopt),
        key(2, "XYZ-ACTIVE-LATER", 1, "Alpha", false, 1),
        key(3, "XYZ-EXPIRES-NOW", 2, QString::fromUtf8("Gói abc"), false, 0),
        key(4, "XYZ-EXPIRED", 2, QString::fromUtf8("Gói abc"), false, -1),
        key(5, "ABC-LOCKED", 3, "Gamma", true, std::nullopt),
        key(6, "XYZ-LOCKED-EXPIRED", 3, "Gamma", true, -1000),
    };
}

QList<qint64> shownIds(const KeyListModel& model) {
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.keyAt(row).id;
    return ids;
}
} // namespace

class TestKeyLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The language is pinned because the status tests compare English words such as "Active" and
    // "Expired".
    void initTestCase() {
        useIsolatedSettings();
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("en-US")});
    }
    void init() { ListClock::setNowForTesting(now); }
    void cleanup() { ListClock::setNowForTesting(std::nullopt); }

    void statusWordAtTheBoundary_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QVariant>("expiresIn"); // ms from now; invalid: no expiry
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("passesActive");
        QTest::newRow("no expiry") << false << QVariant() << "Active" << true;
        QTest::newRow("a millisecond later") << false << QVariant(1) << "Active" << true;
        // Here the two rules part: the word becomes Expired when the expiry lies before now, while
        // the active filter wants an expiry after now. With equal times neither holds, so the key
        // reads Active and is still filtered out.
        QTest::newRow("exactly now") << false << QVariant(0) << "Active" << false;
        QTest::newRow("a millisecond ago") << false << QVariant(-1) << "Expired" << false;
        QTest::newRow("locked") << true << QVariant() << "Locked" << false;
        QTest::newRow("locked and expired") << true << QVariant(-5) << "Locked" << false;
    }
    void statusWordAtTheBoundary() {
        QFETCH(bool, locked);
        QFETCH(QVariant, expiresIn);
        QFETCH(QString, word);
        QFETCH(bool, passesActive);
        // An invalid QVariant has to become nullopt; converted straight to a number it would give
        // 0, a key that expires now.
        const LicenseKey k =
            key(1, "K", 1, "P", locked,
                expiresIn.isValid() ? std::optional<qint64>(expiresIn.toLongLong()) : std::nullopt);
        QCOMPARE(KeyStatus::word(k, now), word);
        QCOMPARE(KeyStatus::passesStatus(k, StatusFilter::active, now), passesActive);
        // The locked filter goes by the lock alone, so a locked key passes whether or not it has
        // expired.
        QCOMPARE(KeyStatus::passesStatus(k, StatusFilter::locked, now), locked);
        QVERIFY(KeyStatus::passesStatus(k, StatusFilter::all, now));
    }

    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<StatusFilter>("status");
        QTest::addColumn<qint64>("packageID");
        QTest::addColumn<QList<qint64>>("ids");
        const StatusFilter all = StatusFilter::all;
        const StatusFilter active = StatusFilter::active;
        const StatusFilter locked = StatusFilter::locked;
        // Without filters the rows keep the order in which the keys were given.
        QTest::newRow("everything") << "" << all << qint64(0) << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("active: none, later; not now, not expired, not locked")
            << "" << active << qint64(0) << QList<qint64>{1, 2};
        QTest::newRow("locked, expired or not") << "" << locked << qint64(0) << QList<qint64>{5, 6};
        QTest::newRow("code or package name, any case")
            << "abc" << all << qint64(0) << QList<qint64>{1, 3, 4, 5};
        // "abc" finds 1, 3, 4 and 5; of these 3 expires now, 4 has expired and 5 is locked, which
        // leaves 1.
        QTest::newRow("search and status") << "abc" << active << qint64(0) << QList<qint64>{1};
        QTest::newRow("search and package") << "abc" << all << qint64(2) << QList<qint64>{3, 4};
        QTest::newRow("all three") << "xyz" << locked << qint64(3) << QList<qint64>{6};
        // This model is given no package list, so the id is compared with the keys' own packageID,
        // and none has 99.
        QTest::newRow("unknown package") << "" << all << qint64(99) << QList<qint64>{};
        QTest::newRow("blanks match only blanks") << " " << all << qint64(0) << QList<qint64>{3, 4};
        QTest::newRow("accent counts") << "goi" << all << qint64(0) << QList<qint64>{};
        QTest::newRow("decomposed accent")
            << QString::fromUtf8("GO\u0301I") << all << qint64(0) << QList<qint64>{3, 4};
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(StatusFilter, status);
        QFETCH(qint64, packageID);
        QFETCH(QList<qint64>, ids);
        KeyListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setKeys(sampleKeys());
        // This model gets its filters in one call and the second one through separate setters, so
        // both ways are held to the same answer.
        model.setFilters(search, status, packageID);
        QCOMPARE(shownIds(model), ids);
        // The model keeps the instant its last pass used, so the rows can be judged against the
        // same now that selected them.
        QCOMPARE(model.nowMSecs(), now);
        // Typed letter by letter, narrowing from the last pass, gives the same rows.
        KeyListModel typed;
        QAbstractItemModelTester typedTester(
            &typed, QAbstractItemModelTester::FailureReportingMode::QtTest);
        typed.setKeys(sampleKeys());
        typed.setStatus(status);
        typed.setPackageID(packageID);
        for (int i = 1; i <= search.size(); ++i)
            typed.setSearch(search.left(i));
        QCOMPARE(shownIds(typed), ids);
    }

    // Codes and package names beyond ASCII, searched as typed and letter by letter.
    void searchBeyondAscii_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("Vietnamese, other case") << QString::fromUtf8("ĐÀ NẴNG") << QList<qint64>{1};
        QTest::newRow("tone matters") << QString::fromUtf8("nang") << QList<qint64>{};
        // The a with breve and tilde is the decomposed form of one letter in the name. While it is
        // typed, "na" matches no key, yet two characters later the text matches key 1, so
        // narrowing from the previous rows would lose it.
        QTest::newRow("decomposed") << QString::fromUtf8("na\u0306\u0303ng") << QList<qint64>{1};
        QTest::newRow("Latin-1") << QString::fromUtf8("MÜLLER") << QList<qint64>{2};
        QTest::newRow("code with a letter beyond ASCII")
            << QString::fromUtf8("é-") << QList<qint64>{3};
        QTest::newRow("beyond the BMP") << QString::fromUtf8("🚀") << QList<qint64>{3};
        // Key 4's code is x, a lone low surrogate and y. If the surrogate were replaced by a
        // question mark, this search would hit.
        QTest::newRow("no question mark for a lone surrogate") << "x?y" << QList<qint64>{};
        QTest::newRow("a lone surrogate") << QString(QChar(0xDC01)) << QList<qint64>{4};
        QTest::newRow("half of a pair") << QString(QChar(0xD83D)) << QList<qint64>{3};
        // Key 1 has the code K-1 and the name Đà Nẵng; joined without a divider they would contain
        // this text.
        QTest::newRow("across code and name") << QString::fromUtf8("1đà") << QList<qint64>{};
    }
    void searchBeyondAscii() {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, ids);
        const QList<LicenseKey> keys{
            key(1, "K-1", 1, QString::fromUtf8("Đà Nẵng"), false, std::nullopt),
            key(2, "K-2", 2, QString::fromUtf8("Müller GmbH"), false, std::nullopt),
            key(3, QString::fromUtf8("CAFÉ-3"), 3, QString::fromUtf8("Nhóm 🚀"), false,
                std::nullopt),
            key(4, QStringLiteral("x") + QChar(0xDC01) + QStringLiteral("y"), 4, "P", false,
                std::nullopt)};
        KeyListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setKeys(keys);
        model.setSearch(search);
        QCOMPARE(shownIds(model), ids);
        KeyListModel typed;
        typed.setKeys(keys);
        for (int i = 1; i <= search.size(); ++i)
            typed.setSearch(search.left(i));
        QCOMPARE(shownIds(typed), ids);
    }

    // Keys of one package id that carry different names (the name is the key's own copy) are
    // each found by their own name, wherever they lie in the list.
    void searchFindsEachKeysOwnPackageName_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("first name") << "alpha" << QList<qint64>{1};
        QTest::newRow("renamed, apart") << QString::fromUtf8("GÓI MỚI") << QList<qint64>{3};
        QTest::newRow("renamed, next to it") << "gamma" << QList<qint64>{4};
        QTest::newRow("other package") << "beta" << QList<qint64>{2};
    }
    void searchFindsEachKeysOwnPackageName() {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, ids);
        KeyListModel model;
        // Keys 1, 3 and 4 share package id 1 under three names. A search text kept per package id
        // would give 3 and 4 the name Alpha; one reused while the id stays the same would give 4
        // the name of 3.
        model.setKeys({key(1, "K-1", 1, "Alpha", false, std::nullopt),
                       key(2, "K-2", 2, "Beta", false, std::nullopt),
                       key(3, "K-3", 1, QString::fromUtf8("Gói mới"), false, std::nullopt),
                       key(4, "K-4", 1, "Gamma", false, std::nullopt)});
        model.setSearch(search);
        QCOMPARE(shownIds(model), ids);
    }

    // A key that expires while the list is shown reads "Expired" after the next pass.
    void refilterTakesANewNow() {
        KeyListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setKeys({key(1, "K", 1, "P", false, 10)});
        model.setStatus(StatusFilter::active);
        QCOMPARE(model.rowCount(), 1);
        // The key expires at now + 10, so one millisecond past that it must leave the active rows.
        // refilter() reads the new instant and applies the status set earlier again.
        ListClock::setNowForTesting(now + 11);
        model.refilter();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.nowMSecs(), now + 11);
    }

    void noKeyCodeInAnyRole() {
        KeyListModel model;
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setKeys(sampleKeys());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString code = model.keyAt(row).code.toString();
            // Starting from 0 takes in Qt's standard roles, such as tool tip and accessible text,
            // as well as the first 16 from UserRole on.
            for (int role = 0; role < Qt::UserRole + 16; ++role) {
                const QVariant value = model.index(row).data(role);
                QVERIFY2(!value.toString().contains(code),
                         qPrintable(QStringLiteral("role %1").arg(role)));
            }
        }
        // A drag would carry the row's item data out of the list.
        QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsDragEnabled));
    }

    // Empty text is valid but has no value, while unreadable text isn't valid at all. Days keeps
    // the two apart with a flag and an optional.
    void daysText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QVariant>("days");
        QTest::newRow("empty") << "" << true << QVariant();
        QTest::newRow("blanks and line ends") << " \n\t " << true << QVariant();
        QTest::newRow("number") << "30" << true << QVariant(30);
        QTest::newRow("blanks around") << "  30 \n" << true << QVariant(30);
        QTest::newRow("plus") << "+5" << true << QVariant(5);
        // Negative numbers and zero pass: parseDays() judges whether the text is a whole number
        // that fits a qint64, not whether it makes sense as a duration.
        QTest::newRow("minus") << "-5" << true << QVariant(-5);
        QTest::newRow("zero") << "0" << true << QVariant(0);
        QTest::newRow("largest") << "9223372036854775807" << true
                                 << QVariant(std::numeric_limits<qint64>::max());
        // One more than the largest qint64; it has to be refused, not clamped or wrapped round to
        // a negative number.
        QTest::newRow("beyond") << "9223372036854775808" << false << QVariant();
        QTest::newRow("unit") << QString::fromUtf8("30 ngày") << false << QVariant();
        QTest::newRow("decimal") << "1.5" << false << QVariant();
        QTest::newRow("lone sign") << "+" << false << QVariant();
        QTest::newRow("inner blank") << "3 0" << false << QVariant();
        QTest::newRow("group separator") << "1,000" << false << QVariant();
    }
    void daysText() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QVariant, days);
        const PackageDetailSheet::Days parsed = PackageDetailSheet::parseDays(text);
        QCOMPARE(parsed.valid, valid);
        // QCOMPARE leaves the function on failure, so the optional below is read only when it
        // holds a value.
        QCOMPARE(parsed.value.has_value(), days.isValid());
        if (days.isValid())
            QCOMPARE(*parsed.value, days.toLongLong());
    }

    void newYorkWallClock_data() {
        QTest::addColumn<QByteArray>("systemZone");
        QTest::addColumn<QDateTime>("wall");
        QTest::addColumn<QDateTime>("utc");
        // The conversion mustn't depend on the machine's own zone, so the same rows run under two.
        // The zone's name goes into the row name to keep them apart.
        for (const QByteArray& zone : {QByteArray("UTC"), QByteArray("Asia/Ho_Chi_Minh")}) {
            const auto row = [&](const char* name, QDate d, QTime wall, QDate ud, QTime utc) {
                // The wall-clock time travels in a QDateTime marked UTC, used as a plain carrier
                // of date and time. No daylight-saving rule can shift it there, so 02:30 on the
                // day of the jump stays 02:30.
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(zone, name)))
                    << zone << QDateTime(d, wall, QTimeZone::utc())
                    << QDateTime(ud, utc, QTimeZone::utc());
            };
            // New York is at UTC-4 in summer, so 10:00 becomes 14:00; the winter row uses UTC-5
            // and gives 15:00.
            row("summer", QDate(2026, 7, 1), QTime(10, 0), QDate(2026, 7, 1), QTime(14, 0));
            row("winter", QDate(2026, 1, 15), QTime(10, 0), QDate(2026, 1, 15), QTime(15, 0));
            row("late evening", QDate(2026, 1, 15), QTime(22, 30), QDate(2026, 1, 16),
                QTime(3, 30));
            // 8 March 2026: clocks go from 02:00 EST to 03:00 EDT; 02:30 does not exist and is
            // read with the offset before the jump, giving 03:30 EDT.
            row("in the gap", QDate(2026, 3, 8), QTime(2, 30), QDate(2026, 3, 8), QTime(7, 30));
            // 03:00 EDT is 07:00 UTC, half an hour before the result for 02:30 above: around the
            // jump, a later wall-clock time can be an earlier instant.
            row("just after the gap", QDate(2026, 3, 8), QTime(3, 0), QDate(2026, 3, 8),
                QTime(7, 0));
            // 1 November 2026: 01:30 happens twice; the earlier one (EDT) is taken.
            row("in the overlap", QDate(2026, 11, 1), QTime(1, 30), QDate(2026, 11, 1),
                QTime(5, 30));
            // By 02:30 the clocks are back at UTC-5, giving 07:30. The second 01:30 would have
            // been 06:30 UTC, not 05:30.
            row("after the overlap", QDate(2026, 11, 1), QTime(2, 30), QDate(2026, 11, 1),
                QTime(7, 30));
        }
    }
    void newYorkWallClock() {
        QFETCH(QByteArray, systemZone);
        QFETCH(QDateTime, wall);
        QFETCH(QDateTime, utc);
        qputenv("TZ", systemZone);
        // The C library takes over a changed TZ when tzset() is called, so the call has to follow
        // the change.
        tzset();
        const QTimeZone zone = ZoneWallClock::newYork();
        QCOMPARE(zone.id(), QByteArray("America/New_York"));
        const QDateTime instant = ZoneWallClock::instant(wall, zone);
        QVERIFY(instant.isValid());
        QCOMPARE(instant.toUTC(), utc);
        // And back, except in the gap, which shows the time it moved to.
        const QDateTime back = ZoneWallClock::wallClock(instant, zone);
        // The gap row is recognised by the end of its tag, so this text and the name in the table
        // must change together. "just after the gap" ends differently and takes the normal
        // comparison.
        if (QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).endsWith("in the gap"))
            QCOMPARE(back.time(), QTime(3, 30));
        else
            QCOMPARE(back, wall);
        qunsetenv("TZ");
        tzset();
    }

    // However many keys, the screen holds one list viewport and the same few widgets.
    void keysScreenBuildsNoWidgetPerRow() {
        // The lambda returns an int, so it can't use QCOMPARE or QTRY_COMPARE, which leave by a
        // bare return. It waits with qWaitFor() and gives -1 when the rows don't arrive in time.
        const auto widgetsFor = [](int count, int* viewports) -> int {
            QList<LicenseKey> keys;
            keys.reserve(count);
            for (int i = 0; i < count; ++i)
                keys.append(key(i + 1, QStringLiteral("CODE-%1").arg(i), 1, "Alpha", i % 3 == 0,
                                std::nullopt));
            // The screen is handed a pointer to this form, so the form is declared first and the
            // screen deleted before it goes out of scope.
            KeyFormData form;
            auto* screen = new KeyManagementView(nullptr, &form, {});
            screen->setPackages({AdminPackage{1, "Alpha", "t", QString(), false, false, 0, 0}});
            screen->setKeys(keys);
            screen->resize(1000, 800);
            screen->show();
            if (!QTest::qWaitForWindowExposed(screen))
                qWarning("not exposed");
            // A long list is indexed on a worker thread: wait for its rows.
            const QAbstractItemModel* model = screen->listPanel()->view()->model();
            if (!QTest::qWaitFor([&] { return model->rowCount() == count; }))
                return -1;
            *viewports = int(screen->findChildren<QAbstractItemView*>().size());
            const int widgets = int(screen->findChildren<QWidget*>().size());
            delete screen;
            return widgets;
        };
        int smallViewports = 0;
        int largeViewports = 0;
        const int small = widgetsFor(10, &smallViewports);
        const int large = widgetsFor(100'000, &largeViewports);
        QCOMPARE(large, small);
        // Equal counts would also pass if both screens held too many widgets, so the total has a
        // ceiling of its own.
        QVERIFY2(large < 120, qPrintable(QString::number(large)));
        // The list, and the package filter's popup list.
        QCOMPARE(largeViewports, smallViewports);
        QVERIFY(largeViewports <= 2);
    }
};

// With Qt Widgets in use, QTEST_MAIN creates a QApplication, which the screen test needs before it
// can build a widget.
QTEST_MAIN(TestKeyLogic)
#include "tst_KeyLogic.moc"
