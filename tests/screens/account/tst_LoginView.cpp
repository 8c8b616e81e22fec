/*
 * Drives the real sign-in screen with simulated keys and clicks against a local sample service,
 * and compares what the widgets show with what the store holds. A fixture builds service, store
 * and view afresh for each test function and data row, and the tests reach the widgets by object
 * name. Input goes from a field through the view's bound actions into the store, which either
 * refuses at once with an error message or sends a request. Refusals are compared right after the
 * event, while the outcome of a request is awaited with the QTRY macros.
 */
#include "../../state/FakeTokenStore.h"

#include "APIClient.h"
#include "AccountStoreBinding.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "DSSegmentedControl.h"
#include "DSText.h"
#include "LoginPrimaryButton.h"
#include "LoginView.h"
#include "PreferenceNotifier.h"
#include "SampleService.h"
#include "ServiceConfig.h"
#include "TestMain.h"

#include <QAccessible>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>

namespace {

// A fixed text as the Vietnamese table shows it (the tests run with Vietnamese preferred).
QString vi(const char* text) {
    return AppLocalizer::localized(text, AppLanguage::vi);
}

// The sign-in screen over a store that talks to a fresh sample service, bound to the store by the
// window's own binding.
struct LoginScreen {
    // The order of these members matters: they are destroyed in reverse, so the view goes before
    // the store it points to, and the store before the service it talks to.
    SampleService service;
    std::unique_ptr<AppState> state;
    std::unique_ptr<LoginView> view;

    LoginScreen() {
        // Stored settings outlive a test, so they are wiped first; the language preference is then
        // read again so that no earlier choice stays in force.
        QSettings().clear();
        AppLanguage::reloadStoredPreference();
        // Without the service no sign-in could be tried, so a failure here ends the whole run
        // instead of failing one test.
        if (!service.listen())
            qFatal("the sample service cannot listen");
        state = std::make_unique<AppState>(
            APIClient(service.adminBaseUrl().toString(), service.appRouteUrl().toString()),
            std::make_shared<FakeTokenStore>());
        view = std::make_unique<LoginView>(state.get(),
                                           AccountStoreBinding::loginActions(state.get()));
        view->resize(1240, 800);
        view->show();
        // An unexposed window only earns a warning, since many checks do not depend on it being on
        // screen.
        if (!QTest::qWaitForWindowExposed(view.get()))
            qWarning("the sign-in screen was not exposed");
    }

    LoginView* login() const { return view.get(); }
    // The bearer token is the sign of a signed-in session: it is empty until the service has
    // accepted the sign-in.
    bool signedIn() const { return !state->session().bearerToken.isEmpty(); }

    // Searches the whole widget tree, hidden widgets included, and returns null when no widget of
    // that type has the name. Tests use the null result to prove that a field has not been created
    // yet.
    template <typename T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QLatin1String(name));
    }

    // Types into the sign-in form and presses the button.
    void signIn(const QString& username, const QString& password) {
        // A name can be left over from an earlier step, for instance after registering, and typing
        // would add to it. It is removed with keystrokes, so the view sees an edit. The password
        // field is not emptied here and must be blank when this is called.
        auto* identifier = find<QLineEdit>("loginIdentifier");
        if (!identifier->text().isEmpty()) {
            identifier->selectAll();
            QTest::keyClick(identifier, Qt::Key_Backspace);
        }
        QTest::keyClicks(identifier, username);
        QTest::keyClicks(find<QLineEdit>("loginPassword"), password);
        // Returns as soon as the click is handled, before the service has answered, so callers
        // have to wait for the result.
        QTest::mouseClick(find("loginSubmit"), Qt::LeftButton);
    }
};

} // namespace

// Each slot below starts from a new screen, signed out and in sign-in mode, and may leave it in
// whatever state it likes.
class TestLoginView : public QObject {
    Q_OBJECT

    std::unique_ptr<LoginScreen> f;

