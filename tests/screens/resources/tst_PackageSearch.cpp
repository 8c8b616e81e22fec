#include "AppLocalizer.h"
#include "DeviceListModel.h"
#include "DeviceManagementView.h"
#include "PackageChoiceModel.h"
#include "PackagePicker.h"
#include "ScreenTestSupport.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int packageCount = 10'000;

AdminPackage searchPackage(qint64 id, const QString& name) {
    AdminPackage p;
    p.id = id;
    p.name = name;
    return p;
}

QList<AdminPackage> manyPackages() {
    QList<AdminPackage> packages;
    packages.reserve(packageCount);
    for (int i = 1; i <= packageCount; ++i)
        packages.append(
            searchPackage(i, QStringLiteral("Package %1").arg(i, 5, 10, QLatin1Char('0'))));
    return packages;
}

DeviceRecord device(qint64 id, const QString& packageName) {
    DeviceRecord d;
    d.id = id;
    d.deviceName = QStringLiteral("Device %1").arg(id);
    d.uuid = QStringLiteral("U-%1").arg(id);
    d.keyCode = QStringLiteral("K-%1").arg(id);
    d.packageName = packageName;
    d.activatedAt = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000 - id * 1000, Qt::UTC);
    return d;
}

// The rows the completion list shows.
QStringList offered(QCompleter* completer) {
    QStringList names;
    QAbstractItemModel* model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

} // namespace

// The package pickers of the keys and devices screens with ten thousand packages: searched by
// typing, never a list as tall as the screen.
class TestPackageSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typingNarrowsThePackagesAndChoosingFilters() {
        auto* screen = new DeviceManagementView(
            {device(1, "Package 04711"), device(2, "Package 00001"), device(3, "Package 04712")},
            manyPackages(), {}, {});
        ScreenWindow window(screen);
        PackagePicker* picker = screen->packagePicker();
        QCOMPARE(picker->count(), packageCount + 1);
        QCOMPARE(picker->currentText(), AppLocalizer::localized("Tất cả"));

        // Typing into the field offers the packages whose name contains the text, any case.
        QTest::mouseClick(picker->lineEdit(), Qt::LeftButton);
        picker->lineEdit()->selectAll();
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("age 0471"));
        QCompleter* completer = picker->completer();
        QTRY_VERIFY(completer->popup()->isVisible());
        QStringList names = offered(completer);
        QCOMPARE(names.size(), 10); // 04710 … 04719
        QVERIFY(names.contains(QStringLiteral("Package 04711")));
        // The list of choices is a short one under the field.
        QAbstractItemView* popup = completer->popup();
        const int rowHeight = popup->sizeHintForRow(0);
        QVERIFY2(popup->height() <= (PackagePicker::visibleRows + 1) * rowHeight + 16,
                 qPrintable(QString::number(popup->height())));

        // Choosing one filters the list, as choosing from the picker's own list does.
        const int wanted = int(names.indexOf(QStringLiteral("Package 04711")));
        for (int i = 0; i <= wanted; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_COMPARE(screen->selectedPackageID(), 4711);
        QCOMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(screen->model()->idAt(0), 1);
        QCOMPARE(picker->lineEdit()->text(), QStringLiteral("Package 04711"));

        // A letter case that differs still finds it.
        picker->lineEdit()->selectAll();
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("PACKAGE 0000"));
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(offered(completer).size(), 9); // 00001 … 00009
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
    }

    // What is typed and not chosen changes nothing and does not stay in the field.
    void typedTextThatIsNotChosenIsDropped() {
        auto* screen =
            new DeviceManagementView({device(1, "Package 00002")}, manyPackages(), {}, {});
        ScreenWindow window(screen);
        PackagePicker* picker = screen->packagePicker();
        QSignalSpy chosen(picker, &PackagePicker::packageChosen);
        QTest::mouseClick(picker->lineEdit(), Qt::LeftButton);
        picker->lineEdit()->selectAll();
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("no such package"));
        QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(screen->selectedPackageID(), 0);
        QCOMPARE(screen->model()->rowCount(), 1);
        // Leaving the field shows the chosen item again.
        picker->clearFocus();
        QTRY_COMPARE(picker->lineEdit()->text(), AppLocalizer::localized("Tất cả"));
        QCOMPARE(picker->currentIndex(), 0);
    }

    // The picker's own list shows a screenful of rows at most, not ten thousand.
    void ownListIsShort() {
        auto* screen = new DeviceManagementView({}, manyPackages(), {}, {});
        ScreenWindow window(screen);
        PackagePicker* picker = screen->packagePicker();
        picker->showPopup();
        QAbstractItemView* list = picker->view();
        QTRY_VERIFY(list->isVisible());
        const int rowHeight = list->sizeHintForRow(0);
        QVERIFY2(list->height() <= (PackagePicker::visibleRows + 1) * rowHeight + 16,
                 qPrintable(QString::number(list->height())));
        picker->hidePopup();
    }

    // A refresh of the packages keeps the choice and the field's text.
    void refreshKeepsTheChoice() {
        PackageChoiceModel model(false);
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPackages(manyPackages());
        PackagePicker picker(&model);
        picker.selectId(42);
        QCOMPARE(picker.lineEdit()->text(), QStringLiteral("Package 00042"));
        model.setPackages(manyPackages());
        QCOMPARE(picker.selectedId(), std::optional<qint64>(42));
        QCOMPARE(picker.lineEdit()->text(), QStringLiteral("Package 00042"));
        picker.selectId(std::nullopt);
        QCOMPARE(picker.lineEdit()->text(), QString());
    }
};

PELMAR_TEST_MAIN(TestPackageSearch)
#include "tst_PackageSearch.moc"
