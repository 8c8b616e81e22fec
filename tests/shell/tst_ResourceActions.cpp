/*
 * Runs one table of user actions through the shell and checks the HTTP request each one leaves at
 * the test service. A table row gives the section, the list row or creation form, the edit, the
 * button, whether a confirmation follows, and the expected request. The test waits for the lists,
 * opens the sheet and clears the recorded requests before it edits and clicks, so the write it
 * then finds comes from that action. The answers that carry a record are set in init(), before the
 * shell starts.
 */
#include "ScriptedShell.h"

#include "DSAccentButton.h"
#include "TestMain.h"
#include "WorkspaceHeading.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeZone>

// Every action of the packages, keys and devices sections, driven in the window as the shell binds
// it to the store, reaches the service as the one write it stands for, with the values the sheet
// holds.
namespace {

// A name other than packages or keys falls through to devices, so a further section needs its own
// branch here.
SidebarSection resourceSection(const QString& name) {
    return name == QLatin1String("packages") ? SidebarSection::packages
           : name == QLatin1String("keys")   ? SidebarSection::keys
                                             : SidebarSection::devices;
}

// The requests that change something; the refreshes that follow them are left out.
QList<TestService::Request> writesSent(const TestService& service) {
    // Keeps the order in which the service recorded the requests.
    QList<TestService::Request> writes;
    for (const TestService::Request& request : service.requests())
        if (request.method != "GET")
            writes.append(request);
    return writes;
}

} // namespace

