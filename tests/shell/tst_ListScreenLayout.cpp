#include "DSText.h"
#include "ListCard.h"
#include "MessageAlert.h"
#include "PreferenceNotifier.h"
#include "ResourceListView.h"
#include "ShellFixture.h"
#include "TestMain.h"
#include "WorkspacePage.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QSettings>

// Each list screen scrolls in one place only: heading, search and filters stay where they are,
// and the list card takes the rest of the window, scrolling its rows when they do not all fit.
class TestListScreenLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // The shown screen's page and list card, once the card shows rows.
    bool shownPageAndCard(WorkspacePage** page, ListCard** card) {
        QWidget* screen = f->window->sectionScreen();
        if (!screen)
            return false;
        *page = screen->findChild<WorkspacePage*>();
        if (!*page)
            *page = qobject_cast<WorkspacePage*>(screen);
        *card = screen->findChild<ListCard*>();
        ListCard* shown = *card;
        return *page && shown && QTest::qWaitFor([shown] {
            return shown->isVisible() && shown->view()->model()->rowCount() > 0;
        });
    }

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
        WorkspacePage* page = nullptr;
        ListCard* card = nullptr;
        QVERIFY(shownPageAndCard(&page, &card));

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

    // At the smallest window, in either language, each list screen keeps room for two rows of its
    // list (all of them when it has fewer) rather than a sliver of one; the page scrolls when that
    // does not fit, so the whole card and the count lines can still be brought into view, and the
    // list scrolls the rows it cannot show.
    void theListKeepsTwoRowsAtTheSmallestWindow_data() {
        QTest::addColumn<SidebarSection>("section");
        QTest::addColumn<QString>("language");
        for (const char* language : {"vi", "en"}) {
            QTest::addRow("packages, %s", language)
                << SidebarSection(SidebarSection::packages) << QString::fromLatin1(language);
            QTest::addRow("keys, %s", language)
                << SidebarSection(SidebarSection::keys) << QString::fromLatin1(language);
            QTest::addRow("devices, %s", language)
                << SidebarSection(SidebarSection::devices) << QString::fromLatin1(language);
            QTest::addRow("users, %s", language)
                << SidebarSection(SidebarSection::users) << QString::fromLatin1(language);
        }
    }
    void theListKeepsTwoRowsAtTheSmallestWindow() {
        QFETCH(SidebarSection, section);
        QFETCH(QString, language);
        QSettings().setValue("Pelmar.language", language);
        PreferenceNotifier::instance()->notifyLanguageChanged();
        f->window->setSelectedSection(section);
        WorkspacePage* page = nullptr;
        ListCard* card = nullptr;
        QVERIFY(shownPageAndCard(&page, &card));
        // Made small with its rows shown, as a person shrinks the window.
        f->window->resize(PelmarApp::minimumWidth, PelmarApp::minimumHeight);
        QTRY_COMPARE(f->window->window()->size(),
                     QSize(PelmarApp::minimumWidth, PelmarApp::minimumHeight));
        QTRY_VERIFY(page->height() < PelmarApp::minimumHeight);

        const ResourceListView* list = card->view();
        const int rows = list->model()->rowCount();
        const int twoRows = list->contentHeight(2);
        QTRY_VERIFY2(list->viewport()->height() >= twoRows,
                     qPrintable(QStringLiteral("%1 rows, %2 for two, in %3")
                                    .arg(rows)
                                    .arg(twoRows)
                                    .arg(list->viewport()->height())));
        QVERIFY(card->height() >= card->minimumSizeHint().height());

        // Inside the page's visible part once scrolled to: the whole card, and the count lines.
        const auto shown = [page](QWidget* widget) {
            page->ensureWidgetVisible(widget, 0, 0);
            const QRect area = page->viewport()->rect();
            const QRect at(widget->mapTo(page->viewport(), QPoint(0, 0)), widget->size());
            return area.contains(at);
        };
        QVERIFY2(shown(card), qPrintable(QStringLiteral("card %1 high, page %2")
                                             .arg(card->height())
                                             .arg(page->viewport()->height())));
        int countLines = 0;
        for (DSText* text : f->window->sectionScreen()->findChildren<DSText*>()) {
            if (!text->objectName().endsWith(QLatin1String("Count")) || !text->isVisible())
                continue;
            ++countLines;
            QVERIFY2(shown(text), qPrintable(text->objectName()));
        }
        if (section != SidebarSection::users)
            QVERIFY(countLines > 0);
        // A page that scrolls says so with its scroll bar; the list scrolls the rest, visibly.
        if (page->verticalScrollBar()->maximum() > 0)
            QTRY_VERIFY(page->verticalScrollBar()->isVisible());
        if (card->height() < card->fullHeight()) {
            QVERIFY(list->verticalScrollBar()->maximum() > 0);
            QVERIFY(list->verticalScrollBar()->isVisible());
        }
        QSettings().remove("Pelmar.language");
        PreferenceNotifier::instance()->notifyLanguageChanged();
    }
};

PELMAR_TEST_MAIN(TestListScreenLayout)
#include "tst_ListScreenLayout.moc"
