/*
 * Tests the user administration from its rules up to the whole screen. The first group calls
 * UserRules and the list model directly with small tables of values; the second opens the view in
 * a window, clicks through its sheets and reads the requests that arrive at a local test service.
 * Edits stay in a form or draft until a button sends them through the store, and the sheet closes
 * only when the service accepts. Answers must therefore be set before the click that triggers
 * them. The last test counts picture downloads on a server of its own.
 */
#include "../../state/StoreFixture.h"
#include "../resources/ScreenTestSupport.h"

#include "AccountStoreBinding.h"
#include "AvatarImageLoader.h"
#include "DSAccentButton.h"
#include "DSActionButton.h"
#include "DSSegmentedControl.h"
#include "DSText.h"
#include "DSTextButton.h"
#include "PictureServer.h"
#include "QuotaEditorButton.h"
#include "ResourceListPanel.h"
#include "RoleBadgeButton.h"
#include "TestMain.h"
#include "UserListModel.h"
#include "UserQuotaRow.h"
#include "UserRules.h"
#include "UsersView.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSearch.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace StoreFixture;

namespace {

// Sets only what a test cares about; the remaining fields keep the defaults of AdminUser until the
// caller fills them in.
AdminUser account(qint64 id, const QString& name, const QString& role = "user",
                  const QString& email = QString()) {
    AdminUser u;
    u.id = id;
    u.username = name;
    u.role = role;
    u.email = email;
    return u;
}

// Reads the ids row by row, so a comparison covers both which accounts are shown and in what
// order.
QList<qint64> shownIds(const UserListModel& model) {
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.idAt(row));
    return ids;
}

// The users screen as the window builds it, bound to the store by the window's own binding.
UsersView* usersScreen(AppState* s) {
    // The view starts with the accounts the store holds at this moment, so the store must be
    // signed in and filled first.
    auto* view = new UsersView(s->adminUsers(), AccountStoreBinding::usersActions(s), s);
    AccountStoreBinding::follow(view, s);
    return view;
}

