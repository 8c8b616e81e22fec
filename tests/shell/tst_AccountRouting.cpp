#include "AccountButton.h"
#include "AccountDetailView.h"
#include "AccountEditorCard.h"
#include "ShellFixture.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "WorkspaceSidebar.h"

#include <QPointer>

class TestAccountRouting : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    AccountDetailView* accountScreen() const {
        return qobject_cast<AccountDetailView*>(f->window->sectionScreen());
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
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
        QCOMPARE(screen->editorCard()->securityView() != nullptr,
                 tab == int(AccountDetailTab::security));
    }

    void switchingSectionsStartsAfresh() {
        f->signInAsAdmin();
        f->window->setSelectedSection(SidebarSection::account);
        QPointer<AccountDetailView> first = accountScreen();
        QLineEdit* fullName = first->editorCard()->fullNameField();
        fullName->selectAll();
        QTest::keyClicks(fullName, "Unsaved name");
        QCOMPARE(first->fullName(), QStringLiteral("Unsaved name"));
        f->window->setSelectedSection(SidebarSection::security);
        f->window->setSelectedSection(SidebarSection::account);
        QTRY_VERIFY(!first);
        QCOMPARE(accountScreen()->fullName(), f->state()->users().first().full_name);
    }

    void signOutReturnsToAFreshSignInScreen() {
        f->signInAsAdmin();
        f->window->setSelectedSection(SidebarSection::security);
        QTest::mouseClick(accountScreen()->signOutButton(), Qt::LeftButton);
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
};

PELMAR_TEST_MAIN(TestAccountRouting)
#include "tst_AccountRouting.moc"
