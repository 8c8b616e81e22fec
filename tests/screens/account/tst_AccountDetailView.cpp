/*
 * Drives the account screen with simulated clicks and keys, then checks both what the widgets show
 * and which requests reach the loopback service. Each test gets a new screen from init, and
 * signedIn fills the store with an account before the view is opened over it. Service answers have
 * to be scripted before the action that asks for them. An answer marked as held keeps its request
 * running until release, so the state in between can be checked. Effects that come through the
 * event loop are awaited with the QTRY macros, while plain checks demand that the effect is
 * already there.
 */
#include "AccountScreenFixture.h"

#include "../../design/LargePictures.h"

#include "AccountAvatar.h"
#include "AccountButton.h"
#include "AccountInfoRow.h"
#include "AccountSecureField.h"
#include "AvatarPictures.h"
#include "AvatarUpload.h"
#include "DSBadge.h"
#include "DSSpinner.h"
#include "DSText.h"
#include "SensitiveEmailEditor.h"
#include "SensitiveField.h"
#include "WorkspaceHeading.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace StoreFixture;

namespace {

// Saving the profile sends PATCH to this path and changing the password sends POST, so requests
// have to be told apart by method too.
const QByteArray mePath = "/api/admin/me";
const QByteArray avatarPath = "/api/admin/me/avatar";

// Lays the changes over the standard account: a key that exists is replaced, a new one is added
// and the rest stays. Passing only {"id", 8} gives the same account under another id.
QByteArray accountBody(const QJsonObject& changes) {
    QJsonObject me = QJsonDocument::fromJson(meJson()).object();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        me.insert(it.key(), it.value());
    return QJsonDocument(me).toJson(QJsonDocument::Compact);
}

// The picture part of a multipart upload: its file name and bytes.
std::pair<QByteArray, QByteArray> uploadedPicture(const TestService::Request& request) {
    const QByteArray& body = request.body;
    // The searched text is 10 characters long, so name + 10 is the first character of the file
    // name. For avatar.jpg the closing quote is found at name + 20, which leaves a length of 10.
    const qsizetype name = body.indexOf("filename=\"");
    const qsizetype nameEnd = body.indexOf('"', name + 10);
    // The first blank line ends the part's headers, and the 4 skips its two line breaks. This
    // relies on the picture being the first part of the body.
    const qsizetype start = body.indexOf("\r\n\r\n") + 4;
    // Searched from the end because the picture's own bytes could contain the same sequence. The
    // last one starts the closing boundary.
    const qsizetype end = body.lastIndexOf("\r\n--");
    return {body.mid(name + 10, nameEnd - name - 10), body.mid(start, end - start)};
}

// Each comparison adds 0 or 1. Filtering by method and path keeps other traffic, such as a
// refresh, out of the count.
int countOf(const TestService& service, const QByteArray& method, const QByteArray& path) {
    int count = 0;
    for (const TestService::Request& request : service.requests())
        count += request.method == method && request.path() == path;
    return count;
}

} // namespace

