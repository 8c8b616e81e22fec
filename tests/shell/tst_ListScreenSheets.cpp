/*
 * Opens creation forms and detail sheets over the list screens and follows each dialog through a
 * QPointer, which turns null once the dialog is destroyed. One test closes sheets by button and by
 * Escape; the other holds the service's answer to a creation while its form is cancelled and
 * opened again, then releases it. Both go through showSection first, because a sheet can only be
 * opened once the shell has loaded and the list has rows. The values typed into a form outlive it,
 * which is what the second test compares from one form to the next.
 */
#include "ScriptedShell.h"

#include "DSAccentButton.h"
#include "DSActionButton.h"
#include "DSTextButton.h"
#include "DetailSheet.h"
#include "TestMain.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"

#include <QLineEdit>
#include <QSpinBox>

// The sheets of the list screens: a closed sheet is freed, however it was closed, and a creation
// that ends after its form was cancelled and opened again closes the form that is open then, so
// no form shows values that the creation has reset.
namespace {

// Opens the shown screen's creation form with the heading's action.
QDialog* openCreate(const ScriptedShell& shell) {
    // The click returns with the form already open, so it can be looked up in the next statement.
    QTest::mouseClick(shell.screen()->findChild<WorkspaceHeading*>()->actionButton(),
                      Qt::LeftButton);
    return shell.openSheet();
}

// Forms and detail sheets name their closing button differently, so the type decides; null for a
// null sheet or a dialog of neither type.
QAbstractButton* closeItem(QDialog* sheet) {
    if (auto* form = qobject_cast<WorkspaceForm*>(sheet))
        return form->cancelButton();
    if (auto* detail = qobject_cast<DetailSheet*>(sheet))
        return detail->closeButton();
    return nullptr;
}

// A name that matches none of the first three gives users.
SidebarSection listSectionNamed(const QString& name) {
    return name == QLatin1String("packages")  ? SidebarSection::packages
           : name == QLatin1String("keys")    ? SidebarSection::keys
           : name == QLatin1String("devices") ? SidebarSection::devices
                                              : SidebarSection::users;
}

} // namespace

class TestListScreenSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedShell> shell;

    // A failed check returns from this helper only, so callers ask currentTestFailed() before they
    // go on. The wait for a row matters to openFirstRow, which needs one to open.
    void showSection(const QString& name) {
        shell->start();
        QTRY_VERIFY_WITH_TIMEOUT(shell->loaded(), 30000);
        shell->window->setSelectedSection(listSectionNamed(name));
        QVERIFY(shell->screen());
        QTRY_VERIFY(shell->screen()->findChild<ResourceListPanel*>()->view()->model()->rowCount() >
                    0);
    }

