/*
 * Opens the first row's sheet on a list screen, presses its delete button and checks the prompt
 * and, in the first test, the requests that reach the scripted service. Both tests are data tables
 * over the same four screens and reach the sheet through openFirstSheet. Sheets and prompts are
 * held in QPointer, so a null pointer means the dialog was destroyed, not merely hidden. The
 * request log is cleared once the sheet is open, so what it holds afterwards comes from the answer
 * given to the prompt.
 */
#include "DSPaint.h"
#include "ScriptedShell.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

// Every delete of the list screens asks first, in the window as the shell wires it to the store:
// the prompt names what goes; "Xóa" sends the one delete request and closes the sheet; "Hủy",
// Enter and Escape close the prompt, keep the sheet and send nothing.
namespace {

// Any name other than the first three selects users, so a misspelt screen name in a data row would
// silently test the users screen.
SidebarSection sectionNamed(const QString& name) {
    return name == QLatin1String("packages")  ? SidebarSection::packages
           : name == QLatin1String("keys")    ? SidebarSection::keys
           : name == QLatin1String("devices") ? SidebarSection::devices
                                              : SidebarSection::users;
}

// Gives one comparable string such as "DELETE /api/admin/keys/1", in the form the data rows use.
QString methodAndPath(const TestService::Request& request) {
    return QString::fromLatin1(request.method + ' ' + request.path());
}

} // namespace

class TestDeleteConfirmation : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedShell> shell;

    // Signs in, shows `screen` and opens its first row's sheet; null when any step fails.
    QPointer<QDialog> openFirstSheet(const QString& screen) {
        shell->start();
        // The first load has to finish before the section is chosen; the limit of 30 seconds is
        // far above the default wait of 5.
        if (!QTest::qWaitFor([this] { return shell->loaded(); }, 30000))
            return nullptr;
        shell->window->setSelectedSection(sectionNamed(screen));
        if (!shell->screen())
            return nullptr;
        auto* panel = shell->screen()->findChild<ResourceListPanel*>();
        // The rows can reach the panel's model after the store has loaded, so the wait is for a
        // first row to open.
        if (!panel || !QTest::qWaitFor([panel] { return panel->view()->model()->rowCount() > 0; }))
            return nullptr;
        QPointer<QDialog> sheet = shell->openFirstRow();
        if (!sheet || !QTest::qWaitForWindowExposed(sheet))
            return nullptr;
        // The caller keeps a QPointer, which turns null by itself once the sheet is deleted; the
        // delete case relies on that.
        return sheet;
    }

