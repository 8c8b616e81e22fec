#include "ScriptedShell.h"

#include "DSSpinner.h"
#include "ListLoadingState.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "WorkspaceEmpty.h"
#include "WorkspaceSidebar.h"

#include <QAccessible>
#include <QStackedLayout>

// A list screen opened while the first load runs says that it is loading, never that the account
// is empty: its empty state appears only for a list that arrived empty, and a list that could not
// be loaded says so.
namespace {

struct FirstLoadCase {
    SidebarSection section;
    const char* resource;
    const char* emptyTitle; // the screen's title for a list that arrived empty
    QByteArray (*answer)(int count);
};

FirstLoadCase firstLoadCase(const QString& name) {
    if (name == QLatin1String("packages"))
        return {SidebarSection::packages, "packages", "Chưa có package nào.",
                &ScaleAnswers::packages};
    if (name == QLatin1String("keys"))
        return {SidebarSection::keys, "keys", "No keys yet", &ScaleAnswers::keys};
    if (name == QLatin1String("devices"))
        return {SidebarSection::devices, "devices", "No devices yet", &ScaleAnswers::devices};
    return {SidebarSection::users, "users", "Chưa có user nào.", &ScaleAnswers::users};
}

} // namespace

class TestFirstLoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedShell> shell;

    ResourceListPanel* panel() const {
        QWidget* screen = shell->screen();
        return screen ? screen->findChild<ResourceListPanel*>() : nullptr;
    }
    // Whether the list's request has come to the service (and waits there, held back).
    bool asked(const char* resource) const {
        const QByteArray path = ScriptedShell::path(resource);
        const QList<TestService::Request> requests = shell->service.requests();
        return std::any_of(requests.cbegin(), requests.cend(),
                           [&path](const TestService::Request& r) { return r.path() == path; });
    }
    QString sidebarCount(SidebarSection section) const {
        return shell->window->sidebar()->row(section)->countText();
    }

private Q_SLOTS:
    void init() { shell = std::make_unique<ScriptedShell>(); }
    void cleanup() { shell.reset(); }

    void loadingIsNotEmpty_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("outcome"); // how the held list answer ends
        for (const char* screen : {"packages", "keys", "devices", "users"})
            for (const char* outcome : {"rows", "empty", "fails"})
                QTest::addRow("%s, %s", screen, outcome)
                    << QString::fromLatin1(screen) << QString::fromLatin1(outcome);
    }
    void loadingIsNotEmpty() {
        QFETCH(QString, screen);
        QFETCH(QString, outcome);
        const FirstLoadCase c = firstLoadCase(screen);
        TestService::Answer held =
            outcome == QLatin1String("fails")
                ? TestService::json(500, R"({"message":"broken"})")
                : TestService::json(200, c.answer(outcome == QLatin1String("rows") ? 2 : 0));
        held.hold = true;
        shell->service.setAnswer("GET", ScriptedShell::path(c.resource), held);
        shell->start();
        shell->window->setSelectedSection(c.section);

        // While the answer is held back: the loading state, a notification to screen readers,
        // and no count in the sidebar.
        // (The screen itself shows a turn after it is built.)
        QTRY_VERIFY_WITH_TIMEOUT(
            panel() && panel()->showsLoading() && panel()->loadingState()->isVisible(), 10000);
        QVERIFY(shell->state()->isLoading());
        ListLoadingState* loading = panel()->loadingState();
        QVERIFY(!panel()->emptyState()->isVisible());
        QCOMPARE(loading->shownText(), vi("Đang tải…"));
        QVERIFY(loading->spinner()->isAnimating());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(loading);
        QVERIFY(spoken);
        QCOMPARE(spoken->role(), QAccessible::Notification);
        QCOMPARE(spoken->text(QAccessible::Name), vi("Đang tải…"));
        QCOMPARE(sidebarCount(c.section), QString());

        QTRY_VERIFY_WITH_TIMEOUT(asked(c.resource), 10000);
        QVERIFY(panel()->showsLoading());
        shell->service.release();
        QTRY_VERIFY_WITH_TIMEOUT(!shell->state()->isLoading(), 10000);
        QTRY_VERIFY(!panel()->showsLoading());
        if (outcome == QLatin1String("rows")) {
            QTRY_VERIFY(!panel()->showsEmpty());
            QCOMPARE(panel()->view()->model()->rowCount(), 2);
            QCOMPARE(sidebarCount(c.section), QStringLiteral("2"));
        } else if (outcome == QLatin1String("empty")) {
            QVERIFY(panel()->showsEmpty());
            QCOMPARE(panel()->emptyTitle(), QString::fromUtf8(c.emptyTitle));
            QCOMPARE(sidebarCount(c.section), QStringLiteral("0"));
        } else {
            QVERIFY(panel()->showsEmpty());
            QCOMPARE(panel()->emptyTitle(), QStringLiteral("Chưa tải được danh sách."));
            QCOMPARE(sidebarCount(c.section), QString());
        }
    }

    // A long list is indexed after it arrives: the screen goes from loading straight to its
    // rows, without the empty state in between.
    void longListGoesFromLoadingToRows_data() {
        QTest::addColumn<QString>("screen");
        for (const char* screen : {"packages", "keys", "devices", "users"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void longListGoesFromLoadingToRows() {
        QFETCH(QString, screen);
        const FirstLoadCase c = firstLoadCase(screen);
        TestService::Answer held = TestService::json(200, c.answer(100'000));
        held.hold = true;
        shell->service.setAnswer("GET", ScriptedShell::path(c.resource), held);
        shell->start();
        shell->window->setSelectedSection(c.section);
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->showsLoading(), 10000);
        ResourceListPanel* shown = panel();
        auto emptyShown = std::make_shared<bool>(false);
        connect(shown->findChild<QStackedLayout*>(), &QStackedLayout::currentChanged, this,
                [shown, emptyShown] { *emptyShown = *emptyShown || shown->showsEmpty(); });
        QTRY_VERIFY_WITH_TIMEOUT(asked(c.resource), 10000);
        shell->service.release();
        QTRY_COMPARE_WITH_TIMEOUT(shown->view()->model()->rowCount(), 100'000, 30000);
        QVERIFY(!shown->showsLoading());
        QVERIFY(!shown->showsEmpty());
        QVERIFY(!*emptyShown);
    }
};

PELMAR_TEST_MAIN(TestFirstLoad)
#include "tst_FirstLoad.moc"
