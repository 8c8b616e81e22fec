/*
 * Signs in through a fixture rebuilt for each test function, then moves between sections by
 * clicking dashboard controls or by setting the section on the window. For the dashboard, devices
 * and users, the shown screen is fetched from the window after the move, cast to the expected view
 * type and compared with the store's own data. The window, its screens and the store all belong to
 * that one fixture, so the steps build on each other.
 */
#include "DashboardLinkButton.h"
#include "DashboardMetricCard.h"
#include "DashboardView.h"
#include "DeviceListModel.h"
#include "DeviceManagementView.h"
#include "ShellFixture.h"
#include "TestMain.h"
#include "UserListModel.h"
#include "UsersView.h"

#include <QDialog>
#include <QTest>

// The dashboard, devices and users sections show their screens over the store's data, and the
// dashboard's controls only change the section.
class TestDashboardRouting : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // A QDialog is a window even when it has a parent, so the top-level list includes child
    // dialogs too. Hidden ones don't count.
    static bool anyDialogOpen() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                return true;
        return false;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() { f.reset(); }

    void controlsSelectSections() {
        f->signInAsAdmin();
        // The sign-in's success alert goes first.
        f->state()->clearMessages();
        // Waits for the alert to leave the screen; otherwise the later checks would mistake it for
        // a dialog opened by a click.
        QTRY_VERIFY(!anyDialogOpen());
        auto* dashboard = qobject_cast<DashboardView*>(f->window->sectionScreen());
        QVERIFY(dashboard);
        QCOMPARE(dashboard->metricCards().at(2)->value(),
                 f->state()->dashboard().activeDeviceCount);
        QTest::mouseClick(dashboard->metricCards().at(2), Qt::LeftButton);
        QCOMPARE(f->window->selectedSection(), SidebarSection(SidebarSection::devices));
        auto* devices = qobject_cast<DeviceManagementView*>(f->window->sectionScreen());
        QVERIFY(devices);
        QCOMPARE(devices->model()->rowCount(), f->state()->devices().size());
        QVERIFY(!anyDialogOpen());

        f->window->setSelectedSection(SidebarSection::dashboard);
        // Fetched again, because the earlier pointer belongs to the screen shown before the
        // section changed.
        dashboard = qobject_cast<DashboardView*>(f->window->sectionScreen());
        QTest::mouseClick(dashboard->securityButton(), Qt::LeftButton);
        QCOMPARE(f->window->selectedSection(), SidebarSection(SidebarSection::security));
        QVERIFY(!anyDialogOpen());

        f->window->setSelectedSection(SidebarSection::users);
        auto* users = qobject_cast<UsersView*>(f->window->sectionScreen());
        QVERIFY(users);
        QCOMPARE(users->model()->rowCount(), f->state()->adminUsers().size());
    }
};

PELMAR_TEST_MAIN(TestDashboardRouting)
#include "tst_DashboardRouting.moc"