    // The widgets are looked up anew on each call, so these helpers also work for fields that
    // appear only later in a test.
    LoginPrimaryButton* submitButton() const { return f->find<LoginPrimaryButton>("loginSubmit"); }
    LoginPrimaryButton* confirmButton() const {
        return f->find<LoginPrimaryButton>("loginConfirmCode");
    }
    QLineEdit* field(const char* name) const { return f->find<QLineEdit>(name); }
    // Index 0 is signing in and index 1 is registering; the click goes to the segment itself, as a
    // user's would.
    void chooseMode(int index) {
        auto* picker = f->find<DSSegmentedControl>("loginModePicker");
        QTest::mouseClick(picker->segment(index), Qt::LeftButton);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function, and before each row of a table-driven one.
    void init() { f = std::make_unique<LoginScreen>(); }
    void cleanup() { f.reset(); }

    void startsSignedOutOnTheSignInForm() {
        QVERIFY(!f->signedIn());
        QVERIFY(!f->login()->isShowingCodeFace());
        QVERIFY(!f->login()->isRegistering());
        QVERIFY(!submitButton()->isEnabled());
        // The same dimmed value that LoginRules gives for a form that is not ready.
        QCOMPARE(submitButton()->drawnOpacity(), 0.55);
        QVERIFY(f->find("loginTerms") && f->find("loginPrivacy"));
        // The service's public pages are on the origin the console was built for.
        QCOMPARE(f->find("loginTerms")->toolTip(),
                 QString::fromLatin1(ServiceConfig::origin) + "/terms");
        QCOMPARE(f->find("loginPrivacy")->toolTip(),
                 QString::fromLatin1(ServiceConfig::origin) + "/privacy");
    }

    void returnInAnEmptyFormReachesTheStoreCheck() {
        // The submit button is disabled while the form is empty, but Return in a field still
        // submits, so the store's own check has to answer.
        QTest::keyClick(field("loginIdentifier"), Qt::Key_Return);
        QCOMPARE(f->state->errorMessage(),
                 std::optional<QString>(vi("Bạn cần nhập username và password.")));
        // A name of spaces counts as filled for the button; the store still refuses it.
        f->state->clearMessages();
        QTest::keyClicks(field("loginIdentifier"), "   ");
        QTest::keyClicks(field("loginPassword"), "x");
        QVERIFY(submitButton()->isEnabled());
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        // The earlier message was cleared above, so this one can only come from the second
        // attempt.
        QCOMPARE(f->state->errorMessage(),
                 std::optional<QString>(vi("Bạn cần nhập username và password.")));
    }

    // Text set through the accessibility interface (voice control, testing tools) counts as typed:
    // the store takes it, the button follows, and it signs in.
    void textSetByAssistiveToolsCounts_data() {
        // The three rows stand for the three calls of the accessibility interface by which a tool
        // can change a line edit's text.
        QTest::addColumn<QString>("how");
        QTest::newRow("insert") << QStringLiteral("insert");
        QTest::newRow("replace") << QStringLiteral("replace");
        QTest::newRow("value") << QStringLiteral("value");
    }
    void textSetByAssistiveToolsCounts() {
        QFETCH(QString, how);
        // Replacing covers the range from 0 to the current character count, that is, the whole
        // text, so it would also work on a field that is not empty.
        const auto set = [&how](QLineEdit* edit, const QString& text) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
            if (how == u"insert")
                iface->editableTextInterface()->insertText(0, text);
            else if (how == u"replace")
                iface->editableTextInterface()->replaceText(
                    0, iface->textInterface()->characterCount(), text);
            else
                iface->setText(QAccessible::Value, text);
        };
        set(field("loginIdentifier"), QStringLiteral("admin"));
        // Read without waiting: the edit must reach the store in the same call. If the view
        // listened only for keystrokes, the name would still be missing here.
        QCOMPARE(f->state->session().username, QStringLiteral("admin"));
        QVERIFY(!submitButton()->isEnabled());
        set(field("loginPassword"), f->service.passwordFor("admin"));
        QVERIFY(submitButton()->isEnabled());
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->signedIn(), 10000);
    }

    void twoStepCodeSignsIn() {
        // The sample service answers this account with a request for a second step instead of a
        // token, which is what brings up the code face.
        f->signIn("secure", f->service.passwordFor("secure"));
        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        QCOMPARE(f->find<DSText>("loginCodeTitle")->text(), QStringLiteral("Xác minh hai bước"));
        // Only the fixed start of the prompt and the blank after it are compared, not the
        // destination that follows.
        QVERIFY(f->find<DSText>("loginCodePrompt")
                    ->shownText()
                    .startsWith(vi("Nhập mã đã gửi đến") + " "));
        // The button for a new code is hidden in two-step sign-in, whereas e-mail verification
        // after registering shows it.
        QVERIFY(f->find("loginResend")->isHidden());
        // The password has done its work once the code is asked for, and the session must not keep
        // it.
        QCOMPARE(f->state->session().password, QString());
        // A window that the platform does not activate cannot give its field the keyboard focus,
        // so focus is demanded only of an active one.
        QTRY_VERIFY(field("loginCode")->hasFocus() || !f->view->isActiveWindow());

        const QString code = f->service.lastCodeFor("secure");
        QCOMPARE(code.size(), 6);
        // The code is typed in two parts to catch the button on both sides of the limit: disabled
        // after five characters, enabled after the sixth.
        QTest::keyClicks(field("loginCode"), code.left(5));
        QVERIFY(!confirmButton()->isEnabled());
        QCOMPARE(confirmButton()->drawnOpacity(), 0.55);
        QTest::keyClicks(field("loginCode"), code.mid(5));
        QVERIFY(confirmButton()->isEnabled());
        QCOMPARE(confirmButton()->drawnOpacity(), 1.0);
        QTest::mouseClick(confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->signedIn(), 10000);
        QCOMPARE(f->state->session().username, QStringLiteral("secure"));
    }

    void backLeavesTheCodeFace() {
        f->signIn("secure", f->service.passwordFor("secure"));
        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        // A half-typed code shows that going back empties the field and not merely hides it.
        QTest::keyClicks(field("loginCode"), "12");
        QTest::mouseClick(f->find("loginBack"), Qt::LeftButton);
        QVERIFY(!f->login()->isShowingCodeFace());
        // The pending challenge must go too, or the store would still be waiting for a code that
        // the screen no longer asks for.
        QVERIFY(!f->state->authChallenge());
        QCOMPARE(field("loginCode")->text(), QString());
        QCOMPARE(field("loginPassword")->text(), QString());
        // The name is the one entry that survives, so a second try needs only the password.
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("secure"));
        QVERIFY(!f->state->errorMessage() && !f->state->successMessage());
    }

    // While a sign-in runs the mode picker is disabled and looks it.
    void modePickerLooksDisabledDuringARequest() {
        auto* picker = f->find<DSSegmentedControl>("loginModePicker");
        // Taken before the request starts, as the picture that the disabled picker is compared
        // with.
        const QImage idle = picker->grab().toImage();
        QTest::keyClicks(field("loginIdentifier"), "admin");
        QTest::keyClicks(field("loginPassword"), f->service.passwordFor("admin"));
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        // No waiting here: the answer needs the event loop, which does not run between the click
        // and these checks, so the request is certain to be still open.
        QVERIFY(f->state->isLoading());
        QVERIFY(!picker->isEnabled());
        QVERIFY2(picker->grab().toImage() != idle, "the picker looks enabled");
        // Waits for the end of loading as well as for the token, so that the request is over
        // before the fixture is taken down.
        QTRY_VERIFY_WITH_TIMEOUT(f->signedIn() && !f->state->isLoading(), 10000);
    }

    // The card is at most 420 wide and narrows with the window instead of scrolling sideways.
    void cardFitsANarrowWindow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cardWidth");
        // The expected width is the smaller of 420 and the window's width less 16 on either side.
        // A window of 1240 leaves 1208, so the cap applies; 452 leaves exactly 420; 360 leaves
        // 328.
        QTest::newRow("default window") << 1240 << 420;
        QTest::newRow("just wide enough") << 452 << 420;
        QTest::newRow("narrow") << 360 << 360 - 2 * 16;
    }
    void cardFitsANarrowWindow() {
        QFETCH(int, width);
        QFETCH(int, cardWidth);
        // A second view over the fixture's store, so that each row sets its own window size before
        // the first showing. It lives on the stack and is gone before cleanup destroys the store.
        LoginView view(f->state.get(), AccountStoreBinding::loginActions(f->state.get()));
        view.resize(width, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* card = view.findChild<QWidget*>("loginCard");
        auto* scroll = view.findChild<QScrollArea*>();
        QVERIFY(card && scroll);
        // The layout may need a few turns of the event loop to settle, hence the retry.
        QTRY_COMPARE(card->width(), cardWidth);
        const QRect shown = QRect(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        // Only the horizontal extent counts, so the card is reduced to a strip one pixel high at
        // the top of the viewport. A card taller than the window may scroll vertically without
        // failing this.
        QVERIFY(scroll->viewport()->rect().contains(QRect(shown.left(), 0, shown.width(), 1)));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // With any other policy the scroll area could take the focus itself and add a stop that
        // does nothing for the form.
        QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
    }

    // The code face: its links line up with the card's text, the dot has room for its glow,
    // and the field shows its "000000" hint while it waits, focused, for the code.
    void codeFaceLinesUpAndShowsItsHint() {
        chooseMode(1);
        // Registering is the way to a code face on which the resend link is visible, and the
        // alignment check needs that link.
        QTest::keyClicks(field("loginIdentifier"), "aligned");
        QTest::keyClicks(field("loginEmail"), "aligned@pelmar.test");
        QTest::keyClicks(field("loginPassword"), "a-long-password-1");
        QTest::keyClicks(field("loginConfirmation"), "a-long-password-1");
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        // The face can be up while the store is still busy, so the end of loading is awaited
        // before positions and focus are examined.
        QTRY_VERIFY_WITH_TIMEOUT(!f->state->isLoading(), 10000);

        QWidget* face = f->find("loginCodeFace");
        // The frame around the line edit is measured, not the edit itself, which may sit further
        // in.
        QWidget* input = field("loginCode")->parentWidget();
        // The widgets may have different parents, so their positions are brought into the face's
        // coordinates before they are compared.
        const auto edges = [face](QWidget* w) {
            return QRect(w->mapTo(face, QPoint(0, 0)), w->size());
        };
        QCOMPARE(edges(f->find("loginResend")).left(), edges(input).left());
        QCOMPARE(edges(f->find("loginBack")).right(), edges(input).right());

        QWidget* dot = f->find("loginCodeDot");
        QVERIFY(dot);
        // The glow is drawn outside the dot, so the dot needs 12 pixels to its left inside its
        // parent.
        QVERIFY2(dot->x() >= 12, "the dot's glow is cut off on its left");

        // A steady caret, so that the two renderings differ by the hint alone.
        const int flashTime = QApplication::cursorFlashTime();
        // The flash time belongs to the whole application, so the old value is kept and put back
        // after the second picture.
        QApplication::setCursorFlashTime(0);
        QLineEdit* code = field("loginCode");
        code->setFocus();
        QTRY_VERIFY(code->hasFocus());
        const QImage withHint = code->grab().toImage();
        const QString hint = code->placeholderText();
        QCOMPARE(hint, QStringLiteral("000000"));
        // The same focused, empty field is drawn once more without its hint; equal pictures would
        // mean that the hint had not been visible.
        code->setPlaceholderText(QString());
        const QImage withoutHint = code->grab().toImage();
        code->setPlaceholderText(hint);
        QApplication::setCursorFlashTime(flashTime);
        QVERIFY2(withHint != withoutHint, "the hint does not show in the focused, empty field");
    }

    // The e-mail and the repeated password come when the form first registers, in their places:
    // the column and Tab read name, e-mail, password, repeated password, then the button.
    void registrationFieldsComeInTheirPlaces() {
        // Null here means not created at all, which is stricter than hidden: the two fields are
        // built on the first switch to registering.
        QVERIFY(!f->find("loginEmail"));
        QVERIFY(!f->find("loginConfirmation"));
        chooseMode(1);
        QLineEdit* identifier = field("loginIdentifier");
        QLineEdit* email = field("loginEmail");
        QLineEdit* password = field("loginPassword");
        QLineEdit* confirmation = field("loginConfirmation");
        QVERIFY(email && confirmation);
        QTRY_VERIFY(email->isVisible() && confirmation->isVisible());
        QCOMPARE(email->placeholderText(), QStringLiteral("name@example.com"));
        QCOMPARE(confirmation->placeholderText(), vi("Retype New Password"));
        QCOMPARE(email->accessibleName(), vi("Email"));
        // Heights are compared in the coordinates of the whole screen, because the fields do not
        // necessarily share a parent.
        const auto top = [this](QWidget* w) { return w->mapTo(f->login(), QPoint(0, 0)).y(); };
        const QList<QWidget*> column{identifier, email, password, confirmation, submitButton()};
        // Each widget is compared with the one before it, so the index in a failure message names
        // the lower of the two.
        for (qsizetype i = 1; i < column.size(); ++i)
            QVERIFY2(top(column.at(i - 1)) < top(column.at(i)), qPrintable(QString::number(i)));
        // The button waits for a complete form, so Tab passes it by.
        const QList<QWidget*> tabs{identifier, email, password, confirmation,
                                   f->find("loginTerms")};
        identifier->setFocus(Qt::TabFocusReason);
        // Tab is pressed in the field that should have the focus, and the next one in the list
        // must then have it. Fields added late would otherwise land at the end of the tab order,
        // after the links.
        for (qsizetype i = 1; i < tabs.size(); ++i) {
            QTest::keyClick(tabs.at(i - 1), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), tabs.at(i));
        }
        // Signing in again hides them; Tab skips them.
        chooseMode(0);
        // The fields are hidden and not deleted, so the pointers taken above stay valid.
        QVERIFY(!email->isVisible() && !confirmation->isVisible());
        identifier->setFocus(Qt::TabFocusReason);
        QTest::keyClick(identifier, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), password);
    }

    void registersAndVerifiesTheEmail() {
        chooseMode(1);
        QVERIFY(f->login()->isRegistering());
        QVERIFY(!f->find("loginEmail")->isHidden());
        // The blanks around the name are deliberate: the session is expected to hold the trimmed
        // name further down.
        QTest::keyClicks(field("loginIdentifier"), "  newcomer ");
        QTest::keyClicks(field("loginEmail"), "newcomer@pelmar.test");
        QTest::keyClicks(field("loginPassword"), "a-long-password-1");
        QTest::keyClicks(field("loginConfirmation"), "a-long-password-1");
        QVERIFY(submitButton()->isEnabled());
        QTest::mouseClick(submitButton(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(f->login()->isShowingCodeFace(), 10000);
        QCOMPARE(f->find<DSText>("loginCodeTitle")->text(), QStringLiteral("Xác thực email"));
        QVERIFY(!f->find("loginResend")->isHidden());
        // Both copies of the password are dropped once the account is made, the one in the form
        // and the one in the session.
        QCOMPARE(field("loginConfirmation")->text(), QString());
        QCOMPARE(f->state->session().password, QString());
        QCOMPARE(f->state->session().username, QStringLiteral("newcomer"));

        // A new code replaces the first; then the code the service issued is accepted.
        QTest::mouseClick(f->find("loginResend"), Qt::LeftButton);
        // The code is read only after the resend is over, since one read earlier could be the code
        // that is being replaced.
        QTRY_VERIFY_WITH_TIMEOUT(!f->state->isLoading(), 10000);
        // Codes for verifying an address are looked up by that address, while the two-step test
        // looks them up by user name.
        const QString code = f->service.lastCodeFor("newcomer@pelmar.test");
        QVERIFY(!code.isEmpty());
        QTest::keyClicks(field("loginCode"), code);
        // Return in the code field must do the same as the confirm button, which the two-step test
        // clicks.
        QTest::keyClick(field("loginCode"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f->login()->isShowingCodeFace(), 10000);
        // An accepted code does not sign in by itself. It leads back to the form in sign-in mode,
        // with the new name filled in and the password to be typed again.
        QVERIFY(!f->login()->isRegistering());
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("newcomer"));
        QCOMPARE(field("loginPassword")->text(), QString());
        // The confirmation of the accepted code stays for the window's alert.
        QCOMPARE(f->state->successMessage(),
                 std::optional<QString>(vi("Email đã được xác thực. Bạn có thể đăng nhập.")));
        QVERIFY(!f->state->errorMessage());

        f->signIn("newcomer", "a-long-password-1");
        QTRY_VERIFY_WITH_TIMEOUT(f->signedIn(), 10000);
    }

    void registrationChecksStayOnTheForm() {
        chooseMode(1);
        QTest::keyClicks(field("loginIdentifier"), "someone");
        QTest::keyClicks(field("loginEmail"), "someone@pelmar.test");
        QTest::keyClicks(field("loginPassword"), "a-long-password-1");
        // Differs from the password in its last character only, so the form is complete and the
        // button enabled, and the mismatch is found by the store.
        QTest::keyClicks(field("loginConfirmation"), "a-long-password-2");
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        QCOMPARE(f->state->errorMessage(),
                 std::optional<QString>(vi("Mật khẩu nhập lại không khớp.")));
        QVERIFY(!f->login()->isShowingCodeFace());
        // A refusal leaves the entries as they were, so the user can correct the one that is
        // wrong.
        QCOMPARE(field("loginConfirmation")->text(), QStringLiteral("a-long-password-2"));
        QCOMPARE(field("loginEmail")->text(), QStringLiteral("someone@pelmar.test"));
    }

    void switchingModeEmptiesThePasswords() {
        QTest::keyClicks(field("loginIdentifier"), "admin");
        QTest::keyClicks(field("loginPassword"), "secret");
        chooseMode(1);
        QTest::keyClicks(field("loginEmail"), "a@b.c");
        QTest::keyClicks(field("loginConfirmation"), "secret");
        // Both kinds of message are planted by hand, so that their absence after the switch proves
        // that the switch clears them.
        f->state->setErrorMessage(QStringLiteral("x"));
        f->state->setSuccessMessage(QStringLiteral("y"));
        chooseMode(0);
        // Checked in the store as well as in the field: emptying only the widget would leave the
        // old password ready to be sent.
        QCOMPARE(f->state->session().password, QString());
        QCOMPARE(field("loginPassword")->text(), QString());
        QCOMPARE(field("loginConfirmation")->text(), QString());
        QVERIFY(!f->state->errorMessage() && !f->state->successMessage());
        // Name and e-mail are no secrets and are kept for the other mode; the e-mail field is
        // hidden at this point but still holds its text.
        QCOMPARE(field("loginIdentifier")->text(), QStringLiteral("admin"));
        QCOMPARE(field("loginEmail")->text(), QStringLiteral("a@b.c"));
    }

    void eyeShowsThePassword() {
        QCOMPARE(field("loginPassword")->echoMode(), QLineEdit::Password);
        // The hint follows the echo mode: dots while the password is masked, a readable word once
        // it is shown.
        QCOMPARE(field("loginPassword")->placeholderText(), QStringLiteral("••••••••"));
        QTest::mouseClick(f->find("loginEyeButton"), Qt::LeftButton);
        QCOMPARE(field("loginPassword")->echoMode(), QLineEdit::Normal);
        QCOMPARE(field("loginPassword")->placeholderText(), vi("Password"));
        // The button's spoken name tells what the next press does, so it now offers to hide the
        // password.
        QCOMPARE(f->find("loginEyeButton")->accessibleName(), vi("Ẩn mật khẩu"));
    }

    // The preferences button asks the shell for its sheet; a change of language relabels the
    // screen at once.
    void preferencesButtonAndLanguage() {
        QSignalSpy requested(f->login(), &LoginView::settingsRequested);
        QTest::mouseClick(f->find("loginSettingsButton"), Qt::LeftButton);
        QCOMPARE(requested.size(), 1);
        QSettings().setValue("Pelmar.language", "en");
        // Writing the setting does not reach the widgets; this call tells them to look up their
        // texts again.
        PreferenceNotifier::instance()->notifyLanguageChanged();
        const auto en = [](const char* text) {
            return AppLocalizer::localized(text, AppLanguage::en);
        };
        // The lookup key is the Vietnamese source text in either language, so only the table
        // differs between the two helpers.
        QCOMPARE(submitButton()->title(), en("Đăng nhập"));
        QCOMPARE(f->find("loginSettingsButton")->accessibleName(), en("Settings"));
        QCOMPARE(field("loginIdentifier")->placeholderText(), en("Username hoặc email"));
        // With no stored choice the tests fall back to Vietnamese, and the screen must follow this
        // second change as well.
        QSettings().remove("Pelmar.language");
        PreferenceNotifier::instance()->notifyLanguageChanged();
        QCOMPARE(submitButton()->title(), vi("Đăng nhập"));
    }
};

PELMAR_TEST_MAIN(TestLoginView)
#include "tst_LoginView.moc"
