#include "ListCard.h"
#include "MessageAlert.h"
#include "ResourceListView.h"
#include "ShellFixture.h"
#include "TestMain.h"
#include "WorkspacePage.h"

#include <QMessageBox>
#include <QScrollBar>

// Each list screen scrolls in one place only: heading, search and filters stay where they are,
// and the list card takes the rest of the window, scrolling its rows when they do not all fit.
class TestListScreenLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

private Q_SLOTS:
    void init() {
        f = std::make_unique<ShellFixture>();
        f->signInAsAdmin();
        QTRY_VERIFY(f->window->alert()->box());
        QTest::keyClick(f->window->alert()->box(), Qt::Key_Return);
        QTRY_VERIFY(!f->window->alert()->box());
    }
    void cleanup() { f.reset(); }

    void theListFillsTheWindowAndScrollsAlone_data() {
        QTest::addColumn<SidebarSection>("section");
        QTest::newRow("packages") << SidebarSection(SidebarSection::packages);
        QTest::newRow("keys") << SidebarSection(SidebarSection::keys);
        QTest::newRow("devices") << SidebarSection(SidebarSection::devices);
        QTest::newRow("users") << SidebarSection(SidebarSection::users);
    }
    void theListFillsTheWindowAndScrollsAlone() {
        QFETCH(SidebarSection, section);
        // Too short for the longer sample lists (keys, devices) to fit whole.
        f->window->resize(1240, 600);
        f->window->setSelectedSection(section);
        QWidget* screen = f->window->sectionScreen();
        auto* page = screen->findChild<WorkspacePage*>();
        if (!page)
            page = qobject_cast<WorkspacePage*>(screen);
        auto* card = screen->findChild<ListCard*>();
        QVERIFY(page && card);
        QTRY_VERIFY(card->isVisible() && card->view()->model()->rowCount() > 0);

        const auto check = [&](const char* when) {
            // The page itself never scrolls.
            QVERIFY2(page->verticalScrollBar()->maximum() == 0, when);
            const int bottom = card->mapTo(page, QPoint(0, card->height())).y();
            if (card->height() < card->fullHeight()) {
                // Rows left over: the card reaches down to the page's margin (or the count line
                // under it) and its list scrolls.
                QVERIFY2(page->height() - bottom <= 60,
                         qPrintable(QStringLiteral("%1: %2 left under the card")
                                        .arg(QLatin1String(when))
                                        .arg(page->height() - bottom)));
                QVERIFY2(card->view()->verticalScrollBar()->maximum() > 0, when);
            } else {
                QVERIFY2(card->view()->verticalScrollBar()->maximum() == 0, when);
            }
        };
        QTRY_VERIFY(card->height() > 0 && page->height() <= 600);
        check("short window");
        const int shortHeight = card->height();

        f->window->resize(1240, 1000);
        if (shortHeight < card->fullHeight())
            QTRY_VERIFY(card->height() > shortHeight);
        QTRY_VERIFY(page->height() > 800);
        check("tall window");
    }
};

PELMAR_TEST_MAIN(TestListScreenLayout)
#include "tst_ListScreenLayout.moc"
