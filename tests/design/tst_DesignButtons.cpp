/*
 * Checks with Qt Test what several kinds of button have in common: translated words, cursor and
 * keyboard focus, and separate pictures for normal, pressed and disabled. Each data row carries a
 * factory and not a widget, because Qt Test runs the data functions before init(); the button is
 * thus built inside the test, with the preferences already reset. The factory fills in the owner,
 * which the test shows, measures and finally deletes, and returns the button to press. The two are
 * the same object except in the segment row.
 */
#include "DS.h"
#include "DSAccentButton.h"
#include "DSActionButton.h"
#include "DSFont.h"
#include "DSIconButton.h"
#include "DSLinkButton.h"
#include "DSSegmentedControl.h"
#include "DSTextButton.h"
#include "DesignTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

// Builds a button (or a widget holding it) and hands back the button the user presses.
using ButtonFactory = std::function<QAbstractButton*(std::unique_ptr<QWidget>&)>;
// Rows store the factory by meta-type, so this declaration has to stand at file scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(ButtonFactory)

namespace {

// For a button that is its own top widget. The makers return different concrete classes, hence the
// template; the wrapper converts each to QAbstractButton* and gives it to the owner, which deletes
// it even when a failed check leaves the test early.
template <typename Make> ButtonFactory alone(Make make) {
    return [make](std::unique_ptr<QWidget>& owner) {
        QAbstractButton* button = make();
        owner.reset(button);
        return button;
    };
}

} // namespace

// What every button of the design shares: its title in the chosen language as its name, the
// pointing cursor, and a look that tells disabled and pressed apart.
class TestDesignButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        // Zero stops cursors from blinking in the whole process; the exact picture comparisons
        // below need pixels that don't change with time.
        QApplication::setCursorFlashTime(0);
    }
    // Runs before every data row, not once per function, since each row leaves behind the language
    // it set last.
    void init() { resetDesignPreferences(); }

    void buttonsSpeakTheChosenLanguage_data() {
        QTest::addColumn<ButtonFactory>("make");
        // A button showing a symbol has no words of its own: its title names it only.
        QTest::addColumn<bool>("showsWords");
        QTest::addColumn<bool>("titleIsToolTip");
        const QString title = QStringLiteral("Active");
        QTest::newRow("accent button")
            << alone([=] { return new DSAccentButton(title, QStringLiteral("plus")); }) << true
            << false;
        QTest::newRow("action button")
            << alone([=] { return new DSActionButton(title, QStringLiteral("checkmark")); }) << true
            << false;
        QTest::newRow("text button")
            << alone([=] { return new DSTextButton(title); }) << true << false;
        QTest::newRow("link") << alone([=] {
            return new DSLinkButton(title, DSFont::system(12), DS::accent());
        }) << true << false;
        // A segment lives inside its control, so the owner takes the control and the size check
        // below measures all of it.
        QTest::newRow("segment") << ButtonFactory([=](std::unique_ptr<QWidget>& owner) {
            auto* picker = new DSSegmentedControl;
            owner.reset(picker);
            picker->addSegment(QStringLiteral("active"), title);
            return picker->segment(0);
        }) << true << false;
        QTest::newRow("icon button") << alone([=] {
            auto* button = new DSIconButton(QStringLiteral("eye"), 14, DS::textSub());
            button->setHelpText(title);
            return button;
        }) << false << true;
        QTest::newRow("icon button without tool tip") << alone([=] {
            auto* button = new DSIconButton(QStringLiteral("eye"), 14, DS::textSub());
            button->setHelpText(title);
            // Turning the tool tip off must not take the title from the accessible name, which is
            // compared in every row.
            button->setShowsToolTip(false);
            return button;
        }) << false << false;
    }
    void buttonsSpeakTheChosenLanguage() {
        QFETCH(ButtonFactory, make);
        QFETCH(bool, showsWords);
        QFETCH(bool, titleIsToolTip);
        setLanguagePreference(QStringLiteral("vi"));
        std::unique_ptr<QWidget> owner;
        QAbstractButton* button = make(owner);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        // The button was built under Vietnamese, so the first pass checks the words taken at
        // construction and the second a live switch to English.
        for (const auto& [language, words] : {std::pair{"vi", QStringLiteral("Hoạt động")},
                                              std::pair{"en", QStringLiteral("Active")}}) {
            setLanguagePreference(QString::fromLatin1(language));
            QCOMPARE(button->accessibleName(), words);
            QCOMPARE(button->text(), showsWords ? words : QString());
            QCOMPARE(button->toolTip(), titleIsToolTip ? words : QString());
        }
        // The size follows the words.
        if (showsWords) {
            setLanguagePreference(QStringLiteral("en"));
            const int english = owner->sizeHint().width();
            setLanguagePreference(QStringLiteral("vi"));
            QVERIFY(owner->sizeHint().width() > english);
        }
    }

    void buttonsLookDisabledAndPressed_data() {
        QTest::addColumn<ButtonFactory>("make");
        QTest::newRow("accent button") << alone(
            [] { return new DSAccentButton(QStringLiteral("Add"), QStringLiteral("plus")); });
        QTest::newRow("action button") << alone([] {
            return new DSActionButton(QStringLiteral("Save"), QStringLiteral("checkmark"),
                                      DSActionButton::Style::secondary);
        });
        QTest::newRow("text button")
            << alone([] { return new DSTextButton(QStringLiteral("Hủy")); });
        QTest::newRow("link") << alone([] {
            return new DSLinkButton(QStringLiteral("Terms of Service"), DSFont::system(12),
                                    DS::accent());
        });
        QTest::newRow("circled icon button") << alone([] {
            auto* button = new DSIconButton(QStringLiteral("gearshape"), 13, DS::textSub());
            button->setCircle(DS::elevated(), DS::border(), 7);
            return button;
        });
    }
    void buttonsLookDisabledAndPressed() {
        QFETCH(ButtonFactory, make);
        std::unique_ptr<QWidget> owner;
        QAbstractButton* button = make(owner);
        owner->resize(owner->sizeHint());
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
        const QImage normal = render(owner.get());
        // Held down by the mouse, then let go.
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(button->isDown());
        const QImage pressed = render(owner.get());
        QVERIFY(pressed != normal);
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        // An exact match, so a highlight left behind by the press fails here.
        QCOMPARE(render(owner.get()), normal);
        button->setEnabled(false);
        const QImage disabled = render(owner.get());
        QVERIFY(disabled != normal);
        // Needed besides the check above: a disabled look that reused the pressed one would differ
        // from normal and still tell the user nothing.
        QVERIFY(disabled != pressed);
        // A disabled button takes no press.
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(!button->isDown());
        QCOMPARE(render(owner.get()), disabled);
    }
};

// The generated main() creates the QApplication the widgets need; the .moc include after it
// supplies the meta-object code of a Q_OBJECT class declared in a .cpp.
QTEST_MAIN(TestDesignButtons)
#include "tst_DesignButtons.moc"