private Q_SLOTS:
    void init() { shell = std::make_unique<ScriptedShell>(); }
    void cleanup() { shell.reset(); }

    // Crosses four screens with four answers into 16 rows, named for example "keys, Escape". The
    // answer column holds a plain word that the test uses to choose the click or key.
    void deleteAsksFirst_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("deleteButton");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("answer"); // "cancel", "enter", "escape" or "delete"
        struct Screen {
            const char* name;
            const char* deleteButton;
            const char* prompt;
            const char* request;
        };
        // Each request names the id of the row that openFirstSheet opens, the first in the list: 1
        // for packages, keys and devices, 100 for users. A change to the scripted data or the sort
        // order has to be matched here.
        const Screen screens[] = {
            {"packages", "deletePackage", "Xóa package này?", "DELETE /api/admin/packages/1"},
            {"keys", "deleteKey", "Xóa key này?", "DELETE /api/admin/keys/1"},
            {"devices", "deviceDelete", "Xóa device này?", "DELETE /api/admin/devices/1"},
            {"users", "userDelete", "Xóa user này?", "DELETE /api/admin/users/100"},
        };
        // The prompt's buttons: "Hủy" (also Enter and Escape) and "Xóa".
        const QPair<const char*, const char*> answers[] = {
            {"Hủy", "cancel"}, {"Enter", "enter"}, {"Escape", "escape"}, {"Xóa", "delete"}};
        for (const Screen& screen : screens)
            for (const auto& [row, answer] : answers)
                QTest::addRow("%s, %s", screen.name, row)
                    << QString::fromLatin1(screen.name) << QString::fromLatin1(screen.deleteButton)
                    << QString::fromUtf8(screen.prompt) << QString::fromLatin1(screen.request)
                    << QString::fromLatin1(answer);
    }
    void deleteAsksFirst() {
        QFETCH(QString, screen);
        QFETCH(QString, deleteButton);
        QFETCH(QString, prompt);
        QFETCH(QString, request);
        QFETCH(QString, answer);
        const QPointer<QDialog> sheet = openFirstSheet(screen);
        QVERIFY(sheet);
        // Drops the requests of sign-in and loading, so that the first one logged from here on can
        // be compared with the expected delete.
        shell->service.clearRequests();

        QTest::mouseClick(sheet->findChild<QAbstractButton*>(deleteButton), Qt::LeftButton);
        // Looked up right after the click without waiting, so the prompt must already exist as a
        // descendant of the sheet when the click returns.
        QPointer<QMessageBox> box = sheet->findChild<QMessageBox*>("deleteConfirmation");
        QVERIFY(box && QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->text(), prompt);
        if (answer == QLatin1String("cancel"))
            QTest::mouseClick(box->findChild<QPushButton*>("cancelDelete"), Qt::LeftButton);
        else if (answer == QLatin1String("enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(box->findChild<QPushButton*>("confirmDelete"), Qt::LeftButton);

        // After "Xóa" the sheet has to be destroyed, and the first request since the log was
        // cleared has to be the delete. Requests that follow it, such as a reload of the list, are
        // not checked.
        if (answer == QLatin1String("delete")) {
            QTRY_VERIFY(!sheet);
            QVERIFY(shell->service.requestCount() > 0);
            QCOMPARE(methodAndPath(shell->service.requests().first()), request);
            return;
        }
        // Null means the prompt has been deleted, while the sheet below must still be there and
        // visible.
        QTRY_VERIFY(!box);
        QVERIFY(sheet && sheet->isVisible());
        // Nothing was sent: a refresh started now is the first request the service sees.
        QCoro::connect(shell->state()->loadAll(), this, [](bool) {});
        QTRY_VERIFY(shell->service.requestCount() > 0);
        // A delete sent before the refresh would stand first in the log in place of the dashboard
        // request.
        QCOMPARE(methodAndPath(shell->service.requests().first()),
                 QStringLiteral("GET /api/admin/dashboard"));
        // Lets the refresh run to its end, so the loop below also sees a delete sent late, between
        // or after the refresh's own requests.
        QTRY_VERIFY(!shell->state()->isLoading());
        for (const TestService::Request& sent : shell->service.requests())
            QVERIFY2(sent.method != "DELETE", qPrintable(methodAndPath(sent)));
        QVERIFY(sheet && sheet->isVisible());
    }

    // The prompt opens with the focus on "Hủy"; asked from the keyboard it shows its ring at once,
    // asked with the mouse it shows none.
    void promptShowsTheFocusWhenAskedFromTheKeyboard_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("deleteButton");
        QTest::addColumn<bool>("keyboard");
        const QPair<const char*, const char*> screens[] = {{"packages", "deletePackage"},
                                                           {"keys", "deleteKey"},
                                                           {"devices", "deviceDelete"},
                                                           {"users", "userDelete"}};
        // Two rows for each screen, eight in all; the bool is both the way the button is pressed
        // and the expected visibility of the focus ring.
        for (const auto& [name, button] : screens) {
            QTest::addRow("%s, keyboard", name)
                << QString::fromLatin1(name) << QString::fromLatin1(button) << true;
            QTest::addRow("%s, mouse", name)
                << QString::fromLatin1(name) << QString::fromLatin1(button) << false;
        }
    }
    void promptShowsTheFocusWhenAskedFromTheKeyboard() {
        QFETCH(QString, screen);
        QFETCH(QString, deleteButton);
        QFETCH(bool, keyboard);
        const QPointer<QDialog> sheet = openFirstSheet(screen);
        QVERIFY(sheet);
        // QApplication::focusWidget() and hasFocus() only report a widget in the active window, so
        // the sheet has to be active before the focus is moved or read.
        QApplication::setActiveWindow(sheet);
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        auto* remove = sheet->findChild<QAbstractButton*>(deleteButton);
        QVERIFY(remove);
        if (keyboard) {
            // Tabs through the sheet as a user would, since a focus set from code would not count
            // as keyboard focus. With nothing focused yet the key goes to the sheet itself. The
            // limit of 60 ends the loop when the button can't be reached by Tab, and the
            // comparison after it then fails.
            for (int i = 0; i < 60 && QApplication::focusWidget() != remove; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : static_cast<QWidget*>(sheet),
                                Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), remove);
            // Space presses a focused button, so the prompt is opened by a key and no mouse event
            // comes in between.
            QTest::keyClick(remove, Qt::Key_Space);
        } else {
            QTest::mouseClick(remove, Qt::LeftButton);
        }
        QPointer<QMessageBox> box = sheet->findChild<QMessageBox*>("deleteConfirmation");
        QVERIFY(box && QTest::qWaitForWindowExposed(box));
        // The prompt needs to be the active window in its turn, or its button could not report the
        // focus.
        QApplication::setActiveWindow(box);
        QVERIFY(QTest::qWaitForWindowActive(box));
        auto* cancel = box->findChild<QPushButton*>("cancelDelete");
        QTRY_VERIFY(cancel->hasFocus());
        // The focus is on the cancel button in both cases; only the ring differs, and it has to
        // match how the prompt was asked for.
        QCOMPARE(DSPaint::showsFocus(cancel), keyboard);
        // Closes the prompt without deleting and waits until it is gone, so cleanup doesn't tear
        // down the shell with a prompt still open.
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!box);
    }
};

PELMAR_TEST_MAIN(TestDeleteConfirmation)
#include "tst_DeleteConfirmation.moc"