private Q_SLOTS:
    void init() { shell = std::make_unique<ScriptedShell>(); }
    void cleanup() { shell.reset(); }

    void closedSheetsAreFreed_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("how");
        // Devices have no creation form, which leaves seven sheets; with two ways to close each,
        // that makes 14 rows, such as "keys detail, Escape".
        const QList<QPair<const char*, const char*>> sheets{
            {"packages", "create"}, {"packages", "detail"}, {"keys", "create"}, {"keys", "detail"},
            {"devices", "detail"},  {"users", "create"},    {"users", "detail"}};
        for (const auto& [screen, sheet] : sheets)
            for (const char* how : {"close item", "Escape"})
                QTest::addRow("%s %s, %s", screen, sheet, how)
                    << QString::fromLatin1(screen) << QString::fromLatin1(sheet)
                    << QString::fromLatin1(how);
    }
    void closedSheetsAreFreed() {
        QFETCH(QString, screen);
        QFETCH(QString, sheet);
        QFETCH(QString, how);
        showSection(screen);
        if (QTest::currentTestFailed())
            return;
        // Opened and closed three times: nothing piles up.
        for (int round = 0; round < 3; ++round) {
            // The test does not own the dialog and never deletes it; the pointer only watches for
            // its end.
            QPointer<QDialog> open =
                sheet == QLatin1String("create") ? openCreate(*shell) : shell->openFirstRow();
            QVERIFY(open);
            QVERIFY(QTest::qWaitForWindowExposed(open));
            if (how == QLatin1String("Escape"))
                QTest::keyClick(open, Qt::Key_Escape);
            else
                QTest::mouseClick(closeItem(open), Qt::LeftButton);
            // Waiting runs the event loop, which a deferred deletion needs. Hiding the sheet would
            // not be enough, since the pointer stays set until the dialog is destroyed.
            QTRY_VERIFY(!open);
            QCOMPARE(shell->sheets().size(), 0);
        }
    }

    // Type, create (the service is slow), cancel, open the form again, then the answer comes.
    void creationAfterCancelAndReopen_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("packages") << "packages";
        QTest::newRow("keys") << "keys";
        QTest::newRow("users") << "users";
    }
    void creationAfterCancelAndReopen() {
        QFETCH(QString, screen);
        TestService& service = shell->service;
        const QByteArray resource = screen.toLatin1();
        TestService::Answer answer = TestService::json(201, ScaleAnswers::created(screen));
        // Keeps the answer back until release() is called, so the creation is still under way
        // while the form is cancelled and reopened.
        answer.hold = true;
        service.setAnswer("POST", ScriptedShell::path(resource.constData()), answer);
        showSection(screen);
        if (QTest::currentTestFailed())
            return;

        QPointer<QDialog> first = openCreate(*shell);
        QVERIFY(first && QTest::qWaitForWindowExposed(first));
        // What the form shows of its values: the name typed, or the key's device limit.
        const auto shown = [&screen](QDialog* sheet) -> QString {
            if (screen == QLatin1String("packages"))
                return sheet->findChild<QLineEdit*>("createPackageName")->text();
            if (screen == QLatin1String("users"))
                return sheet->findChild<QLineEdit*>("createUsername")->text();
            return QString::number(sheet->findChild<QSpinBox*>("keyFormMaxDevices")->value());
        };
        QAbstractButton* create = nullptr;
        if (screen == QLatin1String("packages")) {
            QTest::keyClicks(first->findChild<QLineEdit*>("createPackageName"), "Once");
            create = first->findChild<DSActionButton*>("createPackageButton");
        } else if (screen == QLatin1String("users")) {
            QTest::keyClicks(first->findChild<QLineEdit*>("createUsername"), "Once");
            QTest::keyClicks(first->findChild<QLineEdit*>("createPassword"), "pw");
            create = first->findChild<DSActionButton*>("createUserButton");
        } else {
            auto* devices = first->findChild<QSpinBox*>("keyFormMaxDevices");
            // Two steps up move the limit off its starting value, so a reset would be noticed in
            // the comparisons below.
            devices->setFocus();
            QTest::keyClick(devices, Qt::Key_Up);
            QTest::keyClick(devices, Qt::Key_Up);
            create = first->findChild<DSActionButton*>("createKeyButton");
        }
        // Read now, because the first form is destroyed before the value is needed: "Once" for
        // packages and users, the raised limit for keys.
        const QString typed = shown(first);
        QTest::mouseClick(create, Qt::LeftButton);
        // Counts POST requests to any path, so a second creation sent by mistake would raise the
        // number.
        const auto posts = [&] {
            int n = 0;
            for (const TestService::Request& request : service.requests())
                n += request.method == "POST" ? 1 : 0;
            return n;
        };
        // Cancelling before the request has reached the service would test a creation that never
        // started.
        QTRY_COMPARE(posts(), 1);

        QTest::mouseClick(qobject_cast<WorkspaceForm*>(first.data())->cancelButton(),
                          Qt::LeftButton);
        // The form is freed although its request is still unanswered.
        QTRY_VERIFY(!first);
        QPointer<QDialog> again = openCreate(*shell);
        QVERIFY(again && QTest::qWaitForWindowExposed(again));
        // The first form is gone by now, so the text comes from a draft kept outside it.
        QCOMPARE(shown(again), typed);

        // The creation went through: the form open now closes with it.
        service.release();
        // Nobody touches the second form: the answer to the first form's request is what closes
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(!again, 10000);
        QCOMPARE(shell->sheets().size(), 0);
        QTRY_VERIFY(!shell->state()->isLoading());
        // Still one, so reopening the form did not send the creation again.
        QCOMPARE(posts(), 1);

        // Opened once more, the form shows the draft as the creation left it: reset for
        // packages and users, kept for keys.
        QPointer<QDialog> third = openCreate(*shell);
        QVERIFY(third);
        // For packages "Once" has become empty, and a null QString compares equal to an empty one;
        // for keys the raised limit is still there.
        QCOMPARE(shown(third), screen == QLatin1String("keys") ? typed : QString());
    }
};

PELMAR_TEST_MAIN(TestListScreenSheets)
#include "tst_ListScreenSheets.moc"