class TestResourceActions : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedShell> shell;

    // Opens the sheet of the list's `row`, or the creation form when `row` is -1.
    QPointer<QDialog> openSheet(int row) {
        // The creation form opens from the button in the section's heading, not from the list.
        if (row < 0) {
            QTest::mouseClick(shell->screen()->findChild<WorkspaceHeading*>()->actionButton(),
                              Qt::LeftButton);
        } else {
            auto* view = shell->screen()->findChild<ResourceListPanel*>()->view();
            // visualRect() is in viewport coordinates, so the click goes to the viewport and not
            // to the view.
            const QRect rect = view->visualRect(view->model()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        }
        // The QPointer turns null when the dialog is destroyed, which is how the test later sees
        // that the sheet has closed.
        QPointer<QDialog> sheet = shell->openSheet();
        // A sheet that never appears on screen gives null too, so the caller's one check covers
        // both failures.
        if (sheet && !QTest::qWaitForWindowExposed(sheet))
            return nullptr;
        return sheet;
    }

private Q_SLOTS:
    void init() {
        shell = std::make_unique<ScriptedShell>();
        // The writes that answer a record are answered with one.
        TestService& service = shell->service;
        // One package record and one key record serve as the answers, whichever action asks for
        // them.
        const QByteArray package = ScaleAnswers::created(QStringLiteral("packages"));
        const QByteArray key = ScaleAnswers::created(QStringLiteral("keys"));
        service.setAnswer("POST", ScriptedShell::path("packages"), TestService::json(201, package));
        // Answers are set per path, so each record that a row saves needs its own entry: package 1
        // here, keys 1 and 2 below. A new row that saves another record needs one as well.
        service.setAnswer("PATCH", ScriptedShell::path("packages/1"),
                          TestService::json(200, package));
        service.setAnswer("POST", ScriptedShell::path("keys"), TestService::json(201, key));
        for (const char* changed : {"keys/1", "keys/2"})
            service.setAnswer("PATCH", ScriptedShell::path(changed), TestService::json(200, key));
    }
    void cleanup() { shell.reset(); }

    void actionReachesTheService_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("row"); // -1: the creation form
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("confirm");
        // The method, a space and the target, compared as one string.
        QTest::addColumn<QString>("request");
        // Empty means that the request must carry no body at all.
        QTest::addColumn<QByteArray>("body");

        // The sample lists: package 1 "Gói 0" is under maintenance; key 1 is locked, key 2 is
        // not, both expire on 1 January 2030; device 1 (U-0) is locked, device 2 (U-1) is not.
        QTest::newRow("create package")
            << "packages" << -1 << "package name"
            << "createPackageButton" << false << "POST /api/admin/packages"
            << QByteArray(R"({"name":"Neo","contact_link":"","maintenance_enabled":false,)"
                          R"("guest_mode_enabled":false})");
        // The save sends the package's other values along with the added days, unchanged from the
        // sample.
        QTest::newRow("save package with added days")
            << "packages" << 0 << "added days"
            << "savePackage" << false << "PATCH /api/admin/packages/1"
            << QByteArray(
                   R"({"name":"Gói 0","contact_link":"https://p0.example",)"
                   R"("maintenance_enabled":true,"guest_mode_enabled":false,"add_days":45})");
        QTest::newRow("delete package")
            << "packages" << 0 << ""
            << "deletePackage" << true << "DELETE /api/admin/packages/1" << QByteArray();
        // Two presses of Up bring the limit to 3; the other values are the form's own, left as
        // they open.
        QTest::newRow("create key")
            << "keys" << -1 << "device limit"
            << "createKeyButton" << false << "POST /api/admin/keys"
            << QByteArray(R"({"package_id":1,"type":"dynamic","max_devices":3,"dynamic_days":30})");
        // Both lock rows press the same button. The key's present state decides the path: key 1 is
        // locked and gets unlock, key 2 is not and gets lock.
        QTest::newRow("unlock key")
            << "keys" << 0 << ""
            << "toggleLock" << false << "POST /api/admin/keys/1/unlock" << QByteArray();
        QTest::newRow("lock key") << "keys" << 1 << ""
                                  << "toggleLock" << false << "POST /api/admin/keys/2/lock"
                                  << QByteArray();
        QTest::newRow("reset key's device")
            << "keys" << 0 << ""
            << "resetKey" << false << "POST /api/admin/keys/1/reset-device" << QByteArray();
        QTest::newRow("save key's expiry")
            << "keys" << 0 << "expiry"
            << "saveTime" << false << "PATCH /api/admin/keys/1"
            << QByteArray(R"({"expires_at":"2031-02-03T04:05:00Z"})");
        // Saving without an edit still sends the expiry, and it must be the same instant after
        // being shown in local time and turned back into UTC.
        QTest::newRow("keep key's expiry")
            << "keys" << 1 << ""
            << "saveTime" << false << "PATCH /api/admin/keys/2"
            << QByteArray(R"({"expires_at":"2030-01-01T00:00:00Z"})");
        QTest::newRow("delete key")
            << "keys" << 0 << ""
            << "deleteKey" << true << "DELETE /api/admin/keys/1" << QByteArray();
        // Locking addresses a device by its own identifier, here U-0, while the delete row below
        // uses the record's number 1.
        QTest::newRow("unlock device")
            << "devices" << 0 << ""
            << "deviceLock" << false << "POST /api/admin/devices/U-0/unlock" << QByteArray();
        QTest::newRow("lock device")
            << "devices" << 1 << ""
            << "deviceLock" << false << "POST /api/admin/devices/U-1/lock" << QByteArray();
        QTest::newRow("delete device")
            << "devices" << 0 << ""
            << "deviceDelete" << true << "DELETE /api/admin/devices/1" << QByteArray();
    }
    void actionReachesTheService() {
        QFETCH(QString, section);
        QFETCH(int, row);
        QFETCH(QString, edit);
        QFETCH(QString, button);
        QFETCH(bool, confirm);
        QFETCH(QString, request);
        QFETCH(QByteArray, body);
        shell->start();
        QTRY_VERIFY_WITH_TIMEOUT(shell->loaded(), 30000);
        shell->window->setSelectedSection(resourceSection(section));
        QVERIFY(shell->screen());
        // The table uses list rows 0 and 1, so at least two must be in before a click can land on
        // them.
        QTRY_VERIFY(shell->screen()->findChild<ResourceListPanel*>()->view()->model()->rowCount() >
                    1);
        const QPointer<QDialog> sheet = openSheet(row);
        QVERIFY(sheet);
        // Drops the requests made by loading and by opening the sheet.
        shell->service.clearRequests();

        // A table row with an empty edit matches none of these branches and submits the sheet as
        // it opened.
        if (edit == QLatin1String("package name")) {
            QTest::keyClicks(sheet->findChild<QLineEdit*>("createPackageName"), "Neo");
        } else if (edit == QLatin1String("added days")) {
            QTest::keyClicks(sheet->findChild<QLineEdit*>("addDays"), "45");
        } else if (edit == QLatin1String("device limit")) {
            auto* devices = sheet->findChild<QSpinBox*>("keyFormMaxDevices");
            // The key presses below are meant for the spin box, so it takes the focus first.
            devices->setFocus();
            QTest::keyClick(devices, Qt::Key_Up);
            QTest::keyClick(devices, Qt::Key_Up);
        } else if (edit == QLatin1String("expiry")) {
            // The picker shows the system's time; the service gets the instant in UTC.
            sheet->findChild<QDateTimeEdit*>("expiryEditor")
                ->setDateTime(
                    QDateTime(QDate(2031, 2, 3), QTime(4, 5), QTimeZone::utc()).toLocalTime());
        }
        // Looked up by the common base class, so the table can name a button of whatever class the
        // sheet uses.
        auto* action = sheet->findChild<QAbstractButton*>(button);
        QVERIFY(action);
        QTest::mouseClick(action, Qt::LeftButton);
        if (confirm) {
            // The confirmation is a child of the sheet and does not block: the click above returns
            // while the box is still open.
            QPointer<QMessageBox> box = sheet->findChild<QMessageBox*>("deleteConfirmation");
            QVERIFY(box && QTest::qWaitForWindowExposed(box));
            QTest::mouseClick(box->findChild<QPushButton*>("confirmDelete"), Qt::LeftButton);
        }

        // The sheet closes once its request went through.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, 10000);
        const QList<TestService::Request> writes = writesSent(shell->service);
        // Exactly one write, so an action that is sent twice fails here.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(QString::fromLatin1(writes.first().method + ' ' + writes.first().target), request);
        // Bodies are compared as JSON objects, so key order and spacing do not matter. An empty
        // one is compared as bytes, because text that is not valid JSON also parses to an empty
        // object and would pass unnoticed.
        if (body.isEmpty())
            QCOMPARE(writes.first().body, QByteArray());
        else
            QCOMPARE(QJsonDocument::fromJson(writes.first().body).object(),
                     QJsonDocument::fromJson(body).object());
        // The refresh after the write must also end without an error, so the message is read only
        // once loading is over.
        QTRY_VERIFY(!shell->state()->isLoading());
        QVERIFY(!shell->state()->errorMessage());
    }
};

PELMAR_TEST_MAIN(TestResourceActions)
#include "tst_ResourceActions.moc"
