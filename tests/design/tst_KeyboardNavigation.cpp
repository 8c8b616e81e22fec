/*
 * Sends real key and mouse events to the design's buttons and checks when Enter presses them and
 * when the focus ring shows. The key handling is installed on the application in initTestCase, so
 * no test wires it to a button itself. A test builds its control on the heap and hands it to a
 * Window, which lays it out below a text field and becomes active; clicks are then watched with a
 * QSignalSpy. A spy adds up over the whole test, so a later count that has not moved means the key
 * was ignored.
 */
#include "DS.h"
#include "DSAccentButton.h"
#include "DSActionButton.h"
#include "DSIconButton.h"
#include "DSLinkButton.h"
#include "DSPaint.h"
#include "DSPlainButton.h"
#include "DSSegmentedControl.h"
#include "DSTextButton.h"
#include "DesignTestSupport.h"
#include "KeyboardNavigation.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using NavigableButtonFactory = std::function<QAbstractButton*()>;
// QTest keeps column values as QVariant, so addColumn and QFETCH need the factory's type known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(NavigableButtonFactory)

// The keyboard conventions every control of the design shares.
class TestKeyboardNavigation : public QObject {
    Q_OBJECT

    // A shown, active window holding a text field and `control`.
    struct Window {
        QWidget window;
        // Made without a parent: the layout hands field and control to window, which deletes them
        // when the Window goes out of scope. So control has to be a heap object.
        QLineEdit* field = new QLineEdit;
        explicit Window(QWidget* control) {
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(field);
            layout->addWidget(control);
            window.show();
            QApplication::setActiveWindow(&window);
            // Keyboard focus depends on an active window. A timeout only warns, and the checks
            // that come after it decide the result.
            if (!QTest::qWaitForWindowActive(&window))
                qWarning("the window did not become active");
        }
    };

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        KeyboardNavigation::install(*qApp);
        // Installing twice changes nothing.
        KeyboardNavigation::install(*qApp);
    }
    void init() { resetDesignPreferences(); }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<NavigableButtonFactory>("make");
        QTest::addColumn<int>("key");
        // Factories instead of finished buttons, since each row's Window deletes the button it was
        // given; six buttons with two keys make twelve rows.
        const QList<std::pair<const char*, NavigableButtonFactory>> buttons{
            {"icon button",
             [] { return new DSIconButton(QStringLiteral("arrow.clockwise"), 16, DS::textSub()); }},
            {"text button", [] { return new DSTextButton(QStringLiteral("Hủy")); }},
            {"accent button",
             [] { return new DSAccentButton(QStringLiteral("Add"), QStringLiteral("plus")); }},
            {"action button",
             [] {
                 return new DSActionButton(QStringLiteral("Save"), QStringLiteral("checkmark"));
             }},
            {"link",
             [] {
                 return new DSLinkButton(QStringLiteral("Terms of Service"), QApplication::font(),
                                         DS::textSub());
             }},
            {"plain button",
             [] {
                 auto* button = new DSPlainButton;
                 button->setFixedSize(40, 40);
                 return button;
             }},
        };
        for (const auto& [name, make] : buttons) {
            QTest::addRow("%s, Return", name) << make << int(Qt::Key_Return);
            QTest::addRow("%s, Enter", name) << make << int(Qt::Key_Enter);
        }
    }
    void enterPressesTheFocusedButton() {
        QFETCH(NavigableButtonFactory, make);
        QFETCH(int, key);
        QAbstractButton* button = make();
        Window window(button);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        // The keypad's Enter arrives from Qt with KeypadModifier set, so that modifier must not
        // count as one that stops the press.
        QTest::keyClick(button, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(clicked.count(), 1);
        // With a modifier it is no press; nor while the button is disabled.
        QTest::keyClick(button, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(clicked.count(), 1);
        button->setEnabled(false);
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(clicked.count(), 1);
    }

    void enterPicksASegment() {
        auto* picker = new DSSegmentedControl;
        picker->addSegment(QStringLiteral("a"), QStringLiteral("First"));
        picker->addSegment(QStringLiteral("b"), QStringLiteral("Second"));
        picker->setSelection(QStringLiteral("a"));
        Window window(picker);
        // Segments count from 0, so this is b, which is not the selection yet.
        QAbstractButton* second = picker->segment(1);
        second->setFocus(Qt::TabFocusReason);
        QTest::keyClick(second, Qt::Key_Return);
        QCOMPARE(picker->selection(), QStringLiteral("b"));
    }

    // Push buttons keep Qt's own rule (in a dialog Enter goes to the default button), and a
    // button marked for it, like a destructive choice, is never pressed by Enter.
    void enterLeavesPushButtonsAndMarkedButtonsAlone() {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        auto* push = new QPushButton(QStringLiteral("Push"));
        // With autoDefault on, a push button takes Enter by Qt's own handling; with it off, a
        // click here would point to the installed navigation.
        push->setAutoDefault(false);
        auto* marked = new DSActionButton(QStringLiteral("Xóa"), QStringLiteral("trash"),
                                          DSActionButton::Style::destructive);
        KeyboardNavigation::setEnterActivates(marked, false);
        layout->addWidget(push);
        layout->addWidget(marked);
        Window window(holder);
        QSignalSpy pushed(push, &QAbstractButton::clicked);
        QSignalSpy removed(marked, &QAbstractButton::clicked);
        push->setFocus(Qt::TabFocusReason);
        QTest::keyClick(push, Qt::Key_Return);
        marked->setFocus(Qt::TabFocusReason);
        QTest::keyClick(marked, Qt::Key_Return);
        QCOMPARE(pushed.count(), 0);
        QCOMPARE(removed.count(), 0);
        // Space still presses it: only Enter is kept from it.
        QTest::keyClick(marked, Qt::Key_Space);
        QCOMPARE(removed.count(), 1);
    }

    void aMousePressHidesTheRingUntilTheKeyboardMovesTheFocus() {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        auto* first = new DSTextButton(QStringLiteral("First"));
        auto* second = new DSTextButton(QStringLiteral("Second"));
        layout->addWidget(first);
        layout->addWidget(second);
        Window window(holder);
        window.field->setFocus(Qt::TabFocusReason);
        // The keyboard move is itself under test, so it is made by a Tab press and not by
        // setFocus.
        QTest::keyClick(window.field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(DSPaint::showsFocus(first));
        const QImage ringed = render(first);

        // A button does not take the focus from a click; the ring goes all the same.
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(first->hasFocus());
        QVERIFY(!DSPaint::showsFocus(first));
        // The focus has not moved, so the changed picture shows that the painting follows
        // showsFocus as well.
        QVERIFY(render(first) != ringed);

        // The click left the focus on first, so Tab goes on from there to second, and the keyboard
        // move brings the ring back.
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(DSPaint::showsFocus(second));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp; its
// meta-object code has to be compiled in here.
QTEST_MAIN(TestKeyboardNavigation)
#include "tst_KeyboardNavigation.moc"
