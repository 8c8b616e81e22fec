/*
 * Checks the building blocks that workspace screens are put together from: page, heading, search
 * box, icon, status filter, captioned field and empty state. The layout tests give a widget an
 * exact size, let pending events run and compare geometry to the pixel, mostly on both sides of a
 * threshold. The others click or type, then compare state and signal counts, or switch the
 * language while a widget lives and read its captions again. Preferences are shared, so they are
 * reset before each test.
 */
#include "DS.h"
#include "DSAccentButton.h"
#include "DSIconButton.h"
#include "DSLabel.h"
#include "DSText.h"
#include "DesignTestSupport.h"
#include "WorkspaceEmpty.h"
#include "WorkspaceField.h"
#include "WorkspaceFilter.h"
#include "WorkspaceHeading.h"
#include "WorkspaceIcon.h"
#include "WorkspacePage.h"
#include "WorkspaceSearch.h"

#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestWorkspaceScaffolding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() { resetDesignPreferences(); }

    void pageMargins_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        // The margin steps from 16 to 24 at a width of exactly 600, so the first two rows sit on
        // either side of the step and the third shows that it stays at 24 further up.
        QTest::newRow("599") << 599 << 16;
        QTest::newRow("600") << 600 << 24;
        QTest::newRow("1000") << 1000 << 24;
    }
    void pageMargins() {
        QFETCH(int, width);
        QFETCH(int, margin);
        WorkspacePage page;
        auto* child = new QWidget;
        child->setMinimumHeight(20);
        page.addWidget(child);
        page.resize(width, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.pageMargin(), margin);
        const QRect column = page.columnWidget()->geometry();
        QCOMPARE(column.left(), margin);
        QCOMPARE(column.top(), margin);
        // Measured against the viewport, since a frame or scroll bar would make it narrower than
        // the page. With a viewport of 600 and a margin of 24, the column gets 600 - 48 = 552.
        QCOMPARE(column.width(), page.viewport()->width() - 2 * margin);
    }

    void widePageCentresItsColumn() {
        WorkspacePage page;
        page.addWidget(new WorkspaceEmpty(QStringLiteral("Empty"), QStringLiteral("Nothing"),
                                          QStringLiteral("shippingbox")));
        page.resize(1600, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect column = page.columnWidget()->geometry();
        QCOMPARE(column.width(), WorkspacePage::maximumColumnWidth);
        // QRect::right() is the last column inside the rectangle, hence the extra 1 when working
        // out the free space on the right. An odd amount of free space cannot be halved: 601
        // splits into 300 and 301, so a difference of 1 is allowed.
        QVERIFY(qAbs(column.left() - (page.viewport()->width() - column.right() - 1)) <= 1);
    }

    // A page whose own scrolling is off fits its column to its height; only when the window is
    // shorter than the least the column needs does it scroll, and then it shows its scroll bar.
    void fixedPageScrollsVisiblyWhenTooShort_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("room to spare") << 600 << false;
        // The least height the column needs: 100 for the fixed child, 182 for the list and 18 left
        // for the space between them, plus the 24 pixel margin above and below, 348 in all. At
        // this height the page must not scroll yet.
        QTest::newRow("just enough") << 300 + 2 * 24 << false;
        QTest::newRow("too short") << 200 << true;
    }
    void fixedPageScrollsVisiblyWhenTooShort() {
        QFETCH(int, height);
        QFETCH(bool, scrolls);
        WorkspacePage page;
        page.setScrollable(false);
        auto* fixed = new QWidget;
        fixed->setFixedHeight(100);
        page.addWidget(fixed);
        auto* list = new QWidget;
        list->setMinimumHeight(182);
        // The expanding policy and the stretch of 1 below give the list all spare height, while
        // its minimum of 182 decides when the page becomes too short.
        list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        page.addWidget(list, 1);
        page.resize(800, height);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollBar* bar = page.verticalScrollBar();
        // Layout and scroll bar updates arrive through later events, so these checks poll instead
        // of reading the values once.
        QTRY_COMPARE(bar->maximum() > 0, scrolls);
        QTRY_COMPARE(bar->isVisible(), scrolls);
        // The mapped point lies one past the list's last row, so it equals the bottom margin's
        // start: with a viewport 600 high, 576.
        if (!scrolls) {
            // The growing child takes the rest of the page, down to its bottom margin.
            QTRY_COMPARE(list->mapTo(page.viewport(), QPoint(0, list->height())).y(),
                         page.viewport()->height() - 24);
        }
        // Made tall enough again, it stops scrolling.
        page.resize(800, 700);
        QTRY_COMPARE(bar->maximum(), 0);
        QTRY_VERIFY(!bar->isVisible());
    }

    void headingSwitchesToAColumnWhenTheRowDoesNotFit() {
        WorkspaceHeading heading(
            QStringLiteral("Packages"),
            QStringLiteral("Manage packages, project tokens and maintenance."));
        heading.setAction(QStringLiteral("Tạo Package"), [] {});
        heading.show();
        QVERIFY(QTest::qWaitForWindowExposed(&heading));
        // The threshold is taken from the heading itself, because it depends on the fonts of the
        // machine and a fixed number would not hold everywhere.
        const int threshold = heading.rowIdealWidth();
        DSAccentButton* button = heading.actionButton();
        // The container of title and subtitle, reached through the first text's parent; the
        // button's position in column form is measured from it.
        auto* block = heading.findChild<DSText*>()->parentWidget();

        heading.resize(threshold, heading.heightForWidth(threshold));
        // Lets posted layout requests run, so that the geometry read next belongs to the new size.
        QCoreApplication::processEvents();
        QVERIFY(heading.isRow());
        // Flush with the right edge: in a row of width w the last pixel column is w - 1.
        QCOMPARE(button->geometry().right(), threshold - 1);
        QCOMPARE(button->geometry().center().y(), heading.height() / 2);

        // One pixel less than the row needs must already switch to the column.
        heading.resize(threshold - 1, heading.heightForWidth(threshold - 1));
        QCoreApplication::processEvents();
        QVERIFY(!heading.isRow());
        QCOMPARE(button->x(), 0);
        // bottom() is the block's last row, so 1 more is the first row below it, followed by a gap
        // of 16. A block ending at row 59 puts the button at 76.
        QCOMPARE(button->y(), block->geometry().bottom() + 1 + 16);
        // heightForWidth has to count the stacked button too, leaving nothing cut off or spare
        // beneath it.
        QCOMPARE(heading.height(), button->geometry().bottom() + 1);
    }

    void headingButtonNeedsTitleAndAction() {
        WorkspaceHeading heading(QStringLiteral("Devices"), QStringLiteral("All activations"));
        heading.show();
        QVERIFY(QTest::qWaitForWindowExposed(&heading));
        QVERIFY(!heading.actionButton()->isVisible());
        // A title with an empty function, and below an action with an empty title, both leave the
        // button hidden, as pressing it would do nothing or its purpose would be unreadable.
        heading.setAction(QStringLiteral("Add"), {});
        QVERIFY(!heading.actionButton()->isVisible());
        int calls = 0;
        heading.setAction(QString(), [&calls] { ++calls; });
        QVERIFY(!heading.actionButton()->isVisible());
        heading.setAction(QStringLiteral("Add"), [&calls] { ++calls; });
        QVERIFY(heading.actionButton()->isVisible());
        QTest::mouseClick(heading.actionButton(), Qt::LeftButton);
        // The earlier, untitled action raises the same counter, so exactly 1 also shows that the
        // new action replaced it instead of joining it.
        QCOMPARE(calls, 1);
    }

    void longSubtitleWraps() {
        WorkspaceHeading heading(QStringLiteral("Keys"),
                                 QStringLiteral("A subtitle long enough to need at least two lines "
                                                "in a narrow heading of the console"));
        // A top-level widget does not apply height-for-width by itself here, so the height is
        // worked out for 220 before showing.
        heading.resize(220, heading.heightForWidth(220));
        heading.show();
        QVERIFY(QTest::qWaitForWindowExposed(&heading));
        auto texts = heading.findChildren<DSText*>();
        // The title comes first in child order and the subtitle second.
        DSText* subtitle = texts.value(1);
        QVERIFY(subtitle->height() >= 2 * QFontMetrics(subtitle->font()).height());
        QCOMPARE(subtitle->height(), subtitle->heightForWidth(subtitle->width()));
    }

    void searchClearButton() {
        WorkspaceSearch search(QStringLiteral("Search packages"));
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        QSignalSpy changed(&search, &WorkspaceSearch::textChanged);
        QVERIFY(!search.clearButton()->isVisible());
        QCOMPARE(search.lineEdit()->placeholderText(), AppLocalizer::localized("Search packages"));
        QCOMPARE(search.clearButton()->accessibleName(), AppLocalizer::localized("Clear search"));
        QVERIFY(search.clearButton()->toolTip().isEmpty());

        QTest::keyClicks(search.lineEdit(), QStringLiteral("a"));
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("a"));
        QVERIFY(search.clearButton()->isVisible());
        QTest::mouseClick(search.clearButton(), Qt::LeftButton);
        QCOMPARE(search.text(), QString());
        // Clearing by the button must be announced like typing is, or a list filtered by this text
        // would stay filtered.
        QCOMPARE(changed.last().at(0).toString(), QString());
        QVERIFY(!search.clearButton()->isVisible());

        // Spaces only count as text.
        QTest::keyClicks(search.lineEdit(), QStringLiteral("  "));
        QVERIFY(search.clearButton()->isVisible());
    }

    void iconIsAlwaysDrawnInTextSub() {
        WorkspaceIcon icon(QStringLiteral("shippingbox"), DS::danger());
        const QImage image = render(&icon);
        bool sawGlyph = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The third argument is the allowed difference: wide for the forbidden colour, so
                // that even a shade near it fails, and narrow for the expected one. One matching
                // pixel is enough, since blended edge pixels need not match.
                if (near(c, DS::danger().color(), 30))
                    QFAIL("drawn in the caller's colour");
                sawGlyph = sawGlyph || near(c, DS::textSub().color(), 4);
            }
        }
        QVERIFY(sawGlyph);
        QCOMPARE(icon.size(), QSize(30, 30));
    }

    void filterKeepsItsValueAcrossLanguages() {
        setLanguagePreference(QStringLiteral("vi"));
        WorkspaceFilter filter;
        filter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&filter));
        QCOMPARE(filter.status(), StatusFilter::all);
        QVERIFY(filter.segment(0)->isChecked());
        QVERIFY(filter.maximumWidth() <= 280);
        // All, active, locked, captioned with their looked-up words.
        QCOMPARE(filter.segment(0)->text(), QStringLiteral("Tất cả"));
        QCOMPARE(filter.segment(2)->text(), AppLocalizer::localized("Locked", AppLanguage::vi));
        QSignalSpy chosen(&filter, &WorkspaceFilter::statusChanged);

        QTest::mouseClick(filter.segment(1), Qt::LeftButton);
        QCOMPARE(filter.status(), StatusFilter::active);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.last().at(0).value<StatusFilter>(), StatusFilter::active);
        QCOMPARE(filter.segment(1)->text(), QStringLiteral("Hoạt động"));

        // Switching the language rewrites the captions of the same segments. The choice must hang
        // on the status and not on the caption, so it survives and no change is signalled.
        setLanguagePreference(QStringLiteral("en"));
        QCOMPARE(filter.segment(1)->text(), QStringLiteral("Active"));
        QCOMPARE(filter.segment(0)->text(), AppLocalizer::localized("Tất cả", AppLanguage::en));
        QCOMPARE(filter.status(), StatusFilter::active);
        QVERIFY(filter.segment(1)->isChecked());
        QCOMPARE(chosen.count(), 1);

        QTest::mouseClick(filter.segment(2), Qt::LeftButton);
        QCOMPARE(filter.status(), StatusFilter::locked);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.last().at(0).value<StatusFilter>(), StatusFilter::locked);

        // Setting the status from code moves the checked segment but emits nothing; the count
        // stays at 2, the number of clicks.
        filter.setStatus(StatusFilter::all);
        QVERIFY(filter.segment(0)->isChecked());
        QCOMPARE(filter.status(), StatusFilter::all);
        QCOMPARE(chosen.count(), 2);
        // A selection that matches no segment leaves all three unchecked rather than falling back
        // to the first.
        filter.setSelection(QStringLiteral("Other"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!filter.segment(i)->isChecked());

        const WorkspaceFilter locked(StatusFilter::locked);
        QCOMPARE(locked.status(), StatusFilter::locked);
        QVERIFY(locked.segment(2)->isChecked());
    }

    void fieldCaptionsItsControl() {
        auto* edit = new QLineEdit;
        WorkspaceField field(QStringLiteral("Không có mục này"), edit);
        field.resize(300, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QCOMPARE(field.caption()->shownText(), QStringLiteral("Không có mục này"));
        // The control starts 7 pixels under the caption: if the caption's last row is 15, the
        // control is at 15 + 1 + 7 = 23.
        QCOMPARE(edit->y(), field.caption()->geometry().bottom() + 1 + 7);
    }

    void emptyStateTextsFollowTheLanguage() {
        setLanguagePreference(QStringLiteral("vi"));
        WorkspaceEmpty empty(QStringLiteral("Active"), QStringLiteral("Không có mục này"),
                             QStringLiteral("key.horizontal"));
        // The labels are collected once and read again after the switch, so the texts have to
        // change in place; rebuilding the labels would leave these pointers dangling.
        const auto texts = empty.findChildren<DSText*>();
        QCOMPARE(texts.value(0)->shownText(), QStringLiteral("Hoạt động"));
        setLanguagePreference(QStringLiteral("en"));
        QCOMPARE(texts.value(0)->shownText(), QStringLiteral("Active"));
        // A text that the lookup has no other wording for is shown as it was given.
        QCOMPARE(texts.value(1)->shownText(), QStringLiteral("Không có mục này"));
    }
};

QTEST_MAIN(TestWorkspaceScaffolding)
#include "tst_WorkspaceScaffolding.moc"
