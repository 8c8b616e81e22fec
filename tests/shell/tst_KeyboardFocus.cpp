#include "DS.h"
#include "DSAccentButton.h"
#include "DSActionButton.h"
#include "DSIconButton.h"
#include "DSPaint.h"
#include "DSPlainButton.h"
#include "DSSegmentedControl.h"
#include "DSTextButton.h"
#include "DetailSheet.h"
#include "ListCard.h"
#include "MessageAlert.h"
#include "ResourceListView.h"
#include "ShellFixture.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeaderBar.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSidebar.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QScrollArea>

// The console driven from the keyboard: Tab order, where the focus goes when a face, form or
// sheet appears, Enter on focused controls, and the focus ring's comings and goings.
class TestKeyboardFocus : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    void activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // Presses Tab from `start` until the focus comes back to a stop already seen.
    static QList<QWidget*> tabStops(QWidget* start) {
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops{start};
        QWidget* current = start;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(current, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            // A date field takes Tab from one of its parts to the next before it lets go.
            if (next == current)
                continue;
            if (!next || stops.contains(next))
                break;
            stops.append(next);
            current = next;
        }
        return stops;
    }

    // A Tab stop a person can see and use: shown with a size, in `window`, and no bare scrolling
    // frame around other controls.
    static bool isVisibleControl(QWidget* stop, QWidget* window) {
        if (!stop || !stop->isVisible() || stop->width() <= 0 || stop->height() <= 0 ||
            stop->window() != window)
            return false;
        if (qobject_cast<QAbstractScrollArea*>(stop) && !qobject_cast<QAbstractItemView*>(stop))
            return false;
        return stop->metaObject() != &QWidget::staticMetaObject;
    }

    static QString describe(QWidget* widget) {
        return widget ? QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                            widget->objectName()
                      : QStringLiteral("nothing");
    }

    WorkspaceSidebar* sidebar() const { return f->window->sidebar(); }

    // Closes the alert the way a person does, with Return, and goes back to the window.
    void dismissAlert() {
        QTRY_VERIFY(f->window->alert()->box());
        QTest::keyClick(f->window->alert()->box(), Qt::Key_Return);
        QTRY_VERIFY(!f->window->alert()->box());
        activate(f->window);
    }

    void signInAsAdmin() {
        f->signInAsAdmin();
        dismissAlert();
    }

    // The modal sheet shown over the window, when there is one.
    static QDialog* openSheet() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible() &&
                (qobject_cast<WorkspaceForm*>(dialog) || qobject_cast<DetailSheet*>(dialog)))
                return dialog;
        }
        return nullptr;
    }

    // Opens the section with Enter on its sidebar row.
    void chooseSection(SidebarSection section) {
        SidebarRow* row = sidebar()->row(section);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(f->window->selectedSection(), std::optional<SidebarSection>(section));
    }

    // Tabs from the screen's search field into its list.
    ResourceListView* tabIntoList() {
        auto* list = f->window->sectionScreen()->findChild<ResourceListView*>();
        auto* search = f->window->sectionScreen()->findChild<QLineEdit*>();
        if (!list || !search)
            return nullptr;
        search->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 10 && !list->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return list->hasFocus() ? list : nullptr;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<ShellFixture>();
        activate(f->window);
    }
    void cleanup() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                widget->close();
        }
        f.reset();
    }

    void signInTabOrderStartsAtTheSettingsButton() {
        auto* settings = f->find("loginSettingsButton");
        auto* picker = f->find<DSSegmentedControl>("loginModePicker");
        QVERIFY(settings && picker);
        // Tab from nothing focused lands on the button at the top of the card.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QTest::keyClick(f->window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), settings);

        const QList<QWidget*> stops = tabStops(settings);
        QVERIFY2(stops.size() >= 5, qPrintable(QString::number(stops.size())));
        QCOMPARE(stops.first(), settings);
        QVERIFY2(picker->isAncestorOf(stops.at(1)), qPrintable(describe(stops.at(1))));
        QVERIFY(stops.indexOf(f->find("loginIdentifier")) > 1);
        QVERIFY(stops.indexOf(f->find("loginPassword")) >
                stops.indexOf(f->find("loginIdentifier")));
        QCOMPARE(stops.last(), f->find("loginPrivacy"));
        for (QWidget* stop : stops)
            QVERIFY2(isVisibleControl(stop, f->window), qPrintable(describe(stop)));
        // Back from the mode picker is the settings button again.
        stops.at(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stops.at(1), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), settings);
    }

    void signingInWithEnterLeavesNoRingOnTheSidebar() {
        auto* identifier = f->find<QLineEdit>("loginIdentifier");
        identifier->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(identifier, QStringLiteral("admin"));
        QTest::keyClick(identifier, Qt::Key_Tab);
        auto* password = f->find<QLineEdit>("loginPassword");
        QCOMPARE(QApplication::focusWidget(), password);
        QTest::keyClicks(password, f->service.passwordFor(QStringLiteral("admin")));
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f->workspaceLoaded(), 10000);
        dismissAlert();

        const auto ringedRows = [this] {
            QStringList rows;
            for (SidebarSection section : sidebar()->shownSections()) {
                if (DSPaint::showsFocus(sidebar()->row(section)))
                    rows << section.rawValue();
            }
            return rows;
        };
        QCOMPARE(ringedRows(), QStringList());
        QTest::mouseClick(sidebar()->row(SidebarSection::keys), Qt::LeftButton);
        QCOMPARE(f->window->selectedSection(), std::optional<SidebarSection>(SidebarSection::keys));
        QTest::mouseClick(sidebar()->row(SidebarSection::devices), Qt::LeftButton);
        QCOMPARE(ringedRows(), QStringList());

        // Chosen with the mouse after a row was reached with Tab: the ring goes away too.
        SidebarRow* packages = sidebar()->row(SidebarSection::packages);
        packages->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(packages, Qt::Key_Tab);
        QWidget* ringed = QApplication::focusWidget();
        QVERIFY(ringed && DSPaint::showsFocus(ringed));
        QTest::mouseClick(sidebar()->row(SidebarSection::dashboard), Qt::LeftButton);
        QVERIFY(!DSPaint::showsFocus(ringed));
        QCOMPARE(ringedRows(), QStringList());
        // The keyboard brings it back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() && DSPaint::showsFocus(QApplication::focusWidget()));
    }

    void enterActivatesSidebarRowsAndHeaderButtons_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterActivatesSidebarRowsAndHeaderButtons() {
        QFETCH(int, key);
        const auto press = [key](QWidget* control) {
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key(key),
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        };
        signInAsAdmin();
        for (SidebarSection section : {SidebarSection::keys, SidebarSection::users,
                                       SidebarSection::settings, SidebarSection::dashboard}) {
            press(sidebar()->row(section));
            QCOMPARE(f->window->selectedSection(), std::optional<SidebarSection>(section));
        }
        press(sidebar()->footerButton());
        QCOMPARE(f->window->selectedSection(),
                 std::optional<SidebarSection>(SidebarSection::account));

        WorkspaceHeaderBar* header = f->window->headerBar();
        f->window->setSelectedSection(SidebarSection::dashboard);
        press(header->avatarButton());
        QCOMPARE(f->window->selectedSection(),
                 std::optional<SidebarSection>(SidebarSection::account));
        press(header->reloadButton());
        QVERIFY(f->state()->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading(), 10000);
        press(header->sidebarToggle());
        QCOMPARE(f->window->columnVisibility(), ContentView::ColumnVisibility::detailOnly);
        QTRY_VERIFY(!sidebar()->isVisible());
    }

    void tabbingIntoAListShowsItsRingAndMakesTheFirstRowCurrent_data() {
        QTest::addColumn<SidebarSection>("section");
        QTest::newRow("packages") << SidebarSection(SidebarSection::packages);
        QTest::newRow("keys") << SidebarSection(SidebarSection::keys);
        QTest::newRow("devices") << SidebarSection(SidebarSection::devices);
        QTest::newRow("users") << SidebarSection(SidebarSection::users);
    }
    void tabbingIntoAListShowsItsRingAndMakesTheFirstRowCurrent() {
        QFETCH(SidebarSection, section);
        signInAsAdmin();
        chooseSection(section);
        auto* card = f->window->sectionScreen()->findChild<ListCard*>();
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible() && card->view()->model()->rowCount() > 1);
        QVERIFY(!card->view()->currentIndex().isValid());
        const QImage before = card->grab().toImage();

        ResourceListView* list = tabIntoList();
        QVERIFY(list);
        QCOMPARE(list, card->view());
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
        QVERIFY(card->showsFocusRing());
        QVERIFY2(card->grab().toImage() != before, "the focused list looks as before");

        // The arrow keys go on from there; Tab leaves the list and the ring goes with it.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(!list->hasFocus());
        QVERIFY(!card->showsFocusRing());
    }

    // Each creation form and detail sheet, opened from the keyboard, focuses its first field and
    // has no Tab stop that cannot be seen.
    void sheetsOpenWithTheFocusOnTheirFirstField_data() {
        QTest::addColumn<SidebarSection>("section");
        QTest::addColumn<bool>("creation");
        QTest::addColumn<QString>("firstField");
        QTest::newRow("new package")
            << SidebarSection(SidebarSection::packages) << true << "createPackageName";
        QTest::newRow("new key") << SidebarSection(SidebarSection::keys) << true
                                 << "keyFormPackage";
        QTest::newRow("new user") << SidebarSection(SidebarSection::users) << true
                                  << "createUsername";
        QTest::newRow("package") << SidebarSection(SidebarSection::packages) << false
                                 << "packageName";
        QTest::newRow("key") << SidebarSection(SidebarSection::keys) << false << "expiryEditor";
        QTest::newRow("user") << SidebarSection(SidebarSection::users) << false
                              << "userPackageLimit";
        // No field at all: nothing that acts on the device holds the focus.
        QTest::newRow("device") << SidebarSection(SidebarSection::devices) << false << QString();
    }
    void sheetsOpenWithTheFocusOnTheirFirstField() {
        QFETCH(SidebarSection, section);
        QFETCH(bool, creation);
        QFETCH(QString, firstField);
        signInAsAdmin();
        chooseSection(section);
        if (creation) {
            auto* heading = f->window->sectionScreen()->findChild<WorkspaceHeading*>();
            QVERIFY(heading && heading->showsAction());
            // Reached with the keyboard, from the header bar on.
            QTRY_VERIFY(heading->actionButton()->isVisible());
            f->window->headerBar()->avatarButton()->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 20 && !heading->actionButton()->hasFocus(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(heading->actionButton()->hasFocus());
            QTest::keyClick(heading->actionButton(), Qt::Key_Return);
        } else {
            QTRY_VERIFY(f->window->sectionScreen()->findChild<ResourceListView*>()->isVisible());
            ResourceListView* list = tabIntoList();
            QVERIFY(list);
            QTest::keyClick(list, Qt::Key_Return);
        }
        QDialog* sheet = openSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isActiveWindow());
        QWidget* focused = QApplication::focusWidget();
        if (firstField.isEmpty()) {
            QVERIFY2(!qobject_cast<DSActionButton*>(focused), qPrintable(describe(focused)));
        } else {
            QVERIFY2(focused && focused->objectName() == firstField, qPrintable(describe(focused)));
            // Opened from the keyboard, the field shows at once that it holds the focus; a
            // picker, whose ring the style draws only then, too.
            QVERIFY2(DSPaint::showsFocus(focused), qPrintable(describe(focused)));
            if (qobject_cast<QComboBox*>(focused)) {
                const QImage image = focused->grab().toImage();
                const QColor accent = DS::accent().color();
                int ringPixels = 0;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        const bool edge =
                            x < 3 || y < 3 || x >= image.width() - 3 || y >= image.height() - 3;
                        const QColor pixel = image.pixelColor(x, y);
                        if (edge && std::abs(pixel.red() - accent.red()) <= 24 &&
                            std::abs(pixel.green() - accent.green()) <= 24 &&
                            std::abs(pixel.blue() - accent.blue()) <= 24)
                            ++ringPixels;
                    }
                }
                QVERIFY2(ringPixels > focused->width() + focused->height(),
                         qPrintable(QString::number(ringPixels)));
            }
            // A date or number field opens with none of its text selected, as a text field.
            if (auto* field = qobject_cast<QAbstractSpinBox*>(focused)) {
                auto* edit = field->findChild<QLineEdit*>();
                QVERIFY(edit);
                QVERIFY2(!edit->hasSelectedText(), qPrintable(edit->selectedText()));
            }
            // An editable picker shows its text with the caret at the end, as a text field does.
            if (auto* picker = qobject_cast<QComboBox*>(focused); picker && picker->isEditable()) {
                QLineEdit* edit = picker->lineEdit();
                QVERIFY(!edit->text().isEmpty());
                QVERIFY(!edit->hasSelectedText());
                QCOMPARE(edit->cursorPosition(), edit->text().size());
            }
            // What is typed at once lands in it, after the text it holds.
            if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
                const QString before = edit->text();
                QVERIFY(!edit->hasSelectedText());
                QTest::keyClicks(edit, QStringLiteral("7"));
                QCOMPARE(edit->text(), before + QStringLiteral("7"));
            }
        }

        QWidget* start = focused && focused->window() == sheet
                             ? focused
                             : static_cast<QWidget*>(sheet->findChild<DSTextButton*>());
        QVERIFY(start);
        const QList<QWidget*> stops = tabStops(start);
        QVERIFY(stops.size() >= 2);
        for (QWidget* stop : stops)
            QVERIFY2(isVisibleControl(stop, sheet), qPrintable(describe(stop)));
    }
};

PELMAR_TEST_MAIN(TestKeyboardFocus)
#include "tst_KeyboardFocus.moc"
