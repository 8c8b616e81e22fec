/*
 * Checks the dialog that holds a workspace form: its fixed size, its scrolling content, its cancel
 * button and its error line. Each test builds a form on the stack, opens it, acts on it and reads
 * the result through its accessors. The language preference is shared state, so tests that compare
 * captions set it before they build the form.
 */
#include "AppLocalizer.h"
#include "DSText.h"
#include "DSTextButton.h"
#include "DesignTestSupport.h"
#include "WorkspaceForm.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class TestWorkspaceForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() { resetDesignPreferences(); }

    void keepsItsSizeAndScrollsLongForms() {
        WorkspaceForm form(QStringLiteral("Tạo Package"));
        // Thirty fields of 40 pixels need at least 1200, more than twice the dialog's height of
        // 560. The dialog must not grow with them, so the scroll area has to take up the excess.
        for (int i = 0; i < 30; ++i) {
            auto* field = new QWidget;
            field->setFixedHeight(40);
            form.addWidget(field);
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(520, 560));
        auto* scroll = form.findChild<QScrollArea*>();
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(form.windowModality(), Qt::WindowModal);
    }

    void cancelClosesTheSheetOnly() {
        setLanguagePreference(QStringLiteral("en"));
        // A message given before the sheet opens shows at once.
        WorkspaceForm form(QStringLiteral("Tạo Key"));
        form.setErrorMessage(QStringLiteral("Tên package không được để trống."));
        QCOMPARE(form.shownErrorMessage(), QStringLiteral("Tên package không được để trống."));
        // The captions are looked up by their Vietnamese wording, so that wording is the key even
        // when the English text is expected.
        QCOMPARE(form.cancelButton()->text(), AppLocalizer::localized("Hủy", AppLanguage::en));
        QCOMPARE(form.windowTitle(), AppLocalizer::localized("Tạo Key", AppLanguage::en));
        // open() returns at once, unlike exec(), which would block in its own event loop before
        // the test could click.
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy rejected(&form, &QDialog::rejected);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        // Cancelling has to go through QDialog's rejection exactly once, since that signal is how
        // a caller learns of it.
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!form.isVisible());
        // The sheet holds no store: closing it can only leave the message as it was.
        QCOMPARE(form.shownErrorMessage(), QStringLiteral("Tên package không được để trống."));
    }

    void errorLineFollowsTheMessageGiven() {
        setLanguagePreference(QStringLiteral("vi"));
        WorkspaceForm form(QStringLiteral("Tạo User"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.showsError());
        // Service text is data: neither looked up nor read as markup.
        const QString message = QStringLiteral("Active <b>quota</b> exceeded");
        form.setErrorMessage(message);
        QVERIFY(form.showsError());
        // The tags must come back as typed characters, so the message is compared whole, markup
        // included.
        QCOMPARE(form.shownErrorMessage(), message);
        // No value, rather than an empty string, is what this test uses to take the error away.
        form.setErrorMessage(std::nullopt);
        QVERIFY(!form.showsError());
        // A message given after a cleared one must show again, so clearing leaves the line usable.
        form.setErrorMessage(QStringLiteral("Đã tới giới hạn package rồi."));
        QCOMPARE(form.shownErrorMessage(), QStringLiteral("Đã tới giới hạn package rồi."));
    }
};

QTEST_MAIN(TestWorkspaceForm)
#include "tst_WorkspaceForm.moc"
