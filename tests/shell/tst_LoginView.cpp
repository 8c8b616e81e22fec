/*
 * Drives the login screen inside a real shell window with typed keys and mouse clicks, then
 * compares the fields, the shared app state and the alert with what a user should see. A new
 * ShellFixture for each test supplies the window, the state and a test service that hands out
 * account passwords and the codes it issued. Widgets are found by object name, so renaming one in
 * the view breaks the tests that look it up. Results that depend on the service's answer are
 * polled with the QTRY macros; plain checks right after a click cover what must already hold
 * before the event loop runs again.
 */
#include "AppSettingsContent.h"
#include "AppSettingsView.h"
#include "DSSegmentedControl.h"
#include "DSText.h"
#include "LoginPrimaryButton.h"
#include "MessageAlert.h"
#include "PreferenceNotifier.h"
#include "ServiceConfig.h"
#include "ShellFixture.h"
#include "TestMain.h"
#include "WorkspaceSidebar.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// Qt Test runs the private slots as tests. The helpers before them are plain methods, so they are
// not picked up as tests themselves.
class TestLoginView : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    // Looked up again on each call, so no test holds a button pointer across the change from the
    // login view to the workspace.
    LoginPrimaryButton* submitButton() const { return f->find<LoginPrimaryButton>("loginSubmit"); }
    LoginPrimaryButton* confirmButton() const {
        return f->find<LoginPrimaryButton>("loginConfirmCode");
    }
    QLineEdit* field(const char* name) const { return f->find<QLineEdit>(name); }
    // Segment 0 is sign-in and segment 1 is registration. A real click is used so that the
    // picker's own handling runs, including the clearing of passwords and messages.
    void chooseMode(int index) {
        auto* picker = f->find<DSSegmentedControl>("loginModePicker");
        QTest::mouseClick(picker->segment(index), Qt::LeftButton);
    }
    // Gives a null string while no alert is open, which lets QTRY_COMPARE poll it before the box
    // exists. The message is in the informative text; the box's main text holds the title.
    QString alertText() const {
        QMessageBox* box = f->window->alert()->box();
        return box ? box->informativeText() : QString();
    }

