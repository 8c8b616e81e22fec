#include "ScriptedShell.h"

#include "DSAccentButton.h"
#include "DSSegmentedControl.h"
#include "PreferenceNotifier.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSidebar.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>

// What assistive tools find on every screen, sheet and alert, in both languages and after a live
// switch between them: every focusable control has a name in the language shown; sections are
// tabs and segments radio buttons or tabs, never check boxes; and the first action each offers
// (what a screen reader's activate command runs) opens the section or chooses the segment, and a
// list's row, named by what it shows, opens its sheet.
class TestAssistiveWalk : public QObject {
    Q_OBJECT

    static QAccessibleInterface* accessible(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget);
    }

    static QString describe(QWidget* widget) {
        return QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }

    // A fixed text of the other language left as it was: a name that the table of the language
    // shown would write otherwise.
    static bool untranslated(const QString& name, const QString& language) {
        return AppLocalizer::localized(name, language == u"en" ? AppLanguage::en
                                                               : AppLanguage::vi) != name;
    }

    // What assistive tools can reach in `root` as it shows now: its accessible children that take
    // the focus, the parts of a control (the text field of a picker, a list's rows) too.
    static void collectFocusable(QAccessibleInterface* iface, QList<QAccessibleInterface*>* found) {
        if (!iface || !iface->isValid() || iface->state().invisible)
            return;
        if (iface->state().focusable)
            found->append(iface);
        for (int i = 0; i < iface->childCount(); ++i)
            collectFocusable(iface->child(i), found);
    }

    static QList<QAccessibleInterface*> focusable(QWidget* root) {
        QList<QAccessibleInterface*> found;
        collectFocusable(accessible(root), &found);
        return found;
    }

    static QString describe(QAccessibleInterface* iface) {
        for (QAccessibleInterface* each = iface; each; each = each->parent()) {
            if (auto* widget = qobject_cast<QWidget*>(each->object()))
                return (each == iface ? QString() : QStringLiteral("a part of ")) +
                       describe(widget);
        }
        return QStringLiteral("an object without a widget");
    }

    // What a listener hears a control called: for a picker the label that names it (its own
    // name is its current item), for the others their name.
    static QString heardName(QAccessibleInterface* iface) {
        if (iface->role() != QAccessible::ComboBox)
            return iface->text(QAccessible::Name).trimmed();
        for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
            Q_UNUSED(relation);
            if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
                return label->text(QAccessible::Name).trimmed();
        }
        return QString();
    }

    // The segments and section rows: never check boxes.
    static bool standsForAChoice(QWidget* widget) {
        if (qobject_cast<SidebarRow*>(widget))
            return true;
        auto* picker = qobject_cast<DSSegmentedControl*>(widget->parentWidget());
        for (int i = 0; picker && picker->segment(i); ++i)
            if (picker->segment(i) == widget)
                return true;
        return false;
    }

    // Whether assistive tools hear the choice as the current one.
    static bool heardAsCurrent(QWidget* widget) {
        const QAccessible::State state = accessible(widget)->state();
        return accessible(widget)->role() == QAccessible::PageTab ? bool(state.selected)
                                                                  : bool(state.checked);
    }

    // Runs the first action the control offers, as a screen reader's activate command does.
    static bool activate(QWidget* widget) {
        QAccessibleActionInterface* actions = accessible(widget)->actionInterface();
        if (!actions || actions->actionNames().isEmpty())
            return false;
        actions->doAction(actions->actionNames().first());
        return true;
    }

    static void setLanguage(const char* code) {
        QSettings().setValue("Pelmar.language", QLatin1String(code));
        PreferenceNotifier::instance()->notifyLanguageChanged();
    }

    std::unique_ptr<ScriptedShell> shell;
    std::unique_ptr<ShellFixture> signedOut;
    QString m_language;
    QStringList m_problems;

    // Records what `root` shows wrongly now.
    void auditNow(QWidget* root, const QString& where) {
        for (QAccessibleInterface* iface : focusable(root)) {
            auto* widget = qobject_cast<QWidget*>(iface->object());
            const QString at =
                QStringLiteral("%1 (%2): %3").arg(where, m_language, describe(iface));
            const QString name = heardName(iface);
            if (name.isEmpty())
                m_problems.append(at + QStringLiteral(" has no name"));
            // A label of an alert says what the store reported, in the words it chose then.
            else if (!qobject_cast<QLabel*>(widget) && untranslated(name, m_language))
                m_problems.append(at + QStringLiteral(" is named in the other language: ") + name);
            // A tab is heard with the list it belongs to.
            QAccessibleInterface* tabs = iface->parent();
            if (iface->role() == QAccessible::PageTab && tabs &&
                tabs->role() == QAccessible::PageTabList) {
                const QString listName = tabs->text(QAccessible::Name).trimmed();
                if (listName.isEmpty())
                    m_problems.append(at + QStringLiteral(" lies in a tab list without a name"));
                else if (untranslated(listName, m_language))
                    m_problems.append(at +
                                      QStringLiteral(" lies in a tab list named in the other "
                                                     "language: ") +
                                      listName);
            }
            if (widget && standsForAChoice(widget) && iface->role() != QAccessible::PageTab &&
                iface->role() != QAccessible::RadioButton)
                m_problems.append(
                    at +
                    QStringLiteral(" is no tab or radio button (role %1)").arg(int(iface->role())));
        }
    }

    // Every problem on a line of its own: the failure message alone is cut short.
    void verifyNoProblems() {
        for (const QString& problem : std::as_const(m_problems))
            qWarning("%s", qPrintable(problem));
        QVERIFY2(m_problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 problem(s), listed above").arg(m_problems.size())));
    }

    // Audits `root` in the language shown, and again after a live switch to the other one.
    void audit(QWidget* root, const QString& where) {
        auditNow(root, where);
        const QString shown = m_language;
        m_language = shown == u"vi" ? QStringLiteral("en") : QStringLiteral("vi");
        setLanguage(qPrintable(m_language));
        auditNow(root, where + QStringLiteral(" after a switch"));
        m_language = shown;
        setLanguage(qPrintable(m_language));
    }

    // Chooses every segment of the pickers `root` shows through its action, then the first one
    // again.
    void driveSegments(QWidget* root, const QString& where) {
        const QList<DSSegmentedControl*> pickers = root->findChildren<DSSegmentedControl*>();
        for (DSSegmentedControl* picker : pickers) {
            if (!picker->isVisible() || !picker->isEnabled())
                continue;
            const QString initial = picker->selection();
            const QStringList values = picker->values();
            for (int i = 0; i < values.size(); ++i) {
                QAbstractButton* segment = picker->segment(i);
                QVERIFY2(activate(segment), qPrintable(where + ": a segment offers no action"));
                QTRY_COMPARE(picker->selection(), values.at(i));
                for (int j = 0; j < values.size(); ++j)
                    if (heardAsCurrent(picker->segment(j)) != (i == j))
                        m_problems.append(
                            QStringLiteral("%1: segment %2 of %3 heard wrongly after "
                                           "choosing %4")
                                .arg(where, values.at(j), picker->objectName(), values.at(i)));
            }
            if (picker->isVisible() && picker->isEnabled())
                activate(picker->segment(int(values.indexOf(initial))));
        }
    }

    // Opens the first row of the shown screen's list through the first action it offers, as a
    // screen reader's activate command does; returns the sheet it opened.
    QDialog* openFirstRowByItsAction(const QString& where) {
        auto* view = shell->screen()->findChild<ResourceListPanel*>()->view();
        QAccessibleInterface* list = accessible(view);
        QAccessibleInterface* row = list->childCount() > 0 ? list->child(0) : nullptr;
        if (!row || row->role() != QAccessible::ListItem) {
            m_problems.append(where + QStringLiteral(": the first row is no list item"));
            return nullptr;
        }
        if (row->text(QAccessible::Name).trimmed().isEmpty())
            m_problems.append(where + QStringLiteral(": the first row has no name"));
        QAccessibleActionInterface* actions = row->actionInterface();
        if (!actions || actions->actionNames().isEmpty()) {
            m_problems.append(where + QStringLiteral(": the first row offers no action"));
            return nullptr;
        }
        actions->doAction(actions->actionNames().first());
        if (!shell->openSheet())
            m_problems.append(where + QStringLiteral(": the first row's action \"%1\" opens no "
                                                     "sheet")
                                          .arg(actions->actionNames().first()));
        return shell->openSheet();
    }

    void openSection(SidebarSection section) {
        SidebarRow* row = shell->window->sidebar()->row(section);
        QVERIFY2(activate(row), "a section offers no action");
        QTRY_COMPARE(shell->window->selectedSection(), std::optional<SidebarSection>(section));
        // The screen is built in a turn of its own, and shown after that.
        QTRY_VERIFY(shell->screen() && shell->screen()->isVisible());
        for (SidebarSection each : shell->window->sidebar()->shownSections())
            if (heardAsCurrent(shell->window->sidebar()->row(each)) != (each == section))
                m_problems.append(QStringLiteral("%1 heard wrongly after opening %2")
                                      .arg(each.rawValue(), section.rawValue()));
    }

    // Audits the sheet `opened` and, if it has one, the prompt of its delete button, then closes
    // both.
    void auditSheet(QPointer<QDialog> sheet, const QString& where, const char* deleteButton) {
        QVERIFY2(sheet, qPrintable(where + QStringLiteral(": no sheet")));
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        audit(sheet, where);
        driveSegments(sheet, where);
        if (deleteButton) {
            auto* remove = sheet->findChild<QAbstractButton*>(QLatin1String(deleteButton));
            QVERIFY(remove);
            QTest::mouseClick(remove, Qt::LeftButton);
            QPointer<QMessageBox> box = sheet->findChild<QMessageBox*>("deleteConfirmation");
            QVERIFY(box && QTest::qWaitForWindowExposed(box));
            audit(box, where + QStringLiteral(" delete prompt"));
            QTest::keyClick(box, Qt::Key_Escape);
            QTRY_VERIFY(!box);
        }
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
    }

    void walkWorkspace() {
        QTRY_VERIFY_WITH_TIMEOUT(shell->loaded(), 30000);
        audit(shell->window, QStringLiteral("workspace"));
        struct ListScreen {
            SidebarSection section;
            const char* deleteButton;
            bool creates;
        };
        const ListScreen lists[] = {{SidebarSection::packages, "deletePackage", true},
                                    {SidebarSection::keys, "deleteKey", true},
                                    {SidebarSection::devices, "deviceDelete", false},
                                    {SidebarSection::users, "userDelete", true}};
        for (SidebarSection section : shell->window->sidebar()->shownSections()) {
            openSection(section);
            if (QTest::currentTestFailed())
                return;
            const QString where = section.rawValue();
            audit(shell->window, where);
            driveSegments(shell->screen(), where);
            if (QTest::currentTestFailed())
                return;
            for (const ListScreen& list : lists) {
                if (list.section != section)
                    continue;
                auto* view = shell->screen()->findChild<ResourceListPanel*>()->view();
                QTRY_VERIFY(view->model()->rowCount() > 0);
                QPointer<QDialog> sheet = openFirstRowByItsAction(where);
                if (!sheet) {
                    verifyNoProblems();
                    return;
                }
                auditSheet(sheet, where + QStringLiteral(" detail"), list.deleteButton);
                if (list.creates) {
                    QTest::mouseClick(
                        shell->screen()->findChild<WorkspaceHeading*>()->actionButton(),
                        Qt::LeftButton);
                    auditSheet(shell->openSheet(), where + QStringLiteral(" creation"), nullptr);
                }
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // An alert of the store.
        shell->state()->setErrorMessage(QStringLiteral("Service unavailable"));
        QMessageBox* alert = nullptr;
        QTRY_VERIFY((alert = shell->window->findChild<QMessageBox*>("messageAlert")) &&
                    alert->isVisible());
        audit(alert, QStringLiteral("alert"));
        QTest::keyClick(alert, Qt::Key_Escape);
        QTRY_VERIFY(!shell->state()->errorMessage());
    }

private Q_SLOTS:
    void init() { shell = std::make_unique<ScriptedShell>(); }
    void cleanup() {
        signedOut.reset();
        shell.reset();
        QSettings().clear();
        PreferenceNotifier::instance()->notifyLanguageChanged();
    }

    void everyControlIsNamedAndEveryChoiceActs_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("vi") << QStringLiteral("vi");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void everyControlIsNamedAndEveryChoiceActs() {
        QFETCH(QString, language);
        m_language = language;
        m_problems.clear();
        shell->start();
        setLanguage(qPrintable(language));
        walkWorkspace();
        verifyNoProblems();
    }

    void signInScreensAreNamed_data() { everyControlIsNamedAndEveryChoiceActs_data(); }
    void signInScreensAreNamed() {
        QFETCH(QString, language);
        m_language = language;
        m_problems.clear();
        signedOut = std::make_unique<ShellFixture>();
        setLanguage(qPrintable(language));
        ShellFixture& f = *signedOut;
        ContentView* window = f.window;
        audit(window, QStringLiteral("sign-in"));
        driveSegments(f.login(), QStringLiteral("sign-in"));
        if (QTest::currentTestFailed())
            return;
        auto* mode = f.find<DSSegmentedControl>("loginModePicker");
        QTest::mouseClick(mode->segment(1), Qt::LeftButton);
        QVERIFY(f.login()->isRegistering());
        audit(window, QStringLiteral("registration"));
        QTest::mouseClick(mode->segment(0), Qt::LeftButton);

        QTest::mouseClick(f.find("loginSettingsButton"), Qt::LeftButton);
        QPointer<QDialog> settings;
        QTRY_VERIFY((settings = f.login()->findChild<QDialog*>()) && settings->isVisible());
        audit(settings, QStringLiteral("preferences"));
        QTest::keyClick(settings, Qt::Key_Escape);
        QTRY_VERIFY(!settings || !settings->isVisible());

        f.signIn(QStringLiteral("admin"), QStringLiteral("not the password"));
        QMessageBox* alert = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (alert = window->findChild<QMessageBox*>("messageAlert")) && alert->isVisible(), 10000);
        audit(alert, QStringLiteral("sign-in alert"));
        QTest::keyClick(alert, Qt::Key_Escape);
        QTRY_VERIFY(!f.state()->errorMessage());

        auto* password = f.find<QLineEdit>("loginPassword");
        password->selectAll();
        QTest::keyClick(password, Qt::Key_Backspace);
        f.signIn(QStringLiteral("secure"), f.service.passwordFor(QStringLiteral("secure")));
        QTRY_VERIFY_WITH_TIMEOUT(f.login()->isShowingCodeFace(), 10000);
        audit(window, QStringLiteral("code"));
        verifyNoProblems();
    }
};

PELMAR_TEST_MAIN(TestAssistiveWalk)
#include "tst_AssistiveWalk.moc"
