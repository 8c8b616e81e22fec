/*
 * Exercises the widgets that hold a secret or an email address behind a mask until a button
 * reveals it. The tests build a widget, show it, drive it with clicks, keys or application state
 * signals, then read back its visible strings, its state and the clipboard. Settings, design
 * preferences and the clipboard outlive a single test, so preferences and clipboard are reset
 * before each one. Where the copy confirmation's wait is itself under test, a hand-driven timer
 * stands in for the field's own, and it has to be installed before the copy button is pressed.
 */
#include "DSIconButton.h"
#include "DesignTestSupport.h"
#include "MaskedValue.h"
#include "OneShotTimer.h"
#include "SecretClipboard.h"
#include "SensitiveEmailEditor.h"
#include "SensitiveField.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {
// Long and irregular, so finding it among a widget's strings cannot be a chance match with a
// caption.
const QString secret = QStringLiteral("tok_9f3c2a7be1d04c55a8e6f0b1c2d3e4f5");

// Relies on child order: the reveal button has to be the first icon button in the field. With no
// such button, value(0) gives a null pointer, which the callers use unchecked.
DSIconButton* revealButton(QWidget* field) {
    return field->findChildren<DSIconButton*>().value(0);
}
// The second icon button in child order. Adding another icon button ahead of it would make the
// tests click the wrong one.
DSIconButton* copyButton(QWidget* field) {
    return field->findChildren<DSIconButton*>().value(1);
}
// Only emits the signal: qGuiApp->applicationState() keeps reporting the real state. A widget
// therefore reacts here only if it listens to the signal and goes by its argument.
void simulateApplicationState(Qt::ApplicationState state) {
    Q_EMIT qGuiApp->applicationStateChanged(state);
}

// A wait that ends only when the test says so: the confirmation's timing is checked by what the
// field asks of its timer, not by how fast the machine runs.
class DrivenTimer : public OneShotTimer {
public:
    // Begins no real wait. Calling it while already active still raises the count, which is how a
    // restarted wait is noticed.
    void start(int milliseconds) override {
        m_active = true;
        ++starts;
        lastMilliseconds = milliseconds;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    // Ends the wait by hand. The flag drops before the signal goes out, so a slot sees an idle
    // timer and may start it again without that start being undone here. QVERIFY leaves only this
    // function on failure; the calling test runs on, though it is marked as failed.
    void fire() {
        QVERIFY(m_active);
        m_active = false;
        Q_EMIT timeout();
    }

    // Counts every start since construction; stop() and fire() leave it alone, so tests compare
    // running totals.
    int starts = 0;
    int lastMilliseconds = 0;

private:
    bool m_active = false;
};
} // namespace

class TestSecretFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    // Runs before each test and each data row. Clearing the clipboard matters because a value
    // copied by an earlier test would otherwise satisfy a later comparison.
    void init() {
        resetDesignPreferences();
        QGuiApplication::clipboard()->clear();
    }

    void maskedPlaceholderNamesNoValue() {
        setLanguagePreference(QStringLiteral("en"));
        MaskedValue mask(QStringLiteral("Project Token"));
        QCOMPARE(mask.accessibleName(),
                 QStringLiteral("Project Token: ") + AppLocalizer::localized("Hidden value"));
        // The bullets come from a static call that is given no value, so the mask cannot reflect
        // the length of what it hides.
        QCOMPARE(MaskedValue::bullets(), QStringLiteral("•••• •••• ••••"));
    }

    void newFieldIsMaskedAndHoldsTheValueNowhere() {
        SensitiveField field(QStringLiteral("Project Token"), secret);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QVERIFY(!field.isRevealed());
        QVERIFY(!anyContains(visibleStrings(&field), secret));
        // Symbol and tool tip describe what a press would do next, not the present state: a masked
        // field offers "eye", a revealed one "eye.slash".
        QCOMPARE(revealButton(&field)->symbol(), QStringLiteral("eye"));
        QCOMPARE(revealButton(&field)->toolTip(), AppLocalizer::localized("Show value"));
        QCOMPARE(copyButton(&field)->symbol(), QStringLiteral("doc.on.doc"));
        QCOMPARE(copyButton(&field)->toolTip(), AppLocalizer::localized("Copy value"));
    }

    void revealShowsTheValueAndMasksAgain() {
        SensitiveField field(QStringLiteral("Project Token"), secret);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::mouseClick(revealButton(&field), Qt::LeftButton);
        QVERIFY(field.isRevealed());
        QVERIFY(anyContains(visibleStrings(&field), secret));
        QCOMPARE(revealButton(&field)->symbol(), QStringLiteral("eye.slash"));
        QCOMPARE(revealButton(&field)->accessibleName(), AppLocalizer::localized("Hide value"));
        QTest::mouseClick(revealButton(&field), Qt::LeftButton);
        QVERIFY(!field.isRevealed());
        QVERIFY(!anyContains(visibleStrings(&field), secret));
    }

    void leavingTheActiveStateMasks_data() {
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::newRow("inactive") << Qt::ApplicationInactive;
        QTest::newRow("hidden") << Qt::ApplicationHidden;
        QTest::newRow("suspended") << Qt::ApplicationSuspended;
    }
    void leavingTheActiveStateMasks() {
        QFETCH(Qt::ApplicationState, state);
        SensitiveField field(QStringLiteral("Project Token"), secret);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::mouseClick(revealButton(&field), Qt::LeftButton);
        simulateApplicationState(state);
        QVERIFY(!field.isRevealed());
        QVERIFY(!anyContains(visibleStrings(&field), secret));
        // Coming back to the foreground must not undo the masking; only another press of the
        // button may reveal the value.
        simulateApplicationState(Qt::ApplicationActive);
        QVERIFY(!field.isRevealed());
    }

    void hidingMasksButKeepsTheConfirmation() {
        SensitiveField field(QStringLiteral("Project Token"), secret);
        auto* timer = new DrivenTimer;
        // Has to precede the copy click, or the wait would start on the field's own timer and the
        // count below would stay at 0.
        field.setCopiedTimer(timer);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::mouseClick(revealButton(&field), Qt::LeftButton);
        QTest::mouseClick(copyButton(&field), Qt::LeftButton);
        QCOMPARE(timer->starts, 1);
        field.hide();
        QVERIFY(!field.isRevealed());
        // Hiding treats the two states differently: the revealed value goes at once, while the
        // confirmation is paused with its timer stopped.
        QVERIFY(field.isCopied());
        QVERIFY(!timer->isActive());
        // Shown again, the confirmation runs its time once more, then ends.
        field.show();
        QCOMPARE(timer->starts, 2);
        // The full length is asked for again, not whatever was left when the field was hidden.
        QCOMPARE(timer->lastMilliseconds, SensitiveField::copiedMilliseconds);
        QVERIFY(field.isCopied());
        timer->fire();
        QVERIFY(!field.isCopied());
    }

    void copyWhileMaskedPutsTheMarkedValueOnTheClipboard() {
        SensitiveField field(QStringLiteral("Project Token"), secret);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::mouseClick(copyButton(&field), Qt::LeftButton);
        QClipboard* clipboard = QGuiApplication::clipboard();
        QCOMPARE(clipboard->text(), secret);
        // Besides the plain text, the clipboard data carries an entry that marks it as a secret
        // for clipboard managers that look for one.
        QCOMPARE(clipboard->mimeData()->data(SecretClipboard::passwordManagerHint),
                 QByteArray("secret"));
        // Some platforms, such as X11, keep a second clipboard for selected text that a middle
        // click pastes. The copy must not land there; elsewhere there is nothing to check.
        if (clipboard->supportsSelection())
            QVERIFY(clipboard->text(QClipboard::Selection) != secret);
        QVERIFY(!field.isRevealed());
        QVERIFY(!anyContains(visibleStrings(&field), secret));
        QVERIFY(field.isCopied());
        QCOMPARE(copyButton(&field)->symbol(), QStringLiteral("checkmark"));
        QCOMPARE(copyButton(&field)->toolTip(), AppLocalizer::localized("Copied"));
        // This test keeps the field's real timer, so it polls while events run and goes on as soon
        // as the confirmation ends. The confirmation has to last less than 3000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!field.isCopied(), 3000);
        QCOMPARE(copyButton(&field)->symbol(), QStringLiteral("doc.on.doc"));
        // The end of the confirmation changes the button only; the copied value stays on the
        // clipboard.
        QCOMPARE(clipboard->text(), secret);
    }

    void secondCopyDoesNotProlongTheConfirmation() {
        SensitiveField field(QStringLiteral("Key"), secret);
        auto* timer = new DrivenTimer;
        field.setCopiedTimer(timer);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QSignalSpy copied(&field, &SensitiveField::copiedChanged);
        QTest::mouseClick(copyButton(&field), Qt::LeftButton);
        QVERIFY(field.isCopied());
        QCOMPARE(timer->starts, 1);
        QCOMPARE(timer->lastMilliseconds, SensitiveField::copiedMilliseconds);
        // Without this, text left by the first press would make the next check pass even if the
        // second press wrote nothing.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(copyButton(&field), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), secret); // written again
        // The field was already in its copied state, so the second press changes nothing and emits
        // nothing. The count reaches 2 only when the timer fires and the state goes back.
        QCOMPARE(copied.count(), 1);
        // The wait begun by the first press goes on: it is not started again.
        QCOMPARE(timer->starts, 1);
        QVERIFY(timer->isActive());
        timer->fire();
        QVERIFY(!field.isCopied());
        QCOMPARE(copied.count(), 2);
        QCOMPARE(copyButton(&field)->symbol(), QStringLiteral("doc.on.doc"));
    }

    void emailEditorMasksAndWritesThrough() {
        SensitiveEmailEditor editor(QStringLiteral("an@pelmar.vn"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(!anyContains(visibleStrings(&editor), QStringLiteral("an@pelmar.vn")));
        auto* mask = editor.findChild<MaskedValue*>();
        QVERIFY(mask->accessibleName().startsWith(AppLocalizer::localized("Email") +
                                                  QStringLiteral(": ")));
        // The editor's reveal button has no tool tip, unlike the one in SensitiveField, so its
        // accessible name is what tells its purpose.
        QVERIFY(revealButton(&editor)->toolTip().isEmpty());
        QCOMPARE(revealButton(&editor)->accessibleName(), AppLocalizer::localized("Show value"));

        QSignalSpy changed(&editor, &SensitiveEmailEditor::emailChanged);
        QTest::mouseClick(revealButton(&editor), Qt::LeftButton);
        auto* edit = editor.findChild<QLineEdit*>();
        QCOMPARE(edit->text(), QStringLiteral("an@pelmar.vn"));
        QCOMPARE(edit->placeholderText(), AppLocalizer::localized("Email"));
        edit->setFocus();
        // Moves the cursor to the end without selecting, so the typed characters are appended and
        // replace nothing.
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral(".x"));
        // Each keystroke is written through on its own: "." gives one signal and "x" the second,
        // which carries the whole address.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("an@pelmar.vn.x"));
        QCOMPARE(editor.email(), QStringLiteral("an@pelmar.vn.x"));

        editor.hide();
        QVERIFY(!editor.isRevealed());
        // Searches for the part shared by the first and the edited address, so a leftover of
        // either would be caught.
        QVERIFY(!anyContains(visibleStrings(&editor), QStringLiteral("an@pelmar")));
        QCOMPARE(editor.email(), QStringLiteral("an@pelmar.vn.x"));
        simulateApplicationState(Qt::ApplicationActive);
    }

    // The revealed address follows the field whoever changes it, an assistive tool too; masking
    // it again empties the field, not the address.
    void emailEditorTakesTextFromAssistiveTools() {
        SensitiveEmailEditor editor(QStringLiteral("an@pelmar.vn"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The line edit holds the address only while revealed, so it has to be revealed before a
        // tool can replace its text.
        QTest::mouseClick(revealButton(&editor), Qt::LeftButton);
        auto* edit = editor.findChild<QLineEdit*>();
        // Qt caches and owns this interface, so the test must not delete it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(iface->text(QAccessible::Name), AppLocalizer::localized("Email"));

        QSignalSpy changed(&editor, &SensitiveEmailEditor::emailChanged);
        // Replaces the range from 0 to the character count, here all 12 characters, in one edit.
        // It must be reported as one change, without a passing empty address.
        iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(),
                                                    QStringLiteral("bo@pelmar.vn"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor.email(), QStringLiteral("bo@pelmar.vn"));
        QTest::mouseClick(revealButton(&editor), Qt::LeftButton);
        QVERIFY(!editor.isRevealed());
        QVERIFY(edit->text().isEmpty());
        // Masking empties the line edit, and that must not be taken for an edit by the user: a
        // second signal here would mean the stored address had been overwritten with nothing.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor.email(), QStringLiteral("bo@pelmar.vn"));
    }
};

QTEST_MAIN(TestSecretFields)
#include "tst_SecretFields.moc"
