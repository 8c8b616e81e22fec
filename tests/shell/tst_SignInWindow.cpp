/*
 * Types and clicks through the sign-in screen against the sample service and watches the app
 * state, the window's alert and the stored settings. A successful sign-in replaces the login view
 * with the workspace, while a failed one leaves the view and its fields as they were. Registration
 * passes through the code face and returns to signing in. Replies arrive later, so their results
 * are polled, whereas what typing or a click does at once is compared directly.
 */
#include "AppSettingsContent.h"
#include "AppSettingsView.h"
#include "DSIconButton.h"
#include "DSSegmentedControl.h"
#include "LoginPrimaryButton.h"
#include "MessageAlert.h"
#include "PreferenceNotifier.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include <QComboBox>
#include <QMessageBox>

// The sign-in screen in its window: the shell's part of signing in (the switch of faces, the
// alert, the preferences sheet, saving the session as the name is typed).
class TestSignInWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // Looked up at each call and not kept, as the sign-in screen goes away once the workspace
    // shows.
    LoginPrimaryButton* submitButton() const { return f->find<LoginPrimaryButton>("loginSubmit"); }
    QLineEdit* field(const char* name) const { return f->find<QLineEdit>(name); }
    // Index 1 is the registering face. The click acts on the real segment, so the sign-in screen
    // must be up when this is called.
    void chooseMode(int index) {
        auto* picker = f->find<DSSegmentedControl>("loginModePicker");
        QTest::mouseClick(picker->segment(index), Qt::LeftButton);
    }
    // Gives an empty string while there is no box, which lets a test poll for the text before the
    // alert has been built.
    QString alertText() const {
        QMessageBox* box = f->window->alert()->box();
        return box ? box->informativeText() : QString();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() { f.reset(); }

    // Signed out, the window shows the sign-in screen and no workspace.
    void startsOnTheSignInScreen() {
        QVERIFY(f->login());
        QVERIFY(!f->window->workspace());
        QCOMPARE(f->window->minimumSize(), QSize(640, 480));
    }

    // The screen's symbols are drawn from its first paint, though nothing set up the icon font
    // beforehand.
    void symbolsShowOnTheSignInScreen() {
        const QImage image = f->find<DSIconButton>("loginEyeButton")->grab().toImage();
        // The corner pixel stands for the background, and each pixel that differs from it counts
        // as one point of ink.
        const QRgb background = image.pixel(0, 0);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != background;
        }
        // More than a twentieth of the picture must be ink: a 40 by 40 image has 1600 pixels, so
        // 81 or more must differ. An empty button fails, and the count is printed.
        QVERIFY2(ink > image.width() * image.height() / 20, qPrintable(QString::number(ink)));
    }

    void signsInAndShowsTheWorkspace() {
        QTest::keyClicks(field("loginIdentifier"), "admin");
        // A name alone is not enough; the button is enabled only after the password is typed too.
        QVERIFY(!submitButton()->isEnabled());
        QTest::keyClicks(field("loginPassword"), f->service.passwordFor("admin"));
        // The password is in the session while it is being typed and must be gone from it after
        // the sign-in, as checked further down.
        QCOMPARE(f->state()->session().password, f->service.passwordFor("admin"));
        QVERIFY(submitButton()->isEnabled());
        QCOMPARE(submitButton()->drawnOpacity(), 1.0);
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        // While the request runs the button shows the spinner, stays opaque and cannot be
        // pressed again.
        QVERIFY(f->state()->isLoading());
        QVERIFY(submitButton()->isLoading());
        QVERIFY(!submitButton()->isEnabled());
        QCOMPARE(submitButton()->drawnOpacity(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(f->window->workspace(), 10000);
        QVERIFY(!f->login());
        // The workspace can appear before its data has arrived, so the packages are waited for
        // separately.
        QTRY_VERIFY(!f->state()->packages().isEmpty());
        QCOMPARE(f->state()->session().password, QString());
        QTRY_COMPARE(alertText(), vi("Đăng nhập thành công."));
    }

    void wrongPasswordKeepsEveryValue() {
        f->signIn("admin", "not-the-password");
        QTRY_VERIFY_WITH_TIMEOUT(f->window->alert()->box(), 10000);
        QCOMPARE(f->window->alert()->box()->text(), vi("Lỗi"));
        QVERIFY(!alertText().isEmpty());
        QCOMPARE(alertText(), *f->state()->errorMessage());
        QVERIFY(f->login());
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("admin"));
        QCOMPARE(field("loginPassword")->text(), QStringLiteral("not-the-password"));
        // Once the alert is up the request is over, and the button can be pressed again with the
        // values still in the fields.
        QVERIFY(!f->state()->isLoading());
        QVERIFY(submitButton()->isEnabled());
    }

    // A new account, its e-mail confirmed with the code the service sent: the window's alert
    // says so, and the new user can then sign in to the workspace.
    void registersVerifiesTheEmailAndSignsIn() {
        chooseMode(1);
        QVERIFY(f->login()->isRegistering());
        QTest::keyClicks(field("loginIdentifier"), "newcomer");
        QTest::keyClicks(field("loginEmail"), "newcomer@pelmar.test");
        QTest::keyClicks(field("loginPassword"), "a-long-password-1");
        QTest::keyClicks(field("loginConfirmation"), "a-long-password-1");
        QVERIFY(submitButton()->isEnabled());
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        // The code face may show while the request is still running; its end is awaited before the
        // code is typed and sent.
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading(), 10000);

        const QString code = f->service.lastCodeFor("newcomer@pelmar.test");
        QVERIFY(!code.isEmpty());
        QTest::keyClicks(field("loginCode"), code);
        // Return in the field submits the code, with no click on a button.
        QTest::keyClick(field("loginCode"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f->login()->isShowingCodeFace(), 10000);
        QVERIFY(!f->login()->isRegistering());
        QTRY_COMPARE(alertText(), vi("Email đã được xác thực. Bạn có thể đăng nhập."));

        f->signIn("newcomer", "a-long-password-1");
        QTRY_VERIFY_WITH_TIMEOUT(f->window->workspace(), 10000);
        QVERIFY(!f->login());
    }

    void preferencesSheetRelabelsTheScreen() {
        QTest::mouseClick(f->find("loginSettingsButton"), Qt::LeftButton);
        auto* sheet = f->window->findChild<AppSettingsView*>();
        QVERIFY(sheet);
        // The sheet has to be on screen before its picker can take the focus and the keys.
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QComboBox* language = sheet->content()->languagePicker();
        language->setFocus();
        QTest::keyClick(language, Qt::Key_Down);
        // Two steps down from where the picker starts land on English, and the choice is stored at
        // once, before the sheet is accepted.
        QTest::keyClick(language, Qt::Key_Down);
        QCOMPARE(QSettings().value("Pelmar.language").toString(), QStringLiteral("en"));
        // Looks a text up in English whatever language is current, so the expected values do not
        // depend on the switch under test.
        const auto en = [](const char* text) {
            return AppLocalizer::localized(text, AppLanguage::en);
        };
        QCOMPARE(submitButton()->title(), en("Đăng nhập"));
        QCOMPARE(f->find("loginSettingsButton")->accessibleName(), en("Settings"));
        QCOMPARE(field("loginIdentifier")->placeholderText(), en("Username hoặc email"));
        QCOMPARE(sheet->windowTitle(), en("Settings"));
        QCOMPARE(language->itemText(0), en("Theo hệ thống"));
        // If the English lookup just gave the key back, the comparisons above could pass with
        // nothing translated; a text that differs from the Vietnamese one rules that out.
        QVERIFY(language->itemText(0) != vi("Theo hệ thống"));
        sheet->accept();
        QSettings().remove("Pelmar.language");
        // Removing the setting directly tells nobody, so the notifier has to announce it before
        // the labels change back.
        PreferenceNotifier::instance()->notifyLanguageChanged();
        QCOMPARE(submitButton()->title(), vi("Đăng nhập"));
    }

    void typingTheNameSavesTheSession() {
        QTest::keyClicks(field("loginIdentifier"), "ad");
        // The quotes are part of the match: "ad" in quotes is not found inside "admin" in quotes,
        // so each wait sees its own save and not a later or earlier one.
        QTRY_VERIFY(QSettings().value("Pelmar.session").toByteArray().contains("\"ad\""));
        QTest::keyClicks(field("loginIdentifier"), "min");
        QTRY_VERIFY(QSettings().value("Pelmar.session").toByteArray().contains("\"admin\""));
        // The password never reaches the preferences.
        QTest::keyClicks(field("loginPassword"), "hunter2");
        // A save of the name typed afterwards lands after anything the password could cause.
        QTest::keyClicks(field("loginIdentifier"), "2");
        QTRY_VERIFY(QSettings().value("Pelmar.session").toByteArray().contains("\"admin2\""));
        QVERIFY(!QSettings().value("Pelmar.session").toByteArray().contains("hunter2"));
    }
};

PELMAR_TEST_MAIN(TestSignInWindow)
#include "tst_SignInWindow.moc"
