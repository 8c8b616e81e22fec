/*
 * Drives the packages and keys sections of a signed-in window and compares the rows a screen's
 * model shows with the list held by the app state. A test signs in as admin, selects a section and
 * casts the section screen to its concrete view, which also proves that the right screen was
 * built. Creating a package is followed from the window's form through the sheet to the new row,
 * the emptied form and the success message.
 */
#include "ShellFixture.h"

#include "DSAccentButton.h"
#include "DSActionButton.h"
#include "KeyListModel.h"
#include "KeyManagementView.h"
#include "PackageListModel.h"
#include "PackageManagementView.h"
#include "TestMain.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"

#include <QLineEdit>

// The packages and keys sections show their screens over the store's data and send their
// actions to the store, against the sample service.
class TestResourceRouting : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() { f.reset(); }

    void packagesSectionCreatesThroughTheStore() {
        f->signInAsAdmin();
        f->window->setSelectedSection(SidebarSection::packages);
        auto* screen = qobject_cast<PackageManagementView*>(f->window->sectionScreen());
        QVERIFY(screen);
        const int before = int(f->state()->packages().size());
        QCOMPARE(screen->model()->rowCount(), before);
        // The name goes into the window's form before the sheet exists, so finding it in the
        // sheet's field shows that the sheet is filled from that form and does not start blank.
        f->window->packageForm().name = QStringLiteral("Routed package");
        QTest::mouseClick(screen->heading()->actionButton(), Qt::LeftButton);
        WorkspaceForm* sheet = screen->createSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLineEdit*>("createPackageName")->text(),
                 QStringLiteral("Routed package"));
        QTest::mouseClick(sheet->findChild<DSActionButton*>("createPackageButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model()->rowCount(), before + 1, 10000);
        // The sheet closes some time after the click, so this is polled; the form and the message
        // are compared without waiting once it is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->createSheet(), 10000);
        QCOMPARE(f->window->packageForm().name, QString());
        QCOMPARE(f->state()->successMessage(), vi("Đã tạo package."));
    }

    void keysSectionShowsTheStoresKeys() {
        f->signInAsAdmin();
        f->window->setSelectedSection(SidebarSection::keys);
        auto* screen = qobject_cast<KeyManagementView*>(f->window->sectionScreen());
        QVERIFY(screen);
        QCOMPARE(screen->model()->rowCount(), int(f->state()->keys().size()));
        // A reload rebuilds the rows from the store's new list.
        QVERIFY(QCoro::waitFor(f->state()->loadAll()));
        QCOMPARE(screen->model()->rowCount(), int(f->state()->keys().size()));
    }
};

PELMAR_TEST_MAIN(TestResourceRouting)
#include "tst_ResourceRouting.moc"