void retypeText(QLineEdit* edit, const QString& text) {
    // Works through keystrokes because QLineEdit::setText does not emit textEdited, which is sent
    // for a user's edits only. An empty text is allowed and simply leaves the field blank.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

QByteArray tinyPng() {
    // A real picture, encoded in memory, so that the image loader can decode what the server sends
    // and no file is needed on disk.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The body of a successful creation.
const QByteArray userJson = R"({"id":9,"username":"new","role":"user"})";

} // namespace

// A new store and service for each test and data row keep answers and counted requests from
// leaking into the next one.
class TestUsersScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<Context> ctx;

private Q_SLOTS:
    void init() { ctx = std::make_unique<Context>(); }
    void cleanup() { ctx.reset(); }

    void badgeAndUsage_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<qint64>("maxKeys");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("usage");
        // Zero and negative limits both mean that there is no limit and are written with the
        // infinity sign.
        QTest::newRow("admin, no limit") << "admin" << 0LL << "Administrator"
                                         << "3/∞ Key";
        QTest::newRow("negative limit") << "user" << -1LL << "User"
                                        << "3/∞ Key";
        QTest::newRow("limit 25") << "user" << 25LL << "User"
                                  << "3/25 Key";
        // The role is compared exactly: a capital letter here, or a leading blank in the next row,
        // makes it an ordinary user.
        QTest::newRow("Admin in capitals") << "Admin" << 5LL << "User"
                                           << "3/5 Key";
        QTest::newRow("admin with a blank") << " admin" << 5LL << "User"
                                            << "3/5 Key";
    }
    void badgeAndUsage() {
        QFETCH(QString, role);
        QFETCH(qint64, maxKeys);
        QFETCH(QString, badge);
        QFETCH(QString, usage);
        AdminUser u = account(1, "an", role);
        // Fixed at 3 for all rows, which is the number before the slash in the expected texts.
        u.used_keys = 3;
        u.max_keys = maxKeys;
        QCOMPARE(UserRules::roleBadgeWord(role), badge);
        QCOMPARE(UserRules::keyUsageText(u), usage);
    }

    void quotaText() {
        AdminUser u = account(1, "an");
        // Three different numbers, so that two counts put in the wrong places would show in the
        // text.
        u.used_packages = 2;
        u.used_keys = 14;
        u.used_devices = 9;
        QCOMPARE(UserRules::quotaText(u), QStringLiteral("2 Package · 14 Key · 9 Device"));
    }

    void roles_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("toggled");
        QTest::newRow("admin") << "admin"
                               << "Admin"
                               << "user";
        QTest::newRow("user") << "user"
                              << "User"
                              << "admin";
        // Capitalizing works word by word and lowers the remaining letters, so the second word
        // does not stay in capitals.
        QTest::newRow("other") << "super ADMIN"
                               << "Super Admin"
                               << "admin";
        // Shown like the real admin role but not equal to it, so toggling turns it into admin and
        // not into user.
        QTest::newRow("Admin") << "Admin"
                               << "Admin"
                               << "admin";
    }
    void roles() {
        QFETCH(QString, role);
        QFETCH(QString, shown);
        QFETCH(QString, toggled);
        QCOMPARE(UserRules::capitalized(role), shown);
        QCOMPARE(UserRules::toggledRole(role), toggled);
    }

    void createRule_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << "an"
                              << "secret" << true;
        // A name must hold something besides white space; a line break counts as blank too.
        QTest::newRow("blank name") << "  \n"
                                    << "secret" << false;
        // Blanks are legal characters in a password, so it only has to be non-empty and is not
        // trimmed.
        QTest::newRow("blank password") << "an"
                                        << "   " << true;
        QTest::newRow("no password") << "an"
                                     << "" << false;
        QTest::newRow("name with blanks around") << " an "
                                                 << "x" << true;
    }
    void createRule() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        QCOMPARE(UserRules::canCreate(username, password), enabled);
    }

    void limitParser_data() {
        QTest::addColumn<QString>("text");
        // The marker is free to use because negative limits are themselves refused, so no accepted
        // text can yield -1.
        QTest::addColumn<qint64>("value"); // -1: refused
        // An empty or blank field is accepted and means 0, that is, no limit.
        QTest::newRow("empty") << "" << 0LL;
        QTest::newRow("blanks") << "   " << 0LL;
        QTest::newRow("zero") << "0" << 0LL;
        QTest::newRow("seven") << "7" << 7LL;
        QTest::newRow("blanks around") << " 7 " << 7LL;
        QTest::newRow("plus") << "+7" << 7LL;
        QTest::newRow("leading zeros") << "007" << 7LL;
        // The range ends at 10000 inclusive, and the next row is the first value beyond it.
        QTest::newRow("top of the range") << "10000" << 10000LL;
        QTest::newRow("over the range") << "10001" << -1LL;
        QTest::newRow("decimal") << "7.5" << -1LL;
        QTest::newRow("letters") << "abc" << -1LL;
        QTest::newRow("negative") << "-3" << -1LL;
        QTest::newRow("minus alone") << "-" << -1LL;
        QTest::newRow("inner blank") << "1 000" << -1LL;
        // Larger than a qint64 can hold (about 9.22 times 10 to the 18th), so it must come back as
        // refused and not as a wrapped number.
        QTest::newRow("twenty digits") << "12345678901234567890" << -1LL;
        // A seven in Arabic-Indic digits: a Unicode digit, but only 0 to 9 are taken.
        QTest::newRow("other digits") << QStringLiteral("٧") << -1LL;
    }
    void limitParser() {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const std::optional<qint64> parsed = UserRules::parseLimit(text);
        // First whether the text was accepted at all, then its value; reading the optional without
        // that guard would be undefined for refused texts.
        QCOMPARE(parsed.has_value(), value >= 0);
        if (parsed)
            QCOMPARE(*parsed, value);
        // In the other direction, a negative limit from the service appears as 0, so the field
        // never offers a text that the parser would refuse.
        QCOMPARE(UserRules::limitFieldText(-1), QStringLiteral("0"));
        QCOMPARE(UserRules::limitFieldText(25), QStringLiteral("25"));
    }

    // Names and e-mail addresses are searched, in the store's order; the address is never shown.
    // A row is heard as it reads: the name and the badge's word, then the key usage.
    void rowIsHeardAsItReads_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        // The role appears here in its short form, while UserRules::roleBadgeWord gives the longer
        // Administrator for the same role.
        QTest::newRow("admin") << "admin" << QStringLiteral("an \u00B7 Admin");
        QTest::newRow("user") << "user" << QStringLiteral("an \u00B7 User");
    }
    void rowIsHeardAsItReads() {
        QFETCH(QString, role);
        QFETCH(QString, name);
        UserListModel model;
        AdminUser u = account(1, "an", role);
        u.used_keys = 3;
        u.max_keys = 25;
        model.setUsers({u});
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), name);
        // The usage is a separate description, so a screen reader can read it after the name
        // instead of as part of it.
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("3/25 Key"));
    }

    void search() {
        UserListModel model;
        // Watches the model from before its first change and turns any breach of the item model
        // contract, such as wrong row signals, into a test failure.
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setUsers({account(1, "AN", "user", "x@example.com"),
                        account(2, "binh", "user", "an@example.com"),
                        account(3, "chi", "user", "c@example.com"),
                        account(4, "d d", "user", "d@example.com")});
        // Account 1 matches by its name, regardless of case, and account 2 only by its e-mail
        // address; the other two contain the letters nowhere.
        model.setSearch("an");
        QCOMPARE(shownIds(model), (QList<qint64>{1, 2}));
        // A single blank is not trimmed away: it is searched for like any other character and
        // found only in the name of account 4.
        model.setSearch(" ");
        QCOMPARE(shownIds(model), QList<qint64>{4});
        model.setSearch(QString());
        // Goes through the standard roles and the first of the model's own, so an address would be
        // noticed in a tooltip or an accessible text as well as in the visible name.
        for (int row = 0; row < model.rowCount(); ++row)
            for (int role = 0; role < UserListModel::FirstItemRole + 16; ++role)
                QVERIFY(!model.index(row, 0).data(role).toString().contains(u'@'));
    }

    void emptyState() {
        // Without a store or actions: the empty states depend only on the list and the search
        // text.
        auto* view = new UsersView({}, {}, nullptr);
        ScreenWindow window(view);
        QVERIFY(view->panel()->showsEmpty());
        // An empty list and a search without hits are told apart: the first says that there are no
        // users, the second suggests another search.
        QCOMPARE(view->panel()->emptyTitle(), QStringLiteral("Chưa có user nào."));
        view->setUsers({account(1, "an")});
        QVERIFY(!view->panel()->showsEmpty());
        QTest::keyClicks(view->search()->lineEdit(), "zzz");
        QVERIFY(view->panel()->showsEmpty());
        QCOMPARE(view->panel()->emptyMessage(), QStringLiteral("Try another search."));
    }

    // The create button follows its rule; a creation that went through resets the form.
    void createFlow() {
        AppState& state = ctx->makeSignedIn();
        auto* view = usersScreen(&state);
        ScreenWindow window(view);
        // The first attempt is meant to fail, so the refusal is in place before the sheet is even
        // opened.
        ctx->service.setAnswer("POST", path("users"), TestService::json(500, errorJson("Nope")));
        QTest::mouseClick(view->heading()->actionButton(), Qt::LeftButton);
        // A QPointer becomes null when the sheet is deleted, which is how the test later sees that
        // it has closed.
        QPointer<WorkspaceForm> sheet = view->createSheet();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!view->createButton()->isEnabled());
        // Two blanks in the name are not enough, even with a password present.
        QTest::keyClicks(view->usernameField(), "  ");
        QTest::keyClicks(view->passwordField(), "secret");
        QVERIFY(!view->createButton()->isEnabled());
        // Blanks around a name are accepted by the rule and, as the request body shows below, are
        // sent as typed.
        retypeText(view->usernameField(), " new ");
        QVERIFY(view->createButton()->isEnabled());
        // Segment 1 is the admin role, so the value sent differs from the form's default.
        QTest::mouseClick(view->rolePicker()->segment(1), Qt::LeftButton);
        // A number typed into a stepper counts without leaving it.
        view->packageStepper()->selectAll();
        // Neither Return nor a change of focus follows, so the 7 reaches the request only if the
        // stepper reports its value while typing.
        QTest::keyClicks(view->packageStepper(), "7");
        view->keyStepper()->setValue(0);

        // Refused: the sheet stays open with everything typed.
        QTest::mouseClick(view->createButton(), Qt::LeftButton);
        // The button shows loading for as long as the request runs, so its end marks the arrival
        // of the refusal.
        QTRY_VERIFY(!view->createButton()->isLoading());
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(view->createForm().username, QStringLiteral(" new "));
        const QJsonObject body = lastBody(ctx->service);
        QCOMPARE(body.value("username").toString(), QStringLiteral(" new "));
        QCOMPARE(body.value("role").toString(), QStringLiteral("admin"));
        QCOMPARE(body.value("max_packages").toInteger(), 7);
        QCOMPARE(body.value("max_keys").toInteger(), 0);

        ctx->service.setAnswer("POST", path("users"), TestService::json(201, userJson));
        // Nothing is typed again: the entries kept after the refusal are enough for the second
        // attempt.
        QTest::mouseClick(view->createButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet);
        // These are the defaults of a new form: role user, one package and five keys.
        QCOMPARE(view->createForm().username, QString());
        QCOMPARE(view->createForm().password, QString());
        QCOMPARE(view->createForm().role, QStringLiteral("user"));
        QCOMPARE(view->createForm().maxPackages, 1);
        QCOMPARE(view->createForm().maxKeys, 5);
        // Cancelling keeps what was typed for the next time.
        QTest::mouseClick(view->heading()->actionButton(), Qt::LeftButton);
        QTest::keyClicks(view->usernameField(), "draft");
        // The draft outlives its sheet, because what was typed is cleared by a successful creation
        // and not by closing.
        QTest::mouseClick(view->createSheet()->cancelButton(), Qt::LeftButton);
        QTest::mouseClick(view->heading()->actionButton(), Qt::LeftButton);
        QCOMPARE(view->usernameField()->text(), QStringLiteral("draft"));
    }

    // Both sheets show the store's error as it changes, as plain text; cancelling leaves it be.
    void sheetsFollowTheStoresError() {
        AppState& state = ctx->makeSignedIn();
        auto* view = usersScreen(&state);
        ScreenWindow window(view);
        // The tags are part of the test: they must appear literally, since a label that took the
        // message for rich text would swallow them.
        const QString message = QStringLiteral("Active <b>quota</b> exceeded");
        // One pass per sheet, with the same checks: the creation sheet opens from the heading's
        // button, the edit sheet from a click on the first row.
        for (const char* which : {"create", "user"}) {
            if (qstrcmp(which, "create") == 0)
                QTest::mouseClick(view->heading()->actionButton(), Qt::LeftButton);
            else
                clickRow(view->panel()->view(), 0);
            QPointer<WorkspaceForm> sheet =
                qstrcmp(which, "create") == 0 ? view->createSheet() : view->editSheet();
            QVERIFY(sheet && sheet->isVisible());
            // Needs an empty error in the store, which is why the loop clears the messages at its
            // end.
            QVERIFY(!sheet->showsError());
            state.setErrorMessage(message);
            QCOMPARE(sheet->shownErrorMessage(), message);
            state.clearMessages();
            QVERIFY(!sheet->showsError());
            // A second, different text shows that the sheet follows later changes and not only the
            // first one.
            state.setErrorMessage(QStringLiteral("Đã tới giới hạn package rồi."));
            QCOMPARE(sheet->shownErrorMessage(), QStringLiteral("Đã tới giới hạn package rồi."));
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!sheet);
            // The error belongs to the store, where other parts of the window can show it, so
            // closing the sheet must not remove it.
            QCOMPARE(state.errorMessage(),
                     std::optional<QString>(QStringLiteral("Đã tới giới hạn package rồi.")));
            state.clearMessages();
        }
    }

    // A limit that is no whole number in range is refused in place and nothing is sent.
    // The correction is typed, or set by an assistive tool through the accessibility interface.
    void editorRefusesBadLimits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("correctedByTool");
        // Four texts in two ways of correcting give eight rows, and the row names carry both
        // parts.
        for (const bool tool : {false, true}) {
            const char* how = tool ? "assistive tool" : "typed";
            QTest::addRow("decimal, %s", how) << "7.5" << tool;
            QTest::addRow("letters, %s", how) << "abc" << tool;
            QTest::addRow("negative, %s", how) << "-3" << tool;
            QTest::addRow("twenty digits, %s", how) << "12345678901234567890" << tool;
        }
    }
    void editorRefusesBadLimits() {
        QFETCH(QString, text);
        QFETCH(bool, correctedByTool);
        AppState& state = ctx->makeSignedIn();
        auto* view = usersScreen(&state);
        ScreenWindow window(view);
        clickRow(view->panel()->view(), 1);
        UserQuotaRow* editor = view->editor();
        QVERIFY(editor);
        retypeText(editor->packageLimitField(), text);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // A sentinel request is sent after the click; finding it alone in the list proves that
        // saving sent nothing ahead of it, without waiting for a fixed time.
        QCOMPARE(requestsUntilSentinel(ctx->service), QStringList{sentinelRequest});
        QVERIFY(!editor->limitError().isEmpty());
        QVERIFY(view->editSheet()->isVisible());
        // Correcting the text clears the message.
        if (correctedByTool) {
            // Changes the field without any key event, so the message goes away only if the editor
            // reacts to the edit itself and not to typing.
            QAccessibleInterface* field =
                QAccessible::queryAccessibleInterface(editor->packageLimitField());
            field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(),
                                                        QStringLiteral("3"));
        } else {
            retypeText(editor->packageLimitField(), "3");
        }
        // Checked at once and without another press of Save: the correction alone clears the
        // message.
        QVERIFY(editor->limitError().isEmpty());
    }

    // A quota of 0 is no limit: the editor says so beside its fields, as the creation form does.
    void editorExplainsAZeroLimit() {
        AppState& state = ctx->makeSignedIn();
        auto* view = usersScreen(&state);
        ScreenWindow window(view);
        clickRow(view->panel()->view(), 1);
        UserQuotaRow* editor = view->editor();
        QVERIFY(editor);
        // Confirms that this account really has no package limit; otherwise the explanation would
        // be looked for in the wrong situation.
        QCOMPARE(editor->packageLimitField()->text(), QStringLiteral("0"));
        QStringList shown;
        // Collects only lines that are really visible, so a hint that exists but is hidden does
        // not pass. The collected texts also serve as the failure message.
        for (const DSText* line : editor->findChildren<DSText*>())
            if (line->isVisible())
                shown.append(line->shownText());
        QVERIFY2(shown.contains(text("0 = không giới hạn")), qPrintable(shown.join(" | ")));
    }

    // Role toggle and limits are sent; the card waits, disabled, for the request.
    void editorSaves() {
        AppState& state = ctx->makeSignedIn();
        auto* view = usersScreen(&state);
        ScreenWindow window(view);
        TestService::Answer held = TestService::json(200, R"({"id":8,"username":"binh"})");
        // The answer is held back until release is called, which keeps the request open long
        // enough to examine the waiting state.
        held.hold = true;
        ctx->service.setAnswer("PATCH", path("users/8"), held);
        clickRow(view->panel()->view(), 1);
        QPointer<WorkspaceForm> sheet = view->editSheet();
        UserQuotaRow* editor = view->editor();
        // Makes sure that the second row is the account whose address the held answer was set for.
        QCOMPARE(editor->user().id, 8);
        QTest::mouseClick(editor->roleButton(), Qt::LeftButton);
        // The toggle changes only a draft; the request count of one after saving shows that it was
        // not sent by itself.
        QCOMPARE(editor->roleDraft(), QStringLiteral("admin"));
        QCOMPARE(editor->roleButton()->badgeText(), QStringLiteral("Admin"));
        // The two fields cover the lenient side of the parser: blanks around a number are dropped,
        // giving 12, and an empty field is sent as 0.
        retypeText(editor->packageLimitField(), " 12 ");
        retypeText(editor->keyLimitField(), "");
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(ctx->service.requestCount(), 1);
        QVERIFY(editor->isSaving());
        // Disabling the card disables the fields inside it too, so nothing can be changed while
        // its values are on their way.
        QVERIFY(!editor->isEnabled());
        QVERIFY(!editor->packageLimitField()->isEnabled());
        const QJsonObject body = lastBody(ctx->service);
        QCOMPARE(body.value("role").toString(), QStringLiteral("admin"));
        QCOMPARE(body.value("max_packages").toInteger(), 12);
        QCOMPARE(body.value("max_keys").toInteger(), 0);
        QCOMPARE(ctx->service.lastRequest().method, QByteArray("PATCH"));
        ctx->service.release();
        // The sheet closes only now, after the service has answered, and not on the click.
        QTRY_VERIFY(!sheet);
    }

    // The special account keeps only its role toggle; another letter case is edited normally.
    void protectedAccount() {
        // Built directly, without a view or a store, because the difference lies entirely in the
        // row. The missing controls are not created at all, so their accessors return null.
        UserQuotaRow special(account(1, "VeskNoMap", "admin"), {}, {}, QString());
        QVERIFY(!special.packageLimitField());
        QVERIFY(!special.saveButton());
        QVERIFY(!special.deleteButton());
        QTest::mouseClick(special.roleButton(), Qt::LeftButton);
        QCOMPARE(special.roleDraft(), QStringLiteral("user"));
        // The same letters in lower case: the name is matched exactly, so this account gets its
        // fields and buttons like others.
        UserQuotaRow other(account(2, "vesknomap", "admin"), {}, {}, QString());
        QVERIFY(other.packageLimitField());
        QVERIFY(other.saveButton());
    }

    // Avatars are fetched for the rows painted, not for 10 000 accounts.
    void picturesOnlyForPaintedRows() {
        PictureServer pictures;
        QVERIFY(pictures.listen());
        QList<AdminUser> users;
        // Each account has an address of its own, so the server's request list shows exactly which
        // rows asked for a picture.
        for (int i = 0; i < 10'000; ++i) {
            const QString path = QStringLiteral("/a/%1.png").arg(i);
            PictureServer::Route route;
            route.body = tinyPng();
            pictures.setRoute(path, route);
            AdminUser u = account(i + 1, QStringLiteral("user%1").arg(i));
            u.avatar_url = pictures.url(path).toString();
            users.append(u);
        }
        auto* view = new UsersView(users, {}, nullptr);
        // The size is fixed because it limits how many rows can be painted and therefore how many
        // downloads are allowed.
        ScreenWindow window(view, QSize(1000, 700));
        // At least one picture must arrive first, or the upper limit below would also hold for a
        // view that loads none.
        QTRY_VERIFY(pictures.requests().size() > 0);
        // Pictures asked for beyond the painted rows would go out ahead of a sentinel.
        PictureServer::Route sentinel;
        sentinel.body = tinyPng();
        pictures.setRoute(QStringLiteral("/sentinel.png"), sentinel);
        // Asked for through the avatar downloads, behind anything the view left queued there.
        QCoreApplication::sendPostedEvents();
        AvatarImageLoader sentinelLoader;
        sentinelLoader.load(pictures.url(QStringLiteral("/sentinel.png")));
        // Once the sentinel has its picture, the requests queued ahead of it have reached the
        // server and the list can be counted.
        QTRY_VERIFY(!sentinelLoader.image().isNull());
        QCOMPARE(pictures.requests().last().path, QByteArray("/sentinel.png"));
        // One less for the sentinel, which is in the list as well.
        const qsizetype rows = pictures.requests().size() - 1;
        // Rows are taken to be 40 pixels high, with two more for rows cut off at the edges. A view
        // 700 high gives 17 + 2 = 19.
        const int painted = view->height() / 40 + 2;
        QVERIFY2(rows <= painted, qPrintable(QString::number(rows)));
        // The last account lies far outside the window, so its picture must not have been asked
        // for at all.
        QCOMPARE(pictures.requestCount(QStringLiteral("/a/9999.png")), 0);
    }
};

PELMAR_TEST_MAIN(TestUsersScreen)
#include "tst_UsersScreen.moc"
