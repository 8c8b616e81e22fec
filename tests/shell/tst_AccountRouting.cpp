/*
 * Drives the real window with simulated clicks and keys through the account screens, sign-out and
 * the users list, then checks what the screens and the application state hold. Each test works on
 * its own ShellFixture and signs in first, since sections are reached through the workspace that
 * sign-in brings up. Screens are looked up again after a switch of section, because the window
 * replaces them.
 */
#include "AccountButton.h"
#include "AccountDetailView.h"
#include "AccountEditorCard.h"
#include "QuotaEditorButton.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "ShellFixture.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "UserListModel.h"
#include "UserQuotaRow.h"
#include "UsersView.h"
#include "WorkspaceForm.h"
#include "WorkspaceSidebar.h"

#include <QPointer>

namespace {

// Goes through key events, so the field takes the text as user input, which setText would not
// imitate. Typing inserts at the cursor, so the old value is selected and deleted first.
void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Returns a copy, which stays valid if the state's list is loaded again. The match is exact, case
// included, and no match gives nullopt.
std::optional<AdminUser> adminUserNamed(const AppState& state, const QString& username) {
    for (const AdminUser& user : state.adminUsers())
        if (user.username == username)
            return user;
    return std::nullopt;
}

} // namespace

class TestAccountRouting : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // Null while the window shows another kind of screen or none, so a test can check the routing
    // with it.
    AccountDetailView* accountScreen() const {
        return qobject_cast<AccountDetailView*>(f->window->sectionScreen());
    }

private Q_SLOTS:
    // Runs before every data row too, so "account" and "security" each start from cleared settings
    // and a new service.
    void init() { f = std::make_unique<ShellFixture>(); }
    // Without this, init would build the next fixture while the previous window and service still
    // existed, since the assignment destroys the old one last.
    void cleanup() { f.reset(); }

    void accountSectionsOpenTheScreenOnTheirTab_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("tab");
        QTest::newRow("account") << int(SidebarSection::account) << int(AccountDetailTab::account);
        QTest::newRow("security") << int(SidebarSection::security)
                                  << int(AccountDetailTab::security);
    }
    void accountSectionsOpenTheScreenOnTheirTab() {
        QFETCH(int, section);
        QFETCH(int, tab);
        f->signInAsAdmin();
        QTest::mouseClick(f->window->sidebar()->row(SidebarSection::Value(section)),
                          Qt::LeftButton);
        AccountDetailView* screen = accountScreen();
        QVERIFY(screen);
        QCOMPARE(int(AccountDetailTab::Value(screen->selectedTab())), tab);
        // The screen shows the signed-in account and follows the store.
        QCOMPARE(screen->data().user->username, QStringLiteral("admin"));
        QCOMPARE(screen->email(), f->state()->users().first().email);
        // The security view must exist on its own tab and be null on the other: both sides are
        // true for the "security" row and false for "account".
        QCOMPARE(screen->editorCard()->securityView() != nullptr,
                 tab == int(AccountDetailTab::security));
    }

    void switchingSectionsStartsAfresh() {
        f->signInAsAdmin();
        f->window->setSelectedSection(SidebarSection::account);
        // A QPointer turns null when the screen is destroyed, which is how the test later sees
        // that it was replaced.
        QPointer<AccountDetailView> first = accountScreen();
        QLineEdit* fullName = first->editorCard()->fullNameField();
        fullName->selectAll();
        QTest::keyClicks(fullName, "Unsaved name");
        QCOMPARE(first->fullName(), QStringLiteral("Unsaved name"));
        f->window->setSelectedSection(SidebarSection::security);
        f->window->setSelectedSection(SidebarSection::account);
        // Both sections use the same screen class, so this proves that the old object went away
        // and was not merely switched to another tab.
        QTRY_VERIFY(!first);
        QCOMPARE(accountScreen()->fullName(), f->state()->users().first().full_name);
    }

    void signOutReturnsToAFreshSignInScreen() {
        f->signInAsAdmin();
        f->window->setSelectedSection(SidebarSection::security);
        QTest::mouseClick(accountScreen()->signOutButton(), Qt::LeftButton);
        // Checked without waiting: the workspace must be gone by the time the click returns.
        QVERIFY(!f->window->workspace());
        QVERIFY(f->login());
        QVERIFY(!f->login()->isRegistering());
        QVERIFY(f->state()->session().bearerToken.isEmpty());
        QCOMPARE(f->find<QLineEdit>("loginIdentifier")->text(), QStringLiteral("admin"));
        QCOMPARE(f->find<QLineEdit>("loginPassword")->text(), QString());
        QVERIFY(f->state()->users().isEmpty());
        // The next sign-in opens on the section left behind.
        f->signInAsAdmin();
        QCOMPARE(f->window->selectedSection(), SidebarSection(SidebarSection::security));
        QVERIFY(accountScreen());
    }

    // Limits saved in the users section reach the service each under its own name: the window
    // hands the editor's values to the store unchanged.
    void quotaSavedInTheWindowReachesTheService() {
        f->signInAsAdmin();
        f->window->setSelectedSection(SidebarSection::users);
        auto* screen = qobject_cast<UsersView*>(f->window->sectionScreen());
        QVERIFY(screen);
        // The list may fill after the screen appears, so the search for a row waits until there is
        // one.
        QTRY_VERIFY(screen->model()->rowCount() > 0);
        int row = -1;
        for (int i = 0; i < screen->model()->rowCount(); ++i)
            if (screen->model()->userAt(i).username == u"quota")
                row = i;
        QVERIFY(row >= 0);
        ResourceListView* list = screen->panel()->view();
        // visualRect answers in viewport coordinates, hence the click on the viewport. The row
        // number comes from the screen's model, so the view must list users in the same order.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QPointer<WorkspaceForm> sheet = screen->editSheet();
        UserQuotaRow* editor = screen->editor();
        QVERIFY(sheet && editor);
        QCOMPARE(editor->user().username, QStringLiteral("quota"));
        // The two limits differ on purpose: were they swapped on the way, max_packages would come
        // back as 7 and max_keys as 12.
        retype(editor->packageLimitField(), QStringLiteral("12"));
        retype(editor->keyLimitField(), QStringLiteral("7"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // The sheet goes away once the save is over, so the state is read only after that.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, 10000);
        const std::optional<AdminUser> saved = adminUserNamed(*f->state(), QStringLiteral("quota"));
        QVERIFY(saved);
        QCOMPARE(saved->max_packages, 12);
        QCOMPARE(saved->max_keys, 7);
        QCOMPARE(saved->role, QStringLiteral("user"));
    }
};

PELMAR_TEST_MAIN(TestAccountRouting)
#include "tst_AccountRouting.moc"