class TestAccountDetailView : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountScreen> s;
    // Shared by all tests and removed together with the test object. A file written again under
    // the same name replaces the earlier one.
    QTemporaryDir m_files;

    // The state has to exist before open, which builds the view from it. The returned reference is
    // good until the view is reset, at the latest in cleanup.
    AccountDetailView& signedIn(const QByteArray& me = meJson(),
                                AccountDetailTab tab = AccountDetailTab::account) {
        s->ctx.makeSignedIn("admin", me);
        return s->open(tab);
    }

    // The file is closed when the local QFile goes out of scope, so its bytes are on disk before
    // the dialog can pick it. Failure ends the run through qFatal, because QVERIFY cannot return
    // from a function with a result.
    QString pictureFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the picture file");
        file.write(bytes);
        return path;
    }

    // Presses "File" and picks the file in the dialog, as a person does.
    void pick(const QString& path) {
        QTest::mouseClick(s->view->fileButton(), Qt::LeftButton);
        QFileDialog* dialog = s->view->fileDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        // This is the object name of the name box in Qt's own dialog. A native system dialog has
        // no such child, so the screen must be using Qt's.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // The path is absolute, so the folder the dialog opened in plays no part.
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    }

    // Not the opposite of uploadIdle: if the button and the indicator disagree, both functions
    // return false, so a test waiting for either state notices the mismatch.
    bool uploadShown() const {
        return !s->view->fileButton()->isEnabled() && s->view->uploadIndicator()->isVisible();
    }
    bool uploadIdle() const {
        return s->view->fileButton()->isEnabled() && !s->view->uploadIndicator()->isVisible();
    }

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        // Fixes the preferred language, so that expected texts such as the account heading do not
        // depend on the machine's own.
        AppLanguage::setPreferredLanguagesOverride(QStringList{"vi-VN"});
    }
    void init() { s = std::make_unique<AccountScreen>(); }
    // Runs after a failed test as well. The view is declared after the context and is therefore
    // destroyed first, while the state it points to still exists.
    void cleanup() { s.reset(); }

    void summaryShowsTheAccount_data() {
        QTest::addColumn<QByteArray>("me");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("packages");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("lastLogin");
        // The padded name is shown trimmed, whereas the last login keeps its spaces, because dates
        // are shown as sent.
        QTest::newRow("administrator without limits")
            << accountBody({{"full_name", "  An Nguyễn  "}, {"last_login_at", " 2025-01-02 "}})
            << QString::fromUtf8("An Nguyễn") << "Administrator"
            << "admin" << QString::fromUtf8("0/∞") << QString::fromUtf8("0/∞") << " 2025-01-02 ";
        // A full name of blanks falls back to the username. Limits above zero are printed as
        // numbers, here 3 of 10 packages and 1 of 1 keys.
        QTest::newRow("user with limits") << accountBody({{"role", "user"},
                                                          {"max_packages", 10},
                                                          {"used_packages", 3},
                                                          {"max_keys", 1},
                                                          {"used_keys", 1},
                                                          {"full_name", "   "}})
                                          << "an"
                                          << "User"
                                          << "user"
                                          << "3/10"
                                          << "1/1" << QString::fromUtf8("—");
    }
    void summaryShowsTheAccount() {
        QFETCH(QByteArray, me);
        QFETCH(QString, name);
        QFETCH(QString, badge);
        QFETCH(QString, role);
        QFETCH(QString, packages);
        QFETCH(QString, keys);
        QFETCH(QString, lastLogin);
        AccountDetailView& view = signedIn(me);
        QCOMPARE(view.nameText()->shownText(), name);
        QCOMPARE(view.roleBadge()->text(), badge);
        QCOMPARE(view.infoRow("Username")->value(), QStringLiteral("an"));
        // The row shows the role as the server names it, "admin", while the badge above shows the
        // readable title, "Administrator".
        QCOMPARE(view.infoRow("Role")->value(), role);
        QCOMPARE(view.infoRow("Package")->value(), packages);
        QCOMPARE(view.infoRow("Key")->value(), keys);
        QCOMPARE(view.infoRow("Device")->value(), QStringLiteral("0"));
        QCOMPARE(view.infoRow("Last Login")->value(), lastLogin);
        QCOMPARE(view.infoRow("Member Since")->value(), QString::fromUtf8("—"));
        // The address is a secret field: masked until revealed.
        QCOMPARE(view.emailField()->value(), QStringLiteral("an@example.com"));
        QVERIFY(!view.emailField()->isRevealed());
        QCOMPARE(view.avatar()->avatarSize(), 112.0);
        QVERIFY(view.avatar()->isSquare() && view.avatar()->showsChangeBadge());
        QCOMPARE(view.avatar()->avatarURL(), std::optional<QString>("/avatars/7.png"));
        QCOMPARE(view.editorCard()->usernameField()->text(), QStringLiteral("an"));
        // The username is there to be read, not changed.
        QVERIFY(!view.editorCard()->usernameField()->isEnabled());
    }

    // The session is stored before make builds the state, and no load follows, so the user list
    // stays empty. Name and role then come from the session and the counts from an empty summary,
    // while the address and both drafts are empty.
    void withoutAnAccountTheSessionAndSummaryStandIn() {
        storeSignedInSession(*s->ctx.tokens, "tok-A", "user", "binh");
        s->ctx.make();
        AccountDetailView& view = s->open();
        QCOMPARE(view.nameText()->shownText(), QStringLiteral("binh"));
        QCOMPARE(view.roleBadge()->text(), QStringLiteral("User"));
        QCOMPARE(view.infoRow("Role")->value(), QStringLiteral("user"));
        QCOMPARE(view.infoRow("Package")->value(), QString::fromUtf8("0/∞"));
        QCOMPARE(view.infoRow("Device")->value(), QStringLiteral("0"));
        QCOMPARE(view.infoRow("Last Login")->value(), QString::fromUtf8("—"));
        QCOMPARE(view.emailField()->value(), QString());
        QCOMPARE(view.email(), QString());
        QCOMPARE(view.fullName(), QString());
        QCOMPARE(view.avatar()->avatarURL(), std::nullopt);
    }

    // The summary follows the draft at each change, trimmed, and falls back to the username when
    // only blanks are left. The draft itself keeps its blanks, as the saving test shows.
    void typingTheFullNameRenamesTheSummary() {
        AccountDetailView& view = signedIn();
        retype(view.editorCard()->fullNameField(), QStringLiteral("  Binh Tran  "));
        QCOMPARE(view.nameText()->shownText(), QStringLiteral("Binh Tran"));
        retype(view.editorCard()->fullNameField(), QStringLiteral("   "));
        QCOMPARE(view.nameText()->shownText(), QStringLiteral("an"));
    }

    // The account's id decides about seeding. A first account or one with another id overwrites
    // the drafts, while the same id or no account leaves them alone. Seeding on each refresh would
    // wipe out what the user is typing.
    void draftsAreSeededOnlyWhenTheAccountChanges() {
        // Opened before the account has been loaded: empty drafts.
        storeSignedInSession(*s->ctx.tokens, "tok-A");
        scriptRefresh(s->ctx.service, accountBody({{"full_name", "An"}}));
        AppState& state = s->ctx.make();
        AccountDetailView& view = s->open();
        QCOMPARE(view.fullName(), QString());
        // The first account seeds them.
        QVERIFY(run(state.loadAll()));
        QCOMPARE(view.email(), QStringLiteral("an@example.com"));
        QCOMPARE(view.fullName(), QStringLiteral("An"));
        // A reload of the same account keeps what is being typed.
        retype(view.editorCard()->fullNameField(), QStringLiteral("An typed"));
        // The earlier script still answers with the same id and the name "An", so the typed text
        // survives only because the id has not changed.
        QVERIFY(run(state.loadAll()));
        QCOMPARE(view.fullName(), QStringLiteral("An typed"));
        // Another account replaces it; the account going away changes nothing.
        scriptRefresh(s->ctx.service, accountBody({{"id", 8}, {"full_name", "Other"}}));
        // Id 8 is a new account, so even a typed draft gives way: it belonged to the previous one.
        QVERIFY(run(state.loadAll()));
        QCOMPARE(view.fullName(), QStringLiteral("Other"));
        QCOMPARE(view.editorCard()->fullNameField()->text(), QStringLiteral("Other"));
        // Signing out empties the user list, which must not be taken for a new account with empty
        // texts.
        state.logout();
        QCOMPARE(view.fullName(), QStringLiteral("Other"));
    }

    void profileSaveSendsTheTextsAsTyped() {
        AccountDetailView& view = signedIn();
        s->ctx.service.setAnswer("PATCH", mePath, TestService::json(200, meJson()));
        // The address starts masked. Its button opens the line edit, and the visibility check
        // below proves that this worked before anything is typed.
        QTest::mouseClick(view.editorCard()->emailEditor()->findChild<QAbstractButton*>(),
                          Qt::LeftButton);
        QLineEdit* email = view.editorCard()->emailEditor()->findChild<QLineEdit*>();
        QVERIFY(email && email->isVisible());
        retype(email, QStringLiteral(" new@example.com "));
        retype(view.editorCard()->fullNameField(), QStringLiteral(" An "));
        QTest::mouseClick(view.editorCard()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(s->ctx.state->successMessage());
        // The first request is taken, not the last, since other requests may follow a successful
        // save.
        const TestService::Request patch = s->ctx.service.requests().first();
        QCOMPARE(patch.method + ' ' + patch.path(), QByteArray("PATCH /api/admin/me"));
        const QJsonObject body = QJsonDocument::fromJson(patch.body).object();
        // Outer spaces reach the server as typed. Trimming happens only in the texts that are
        // shown.
        QCOMPARE(body.value("email").toString(), QStringLiteral(" new@example.com "));
        QCOMPARE(body.value("full_name").toString(), QStringLiteral(" An "));
    }

    void discardRestoresTheAccountOrEmpties_data() {
        QTest::addColumn<bool>("withAccount");
        QTest::newRow("account loaded") << true;
        QTest::newRow("no account") << false;
    }
    // Discarding goes back to the loaded account, or to empty texts when there is none, and covers
    // both drafts.
    void discardRestoresTheAccountOrEmpties() {
        QFETCH(bool, withAccount);
        if (withAccount) {
            signedIn(accountBody({{"full_name", "An"}}));
        } else {
            storeSignedInSession(*s->ctx.tokens, "tok-A");
            s->ctx.make();
            s->open();
        }
        AccountEditorCard* editor = s->editor();
        retype(editor->fullNameField(), QStringLiteral("typed"));
        // Sets the address draft directly, without opening the masked field. The current full name
        // is passed along because the call sets both drafts at once.
        editor->setProfileDrafts(QStringLiteral("typed@example.com"), editor->fullName());
        QTest::mouseClick(editor->discardProfileButton(), Qt::LeftButton);
        QCOMPARE(editor->email(), withAccount ? QStringLiteral("an@example.com") : QString());
        QCOMPARE(editor->fullName(), withAccount ? QStringLiteral("An") : QString());
        QCOMPARE(editor->fullNameField()->text(), editor->fullName());
        // Discarding is purely local: the old values come from the store, not from a new request.
        QCOMPARE(s->ctx.service.requestCount(), 0);
    }

    void passwordChangeRunsOnceAndEmptiesTheFields_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused") << 422;
    }
    void passwordChangeRunsOnceAndEmptiesTheFields() {
        QFETCH(int, status);
        signedIn(meJson(), AccountDetailTab::security);
        AccountEditorCard* editor = s->editor();
        // The refusal carries an error message for the store to show, while the success body is an
        // empty object.
        TestService::Answer answer = TestService::json(
            status, status == 200 ? QByteArray("{}") : errorJson("Sai mật khẩu."));
        // Held back so that the busy state lasts long enough to be checked. Without it the answer
        // could arrive before the checks below.
        answer.hold = true;
        s->ctx.service.setAnswer("POST", mePath, answer);
        QTest::keyClicks(editor->currentPasswordField()->lineEdit(), "old-password");
        QTest::keyClicks(editor->newPasswordField()->lineEdit(), "new-password-1");
        // Differs from the new password on purpose: the body must carry what this field holds, not
        // a copy of the other one. The screen sends the pair even though they do not match.
        QTest::keyClicks(editor->retypePasswordField()->lineEdit(), "new-password-2");
        QTest::mouseClick(editor->changePasswordButton(), Qt::LeftButton);
        // The second click comes while the first change is still running and must not send another
        // request.
        QTest::mouseClick(editor->changePasswordButton(), Qt::LeftButton);
        QTRY_COMPARE(countOf(s->ctx.service, "POST", mePath), 1);
        // While the change runs nothing can be pressed or typed.
        QVERIFY(editor->isChangingPassword());
        // The element type is spelled out because the controls are of different classes, from
        // which a plain braced list cannot deduce a common pointer type.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 editor->currentPasswordField(), editor->newPasswordField(),
                 editor->retypePasswordField(), editor->changePasswordButton(),
                 editor->discardPasswordButton()})
            QVERIFY(!control->isEnabled());
        QJsonObject body;
        // Looks for the POST by method and path, since the list may hold other requests too.
        for (const TestService::Request& request : s->ctx.service.requests())
            if (request.method == "POST" && request.path() == mePath)
                body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("current_password").toString(), QStringLiteral("old-password"));
        QCOMPARE(body.value("retype_password").toString(), QStringLiteral("new-password-2"));
        s->ctx.service.release();
        QTRY_VERIFY(!editor->isChangingPassword());
        // The passwords are dropped after a refusal as well, so none stays in the fields once the
        // attempt is over.
        QCOMPARE(editor->currentPassword(), QString());
        QCOMPARE(editor->newPassword(), QString());
        QCOMPARE(editor->retypePassword(), QString());
        QVERIFY(editor->changePasswordButton()->isEnabled());
        QVERIFY(editor->currentPasswordField()->isEnabled());
        // Counted again after the release, in case the second click had been queued rather than
        // ignored.
        QCOMPARE(countOf(s->ctx.service, "POST", mePath), 1);
        QCOMPARE(s->ctx.state->errorMessage().has_value(), status != 200);
    }

    // The security panel exists only while its tab is chosen: it is null at first, appears with
    // the tab and is gone again after switching back. The drafts must therefore live in the editor
    // card, not in the panel's fields.
    void tabsKeepDraftsAndTheHeadingFollows() {
        AccountDetailView& view = signedIn();
        AccountEditorCard* editor = s->editor();
        QCOMPARE(view.heading()->findChild<DSText*>()->text(),
                 QStringLiteral("Thông tin tài khoản"));
        QVERIFY(!editor->securityView());
        retype(editor->fullNameField(), QStringLiteral("typed name"));
        chooseTab(editor, AccountDetailTab::security);
        QCOMPARE(view.selectedTab(), AccountDetailTab(AccountDetailTab::security));
        QCOMPARE(view.heading()->findChild<DSText*>()->text(), QStringLiteral("Security"));
        QVERIFY(editor->securityView());
        QTest::keyClicks(editor->newPasswordField()->lineEdit(), "secret");
        chooseTab(editor, AccountDetailTab::account);
        QVERIFY(!editor->securityView());
        chooseTab(editor, AccountDetailTab::security);
        // The panel has been taken down and built again since the typing, so this text can only
        // come from the draft kept by the card.
        QCOMPARE(editor->newPassword(), QStringLiteral("secret"));
        QCOMPARE(view.fullName(), QStringLiteral("typed name"));
        // The discard of the password tab empties the three fields only.
        QTest::mouseClick(editor->discardPasswordButton(), Qt::LeftButton);
        QCOMPARE(editor->newPassword(), QString());
        QCOMPARE(view.fullName(), QStringLiteral("typed name"));
    }

    // Side by side the summary is 300 wide and the editor at least 340. At a view width of 640
    // these two alone would use up everything (300 + 340), with nothing left for a gap or margins,
    // so the cards have to stack.
    void cardsStackWhenTheyNoLongerFitSideBySide() {
        AccountDetailView& view = signedIn();
        view.resize(1100, 800);
        QTRY_VERIFY(view.showsCardsInRow());
        QTRY_COMPARE(view.summaryCard()->width(), 300);
        QVERIFY(view.editorCard()->width() >= 340);
        // The positions are mapped to the view because a widget's own x and y are relative to its
        // parent, and the two cards need not share one.
        QVERIFY(view.editorCard()->mapTo(&view, QPoint()).x() >
                view.summaryCard()->mapTo(&view, QPoint()).x());
        view.resize(640, 800);
        QTRY_VERIFY(!view.showsCardsInRow());
        // Stacked, the summary gives up its fixed 300 and takes the wider column.
        QTRY_VERIFY(view.summaryCard()->width() > 300);
        QVERIFY(view.editorCard()->mapTo(&view, QPoint()).y() >
                view.summaryCard()->mapTo(&view, QPoint()).y());
    }

    // The checks do not wait, so signing out has to finish within the click itself, without a
    // question first. Both the token and the loaded accounts must be gone.
    void signOutActsAtOnce() {
        AccountDetailView& view = signedIn();
        QTest::mouseClick(view.signOutButton(), Qt::LeftButton);
        QVERIFY(s->ctx.state->session().bearerToken.isEmpty());
        QVERIFY(s->ctx.state->users().isEmpty());
    }

    // Each row names the colour expected near the top left corner, the size of the picture sent
    // and the status of the service's answer.
    void pickedPictureIsUploadedAsJpeg_data() {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QColor>("corner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("status");
        QTest::newRow("png") << AvatarPictures::png() << QColor(Qt::red) << QSize(40, 20) << 200;
        // Stored as 40 × 20 with a tag asking for a quarter turn. The upload must be 20 × 40 with
        // red on top, so the turn has to be made in the pixels.
        QTest::newRow("rotated photo")
            << AvatarPictures::rotatedJpeg() << QColor(Qt::red) << QSize(20, 40) << 200;
        // JPEG has no transparency, so clear pixels have to be laid on white. Simply dropping the
        // alpha channel would turn them black.
        QTest::newRow("transparent png")
            << AvatarPictures::transparentPng() << QColor(Qt::white) << QSize(16, 16) << 200;
        QTest::newRow("upload fails")
            << AvatarPictures::png() << QColor(Qt::red) << QSize(40, 20) << 500;
        // 8064 × 6048 is 48,771,072 pixels, below the limit of 64 megapixels, and the picture is
        // sent at full size.
        QTest::newRow("48-megapixel photo")
            << LargePictures::redBluePng(8064, 6048) << QColor(Qt::red) << QSize(8064, 6048) << 200;
    }
    void pickedPictureIsUploadedAsJpeg() {
        QFETCH(QByteArray, picture);
        QFETCH(QColor, corner);
        QFETCH(QSize, size);
        QFETCH(int, status);
        signedIn();
        const QByteArray uploaded = accountBody({{"avatar_url", "/avatars/7-new.jpg"}});
        TestService::Answer answer =
            TestService::json(status, status == 200 ? uploaded : errorJson("Lỗi máy chủ."));
        answer.hold = true;
        s->ctx.service.setAnswer("POST", avatarPath, answer);
        // A successful upload is followed by a refresh, which has to report the same new picture
        // address as the upload's answer.
        scriptRefresh(s->ctx.service, uploaded);
        QVERIFY(uploadIdle());
        // The file is named .png in each row, even when it holds a JPEG, so the format has to be
        // recognised from the bytes.
        pick(pictureFile(QStringLiteral("picked.png"), picture));
        // "File" is off and the indicator on exactly while the upload runs. A large photo takes
        // a while to prepare on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(s->ctx.service.requestCount(), 1, 60000);
        QVERIFY(uploadShown());
        const auto [fileName, bytes] = uploadedPicture(s->ctx.service.lastRequest());
        // The name is fixed, so the name of the user's own file does not reach the server.
        QCOMPARE(fileName, QByteArray("avatar.jpg"));
        QBuffer sentBytes;
        sentBytes.setData(bytes);
        sentBytes.open(QIODevice::ReadOnly);
        // QImageReader does not apply an orientation tag unless told to, so size and pixels are
        // read as stored. That is how the test sees that the picture itself was turned.
        QImageReader reader(&sentBytes, "jpeg");
        QCOMPARE(reader.size(), size);
        const QImage sent = reader.read();
        // JPEG is lossy, so the colour is compared with a tolerance, one pixel in from the edges.
        QVERIFY(AvatarPictures::near(sent.pixelColor(1, 1), corner));
        s->ctx.service.release();
        QTRY_VERIFY(uploadIdle());
        QCOMPARE(s->ctx.state->errorMessage().has_value(), status != 200);
        if (status == 200) {
            QTRY_VERIFY(s->ctx.state->successMessage());
            // The avatar shows the very bytes that were sent, not the picture as it was picked.
            QCOMPARE(s->view->avatar()->avatarData(), std::optional<QByteArray>(bytes));
        }
    }

    // Upload answer and refresh both carry the same account id, so the typed name must survive
    // while the avatar address changes.
    void theUploadsRefreshKeepsTheTypedFullName() {
        AccountDetailView& view = signedIn(accountBody({{"full_name", "An"}}));
        const QByteArray uploaded =
            accountBody({{"full_name", "An"}, {"avatar_url", "/avatars/7-new.jpg"}});
        s->ctx.service.setAnswer("POST", avatarPath, TestService::json(200, uploaded));
        scriptRefresh(s->ctx.service, uploaded);
        retype(view.editorCard()->fullNameField(), QStringLiteral("An, being typed"));
        pick(pictureFile(QStringLiteral("me.png"), AvatarPictures::png()));
        QTRY_VERIFY(s->ctx.state->successMessage());
        QTRY_VERIFY(uploadIdle());
        QCOMPARE(view.fullName(), QStringLiteral("An, being typed"));
        QCOMPARE(view.avatar()->avatarURL(), std::optional<QString>("/avatars/7-new.jpg"));
    }

    // A photo picked in one session is never sent in another: signing out (and perhaps in as
    // someone else) while it is being prepared drops it without a word.
    void aPhotoPickedBeforeSigningOutIsDropped_data() {
        QTest::addColumn<bool>("signInAgain");
        QTest::addColumn<bool>("closeScreen");
        QTest::newRow("signed out") << false << false;
        QTest::newRow("signed in as another user") << true << false;
        QTest::newRow("screen closed, signed in as another user") << true << true;
    }
    void aPhotoPickedBeforeSigningOutIsDropped() {
        QFETCH(bool, signInAgain);
        QFETCH(bool, closeScreen);
        signedIn();
        AppState& state = *s->ctx.state;
        // Scripted to succeed, so that a photo sent by mistake would leave its mark in the request
        // count and the avatar instead of failing quietly.
        s->ctx.service.setAnswer(
            "POST", avatarPath,
            TestService::json(200, accountBody({{"avatar_url", "/a/new.jpg"}})));
        // While the gate exists the picture cannot be prepared, which leaves time to sign out in
        // between. The optional lets the test open it at a chosen moment, and it also opens when a
        // failed check returns early.
        std::optional<LargePictures::PictureThreadGate> gate(std::in_place);
        pick(pictureFile(QStringLiteral("mine.png"), AvatarPictures::png()));
        // The upload counts as running from the moment of picking, although no request has been
        // sent yet.
        QVERIFY(uploadShown());

        QTest::mouseClick(s->view->signOutButton(), Qt::LeftButton);
        QVERIFY(state.session().bearerToken.isEmpty());
        // The view is gone before the photo is ready, so finishing the preparation must not depend
        // on it.
        if (closeScreen)
            s->view.reset();
        if (signInAgain) {
            // Another id and another token: a photo sent now would land on the wrong account.
            const QByteArray binh =
                accountBody({{"id", 8}, {"username", "binh"}, {"role", "user"}});
            s->ctx.service.setAnswer("POST", path("login.php"),
                                     TestService::json(200, signedInJson("tok-B", "binh", "user")));
            scriptRefresh(s->ctx.service, binh);
            state.setUsername(QStringLiteral("binh"));
            state.setPassword(QStringLiteral("pw"));
            run(state.authenticate());
            QCOMPARE(state.session().bearerToken, QStringLiteral("tok-B"));
        }
        // Removes messages left by signing out and in, so that the check for no error below
        // concerns the photo alone.
        state.clearMessages();
        gate.reset(); // the picture is prepared now
        if (s->view) {
            // With the screen open, the return to idle tells that the preparation is over. A
            // closed screen gives no such sign, so the other branch lets events run and completes
            // a whole refresh where someone is signed in.
            QTRY_VERIFY(uploadIdle());
        } else {
            // A refresh after the prepared picture had its chance to be sent.
            QCoreApplication::processEvents();
            if (signInAgain)
                QVERIFY(run(state.loadAll()));
        }
        // Nothing was sent, no error is shown and the store holds no picture: the photo has
        // vanished without a trace.
        QCOMPARE(countOf(s->ctx.service, "POST", avatarPath), 0);
        QCOMPARE(state.errorMessage(), std::nullopt);
        QCOMPARE(state.currentAvatarData(), std::nullopt);
        if (s->view)
            QCOMPARE(s->view->avatar()->avatarData(), std::nullopt);
    }

    // The picker offers raster pictures only and opens in the Pictures folder, else at home:
    // never in the folder the process was started from.
    void thePickerOpensInPicturesElseAtHome_data() {
        QTest::addColumn<bool>("withPictures");
        QTest::newRow("with a Pictures folder") << true;
        QTest::newRow("without one") << false;
    }
    void thePickerOpensInPicturesElseAtHome() {
        QFETCH(bool, withPictures);
        signedIn();
        QTemporaryDir home;
        QVERIFY(home.isValid());
        if (withPictures)
            QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
        // HOME applies to the whole process. The guard puts the old value back even when a failed
        // check leaves the test early, so later tests do not look in the temporary folder.
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
        QTest::mouseClick(s->view->fileButton(), Qt::LeftButton);
        QFileDialog* dialog = s->view->fileDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        const QString expected =
            withPictures ? home.filePath(QStringLiteral("Pictures")) : home.path();
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, which would make equal folders look different.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(expected).canonicalPath());
        const QString filters = dialog->nameFilters().join(QLatin1Char(' '));
        QVERIFY2(filters.contains(QStringLiteral("*.png")) &&
                     filters.contains(QStringLiteral("*.jpg")),
                 qPrintable(filters));
        QVERIFY2(!filters.contains(QStringLiteral("svg")), qPrintable(filters));
        dialog->reject();
    }

    // A size of 0 leaves the file as written, and a larger one stretches it to that length. The
    // messages are localized while the rows are built, which is after initTestCase has chosen the
    // language.
    void refusedFilesSendNothingAndSayWhy_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");
        // The name passes the picker's filter, so only a look at the bytes can refuse it.
        QTest::newRow("document named .png")
            << QByteArray("%PDF-1.7\n1 0 obj << >> endobj\n") << qint64(0)
            << AppLocalizer::localized("Tệp đã chọn không phải là ảnh đọc được.");
        // A valid PNG stretched to one byte over the limit, so its length is the only reason to
        // refuse it.
        QTest::newRow("over the size limit")
            << AvatarPictures::png() << AvatarUpload::maximumFileBytes + 1
            << AppLocalizer::localized("Ảnh quá lớn: hãy chọn tệp nhỏ hơn 32 MB.");
        QTest::newRow("svg of 100000 circles")
            << LargePictures::circlesSvg(100000) << qint64(0)
            << AppLocalizer::localized("Tệp đã chọn không phải là ảnh đọc được.");
        // 10000 × 10000 is 100 megapixels, over the limit of 64. The expected message is the one
        // about pixels, so the file itself has to stay below the limit in bytes.
        QTest::newRow("over the pixel limit")
            << LargePictures::blackBitmapPng(10000, 10000) << qint64(0)
            << AppLocalizer::localized("Ảnh quá lớn để xử lý: hãy chọn ảnh dưới 64 megapixel.");
    }
    void refusedFilesSendNothingAndSayWhy() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        signedIn();
        const QString path = pictureFile(QStringLiteral("refused.png"), bytes);
        if (size > 0)
            QVERIFY(QFile::resize(path, size));
        pick(path);
        QTRY_COMPARE(s->ctx.state->errorMessage(), std::optional<QString>(message));
        QTRY_VERIFY(uploadIdle());
        // A count of zero taken at once could simply be too early. Here the list runs up to the
        // sentinel, and finding the sentinel alone shows that nothing was sent before it.
        QCOMPARE(requestsUntilSentinel(s->ctx.service), QStringList{sentinelRequest});
        // A refused file must not appear as the avatar either, not even for a preview.
        QCOMPARE(s->view->avatar()->avatarData(), std::nullopt);
    }
};

QTEST_MAIN(TestAccountDetailView)
#include "tst_AccountDetailView.moc"
