#include "AppState.h"
#include "DSText.h"
#include "DSTextButton.h"
#include "DesignTestSupport.h"
#include "WorkspaceForm.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
// The token stays in memory: these tests never touch the keychain.
class MemoryTokenStore final : public TokenStore {
public:
    std::optional<QString> readNow() override { return token; }
    QCoro::Task<std::optional<QString>> read() override { co_return token; }
    QCoro::Task<bool> write(QString value) override {
        token = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        co_return true;
    }
    std::optional<QString> token;
};

std::unique_ptr<AppState> makeStore() {
    return std::make_unique<AppState>(std::nullopt, std::make_shared<MemoryTokenStore>());
}
} // namespace

class TestWorkspaceForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() { resetDesignPreferences(); }

    void keepsItsSizeAndScrollsLongForms() {
        auto store = makeStore();
        WorkspaceForm form(QStringLiteral("Tạo Package"), store.get());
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
        auto store = makeStore();
        store->setErrorMessage(QStringLiteral("Tên package không được để trống."));
        // A message already set when the sheet opens shows at once.
        WorkspaceForm form(QStringLiteral("Tạo Key"), store.get());
        QCOMPARE(form.shownErrorMessage(), QStringLiteral("Tên package không được để trống."));
        QCOMPARE(form.cancelButton()->text(), AppLocalizer::localized("Hủy", AppLanguage::en));
        QCOMPARE(form.windowTitle(), AppLocalizer::localized("Tạo Key", AppLanguage::en));
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy rejected(&form, &QDialog::rejected);
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!form.isVisible());
        // The message belongs to the store: closing leaves it be.
        QCOMPARE(store->errorMessage(),
                 std::optional<QString>(QStringLiteral("Tên package không được để trống.")));
        QCOMPARE(store->successMessage(), std::nullopt);
    }

    void errorLineFollowsTheStore() {
        setLanguagePreference(QStringLiteral("vi"));
        auto store = makeStore();
        WorkspaceForm form(QStringLiteral("Tạo User"), store.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.showsError());
        // Service text is data: neither looked up nor read as markup.
        const QString message = QStringLiteral("Active <b>quota</b> exceeded");
        store->setErrorMessage(message);
        QVERIFY(form.showsError());
        QCOMPARE(form.shownErrorMessage(), message);
        store->clearMessages();
        QVERIFY(!form.showsError());
        store->setErrorMessage(QStringLiteral("Đã tới giới hạn package rồi."));
        QCOMPARE(form.shownErrorMessage(), QStringLiteral("Đã tới giới hạn package rồi."));
        // A store that goes away first leaves the sheet as it was.
        store.reset();
        QVERIFY(form.showsError());
    }
};

QTEST_MAIN(TestWorkspaceForm)
#include "tst_WorkspaceForm.moc"