private Q_SLOTS:
    // Runs before each test function and again before each data row, so no window or sign-in is
    // carried from one to the next.
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() { f.reset(); }

    void startsSignedOutOnTheSignInForm() {
        QVERIFY(f->login());
        QVERIFY(!f->window->workspace());
        QVERIFY(!f->login()->isShowingCodeFace());
        QVERIFY(!f->login()->isRegistering());
        // Both fields are empty here, which disables the button. A disabled button that is not
        // loading is drawn at 0.55 opacity, an enabled one at 1.0.
        QVERIFY(!submitButton()->isEnabled());
        QCOMPARE(submitButton()->drawnOpacity(), 0.55);
        QVERIFY(f->find("loginTerms") && f->find("loginPrivacy"));
        // The service's public pages are on the origin the console was built for.
        QCOMPARE(f->find("loginTerms")->toolTip(),
                 QString::fromLatin1(ServiceConfig::origin) + "/terms");
        QCOMPARE(f->find("loginPrivacy")->toolTip(),
                 QString::fromLatin1(ServiceConfig::origin) + "/privacy");
    }

    void signsInAndShowsTheWorkspace() {
        QTest::keyClicks(field("loginIdentifier"), "admin");
        // A name alone is not enough; the button waits for the password too.
        QVERIFY(!submitButton()->isEnabled());
        QTest::keyClicks(field("loginPassword"), f->service.passwordFor("admin"));
        // The session follows the field as it is typed into, so the state already holds the
        // password before the button is pressed.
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
        // The login view and the workspace replace each other: once the workspace exists, login()
        // gives null.
        QTRY_VERIFY_WITH_TIMEOUT(f->window->workspace(), 10000);
        QVERIFY(!f->login());
        // The lists may still be loading when the workspace appears, so they need a wait of their
        // own.
        QTRY_VERIFY(!f->state()->packages().isEmpty());
        // The password is held only until the sign-in succeeds.
        QCOMPARE(f->state()->session().password, QString());
        QTRY_COMPARE(alertText(), vi("Đăng nhập thành công."));
    }

    void wrongPasswordKeepsEveryValue() {
        f->signIn("admin", "not-the-password");
        QTRY_VERIFY_WITH_TIMEOUT(f->window->alert()->box(), 10000);
        QCOMPARE(f->window->alert()->box()->text(), vi("Lỗi"));
        QVERIFY(!alertText().isEmpty());
        // Compared with the state's own message instead of a fixed text, so the test does not
        // depend on how the refusal is worded.
        QCOMPARE(alertText(), *f->state()->errorMessage());
        QVERIFY(f->login());
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("admin"));
        QCOMPARE(field("loginPassword")->text(), QStringLiteral("not-the-password"));
        QVERIFY(!f->state()->isLoading());
        // The values are still in both fields and the request is over, so the user can correct the
        // password and press again at once.
        QVERIFY(submitButton()->isEnabled());
    }

    // Return in a field submits even while the button is disabled, so the store has to check the
    // values itself. The comparison does not wait, because the refusal is set before any request
    // could be answered.
    void returnInAnEmptyFormReachesTheStoreCheck() {
        QTest::keyClick(field("loginIdentifier"), Qt::Key_Return);
        QCOMPARE(f->state()->errorMessage(),
                 std::optional<QString>(vi("Bạn cần nhập username và password.")));
        // A name of spaces counts as filled for the button; the store still refuses it.
        f->state()->clearMessages();
        QTest::keyClicks(field("loginIdentifier"), "   ");
        QTest::keyClicks(field("loginPassword"), "x");
        QVERIFY(submitButton()->isEnabled());
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        // The messages were cleared before this attempt, so the same text here is a new refusal
        // and not the first one left over.
        QCOMPARE(f->state()->errorMessage(),
                 std::optional<QString>(vi("Bạn cần nhập username và password.")));
    }

    // The right password for this account leads to a code challenge instead of the workspace. The
    // session's password is emptied as soon as the code face shows, and the code alone finishes
    // the sign-in.
    void twoStepCodeSignsIn() {
        f->signIn("secure", f->service.passwordFor("secure"));
        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        QCOMPARE(f->find<DSText>("loginCodeTitle")->text(), QStringLiteral("Xác minh hai bước"));
        QVERIFY(f->find<DSText>("loginCodePrompt")
                    ->shownText()
                    .startsWith(vi("Nhập mã đã gửi đến") + " "));
        // The two-step code has no resend link; the face shows that link only when it verifies an
        // email.
        QVERIFY(f->find("loginResend")->isHidden());
        QCOMPARE(f->state()->session().password, QString());
        // Keyboard focus exists only in an active window. Where the platform does not activate the
        // test window, the second half lets the check pass.
        QTRY_VERIFY(field("loginCode")->hasFocus() || !f->window->isActiveWindow());

        const QString code = f->service.lastCodeFor("secure");
        QCOMPARE(code.size(), 6);
        // Five of the six digits keep the button disabled; mid(5) then types the last one, which
        // enables it.
        QTest::keyClicks(field("loginCode"), code.left(5));
        QVERIFY(!confirmButton()->isEnabled());
        QCOMPARE(confirmButton()->drawnOpacity(), 0.55);
        QTest::keyClicks(field("loginCode"), code.mid(5));
        QVERIFY(confirmButton()->isEnabled());
        QCOMPARE(confirmButton()->drawnOpacity(), 1.0);
        QTest::mouseClick(confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->window->workspace(), 10000);
        QCOMPARE(f->state()->session().username, QStringLiteral("secure"));
    }

    void backLeavesTheCodeFace() {
        f->signIn("secure", f->service.passwordFor("secure"));
        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        // Part of a code is typed first, so that the empty field checked below shows that going
        // back cleared it.
        QTest::keyClicks(field("loginCode"), "12");
        QTest::mouseClick(f->find("loginBack"), Qt::LeftButton);
        // Going back is done on the spot without a request, hence no wait. It drops the challenge,
        // the code and the password but keeps the name, so the user only retypes the password.
        QVERIFY(!f->login()->isShowingCodeFace());
        QVERIFY(!f->state()->authChallenge());
        QCOMPARE(field("loginCode")->text(), QString());
        QCOMPARE(field("loginPassword")->text(), QString());
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("secure"));
        QVERIFY(!f->state()->errorMessage() && !f->state()->successMessage());
    }

    // While a sign-in runs the mode picker is disabled and looks it.
    void modePickerLooksDisabledDuringARequest() {
        auto* picker = f->find<DSSegmentedControl>("loginModePicker");
        // The reference picture is taken before anything is submitted, while the picker is
        // enabled.
        const QImage idle = picker->grab().toImage();
        QTest::keyClicks(field("loginIdentifier"), "admin");
        QTest::keyClicks(field("loginPassword"), f->service.passwordFor("admin"));
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        // The click has started the request but its answer cannot be handled until the event loop
        // runs, so the checks up to the picture comparison see the busy state.
        QVERIFY(f->state()->isLoading());
        QVERIFY(!picker->isEnabled());
        // isEnabled() says nothing about drawing, so the pixels are compared with the idle
        // picture.
        QVERIFY2(picker->grab().toImage() != idle, "the picker looks enabled");
        QTRY_VERIFY_WITH_TIMEOUT(f->window->workspace(), 10000);
    }

    // The card is at most 420 wide and narrows with the window instead of scrolling sideways.
    void cardFitsANarrowWindow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("default window") << 1240 << 420;
        // 420 for the card plus a margin of 16 on both sides is 452, the smallest width that still
        // shows the full card.
        QTest::newRow("just wide enough") << 452 << 420;
        // Below 452 the margins stay and the card shrinks: 360 - 32 = 328.
        QTest::newRow("narrow") << 360 << 360 - 2 * 16;
    }
    void cardFitsANarrowWindow() {
        QFETCH(int, width);
        QFETCH(int, cardWidth);
        // The shell window cannot go below 640 wide, so the 452 and 360 rows need a LoginView
        // shown on its own. It shares the fixture's state.
        QCOMPARE(f->window->minimumSize(), QSize(640, 480));
        LoginView view(f->state());
        view.resize(width, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* card = view.findChild<QWidget*>("loginCard");
        auto* scroll = view.findChild<QScrollArea*>();
        QVERIFY(card && scroll);
        // Polled because the layout may settle only after the view is shown.
        QTRY_COMPARE(card->width(), cardWidth);
        const QRect shown = QRect(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        // Only the horizontal extent matters, since a tall card may scroll vertically. The card's
        // left edge and width are therefore tested as a strip one pixel high at the top of the
        // viewport.
        QVERIFY(scroll->viewport()->rect().contains(QRect(shown.left(), 0, shown.width(), 1)));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The scroll area takes no focus, so tabbing goes from field to field without stopping on
        // it.
        QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
    }

    // The code face: its links line up with the card's text, the dot has room for its glow,
    // and the field shows its "000000" hint while it waits, focused, for the code.
    void codeFaceLinesUpAndShowsItsHint() {
        // Registration is used because its code face has the resend link, which the two-step face
        // hides.
        chooseMode(1);
        QTest::keyClicks(field("loginIdentifier"), "aligned");
        QTest::keyClicks(field("loginEmail"), "aligned@pelmar.test");
        QTest::keyClicks(field("loginPassword"), "a-long-password-1");
        QTest::keyClicks(field("loginConfirmation"), "a-long-password-1");
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading(), 10000);

        QWidget* face = f->find("loginCodeFace");
        // The links are measured against the widget around the line edit, not against the line
        // edit itself.
        QWidget* input = field("loginCode")->parentWidget();
        // Maps a widget into the face's coordinates, so that widgets with different parents can be
        // compared.
        const auto edges = [face](QWidget* w) {
            return QRect(w->mapTo(face, QPoint(0, 0)), w->size());
        };
        QCOMPARE(edges(f->find("loginResend")).left(), edges(input).left());
        QCOMPARE(edges(f->find("loginBack")).right(), edges(input).right());

        QWidget* dot = f->find("loginCodeDot");
        QVERIFY(dot);
        QVERIFY2(dot->x() >= 12, "the dot's glow is cut off on its left");

        // A steady caret, so that the two renderings differ by the hint alone.
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        QLineEdit* code = field("loginCode");
        code->setFocus();
        QTRY_VERIFY(code->hasFocus());
        const QImage withHint = code->grab().toImage();
        const QString hint = code->placeholderText();
        QCOMPARE(hint, QStringLiteral("000000"));
        code->setPlaceholderText(QString());
        const QImage withoutHint = code->grab().toImage();
        code->setPlaceholderText(hint);
        // Put back before the picture check, because a failing check returns from the test. The
        // flash time belongs to the application, so a new fixture would not reset it.
        QApplication::setCursorFlashTime(flashTime);
        QVERIFY2(withHint != withoutHint, "the hint does not show in the focused, empty field");
    }

    void registersAndVerifiesTheEmail() {
        chooseMode(1);
        QVERIFY(f->login()->isRegistering());
        QVERIFY(!f->find("loginEmail")->isHidden());
        // The spaces around the name are deliberate: the session must hold "newcomer" without
        // them.
        QTest::keyClicks(field("loginIdentifier"), "  newcomer ");
        QTest::keyClicks(field("loginEmail"), "newcomer@pelmar.test");
        QTest::keyClicks(field("loginPassword"), "a-long-password-1");
        QTest::keyClicks(field("loginConfirmation"), "a-long-password-1");
        QVERIFY(submitButton()->isEnabled());
        QTest::mouseClick(submitButton(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        QCOMPARE(f->find<DSText>("loginCodeTitle")->text(), QStringLiteral("Xác thực email"));
        QVERIFY(!f->find("loginResend")->isHidden());
        QCOMPARE(field("loginConfirmation")->text(), QString());
        QCOMPARE(f->state()->session().password, QString());
        QCOMPARE(f->state()->session().username, QStringLiteral("newcomer"));

        // A new code replaces the first; then the code the service issued is accepted.
        QTest::mouseClick(f->find("loginResend"), Qt::LeftButton);
        // The resend has to finish before the code is read, or the service could still report the
        // first one.
        QTRY_VERIFY_WITH_TIMEOUT(!f->state()->isLoading(), 10000);
        // Codes for an email check are looked up by address, those for a two-step sign-in by
        // username.
        const QString code = f->service.lastCodeFor("newcomer@pelmar.test");
        QVERIFY(!code.isEmpty());
        QTest::keyClicks(field("loginCode"), code);
        QTest::keyClick(field("loginCode"), Qt::Key_Return);
        // An accepted code does not sign in. It returns to the sign-in form with the name filled
        // and the password empty.
        QTRY_VERIFY_WITH_TIMEOUT(!f->login()->isShowingCodeFace(), 10000);
        QVERIFY(!f->login()->isRegistering());
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("newcomer"));
        QCOMPARE(field("loginPassword")->text(), QString());
        // The confirmation of the accepted code reaches the alert.
        QTRY_COMPARE(alertText(), vi("Email đã được xác thực. Bạn có thể đăng nhập."));

        // The new account must work with the password given at registration.
        f->signIn("newcomer", "a-long-password-1");
        QTRY_VERIFY_WITH_TIMEOUT(f->window->workspace(), 10000);
    }

    // Two passwords that differ in their last character are refused on the spot, before the code
    // face. The entries stay in place so that the user can correct one field.
    void registrationChecksStayOnTheForm() {
        chooseMode(1);
        QTest::keyClicks(field("loginIdentifier"), "someone");
        QTest::keyClicks(field("loginEmail"), "someone@pelmar.test");
        QTest::keyClicks(field("loginPassword"), "a-long-password-1");
        QTest::keyClicks(field("loginConfirmation"), "a-long-password-2");
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        QCOMPARE(f->state()->errorMessage(),
                 std::optional<QString>(vi("Mật khẩu nhập lại không khớp.")));
        QVERIFY(!f->login()->isShowingCodeFace());
        QCOMPARE(field("loginConfirmation")->text(), QStringLiteral("a-long-password-2"));
        QCOMPARE(field("loginEmail")->text(), QStringLiteral("someone@pelmar.test"));
    }

    void switchingModeEmptiesThePasswords() {
        QTest::keyClicks(field("loginIdentifier"), "admin");
        QTest::keyClicks(field("loginPassword"), "secret");
        chooseMode(1);
        QTest::keyClicks(field("loginEmail"), "a@b.c");
        QTest::keyClicks(field("loginConfirmation"), "secret");
        // Both messages are planted by hand so that the mode switch has something to clear.
        f->state()->setErrorMessage(QStringLiteral("x"));
        f->state()->setSuccessMessage(QStringLiteral("y"));
        chooseMode(0);
        // The password must be gone from the session as well as from the fields; the name and the
        // email survive the switch.
        QCOMPARE(f->state()->session().password, QString());
        QCOMPARE(field("loginPassword")->text(), QString());
        QCOMPARE(field("loginConfirmation")->text(), QString());
        QVERIFY(!f->state()->errorMessage() && !f->state()->successMessage());
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("admin"));
        QCOMPARE(field("loginEmail")->text(), QStringLiteral("a@b.c"));
    }

    void eyeShowsThePassword() {
        QCOMPARE(field("loginPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(field("loginPassword")->placeholderText(), QStringLiteral("••••••••"));
        QTest::mouseClick(f->find("loginEyeButton"), Qt::LeftButton);
        QCOMPARE(field("loginPassword")->echoMode(), QLineEdit::Normal);
        // The placeholder follows the echo mode: dots while the text is masked, a word while it is
        // readable.
        QCOMPARE(field("loginPassword")->placeholderText(), vi("Password"));
        // The button's accessible name tells what the next press does, so it now offers to hide
        // the password.
        QCOMPARE(f->find("loginEyeButton")->accessibleName(), vi("Ẩn mật khẩu"));
    }

    void preferencesSheetRelabelsTheScreen() {
        QTest::mouseClick(f->find("loginSettingsButton"), Qt::LeftButton);
        auto* sheet = f->window->findChild<AppSettingsView*>();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // The language is changed from the keyboard, through the picker's own handling; the saved
        // setting below confirms that two steps down reach English.
        QComboBox* language = sheet->content()->languagePicker();
        language->setFocus();
        QTest::keyClick(language, Qt::Key_Down);
        QTest::keyClick(language, Qt::Key_Down);
        QCOMPARE(QSettings().value("Pelmar.language").toString(), QStringLiteral("en"));
        const auto en = [](const char* text) {
            return AppLocalizer::localized(text, AppLanguage::en);
        };
        // The login screen behind the sheet and the sheet itself both change at once, while the
        // sheet is still open.
        QCOMPARE(submitButton()->title(), en("Đăng nhập"));
        QCOMPARE(f->find("loginSettingsButton")->accessibleName(), en("Settings"));
        QCOMPARE(field("loginIdentifier")->placeholderText(), en("Username hoặc email"));
        QCOMPARE(sheet->windowTitle(), en("Settings"));
        QCOMPARE(language->itemText(0), en("Theo hệ thống"));
        // Guards the comparisons above: if the English lookup gave back the Vietnamese text, they
        // would pass without any relabelling.
        QVERIFY(language->itemText(0) != vi("Theo hệ thống"));
        sheet->accept();
        QSettings().remove("Pelmar.language");
        // Removing the setting tells no widget about it; the notification makes the open screen
        // read the language again.
        PreferenceNotifier::instance()->notifyLanguageChanged();
        QCOMPARE(submitButton()->title(), vi("Đăng nhập"));
    }

    void typingTheNameSavesTheSession() {
        QTest::keyClicks(field("loginIdentifier"), "ad");
        // The quotes make this match a whole value, so "admin" would not pass for "ad". Polling
        // allows for a save that comes later than the keystroke.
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

PELMAR_TEST_MAIN(TestLoginView)
#include "tst_LoginView.moc"
