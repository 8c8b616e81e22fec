#include "ShellFixture.h"
#include "TestMain.h"

#include <QEvent>

namespace {

// Watches every paint of the application's windows: what the keychain had been asked at the
// first one, and whether the sign-in screen ever painted.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(const MemoryTokenStore* tokens)
        : m_tokens(tokens) {
        qApp->installEventFilter(this);
    }

    bool painted = false;
    int readsAtFirstPaint = -1;
    bool signInPainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        if (!painted) {
            painted = true;
            readsAtFirstPaint = m_tokens->reads;
        }
        for (QObject* up = watched; up; up = up->parent()) {
            if (qobject_cast<LoginView*>(up))
                signInPainted = true;
        }
        return false;
    }

private:
    const MemoryTokenStore* m_tokens;
};

} // namespace

// The order of the start as the user sees it: the keychain is read only once the window has
// painted, and a saved session still goes straight to its workspace.
class TestStartupOrder : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

private Q_SLOTS:
    void init() {
        f = std::make_unique<ShellFixture>();
        f->signInAsAdmin();
        QTRY_VERIFY(f->tokens->stored.has_value());
        f->state()->clearMessages();
        f->app.reset();
        f->tokens->reads = 0;
    }
    void cleanup() { f.reset(); }

    void savedSessionOpensTheWorkspaceAfterTheFirstFrame_data() {
        QTest::addColumn<bool>("itemStored");
        QTest::newRow("token in the keychain") << true;
        QTest::newRow("keychain item gone") << false;
    }
    void savedSessionOpensTheWorkspaceAfterTheFirstFrame() {
        QFETCH(bool, itemStored);
        if (!itemStored)
            f->tokens->stored.reset();
        PaintWatch watch(f->tokens.get());
        f->start(AppState::TokenRestore::whenAsked);
        QTRY_VERIFY(watch.painted);
        QCOMPARE(watch.readsAtFirstPaint, 0);
        QTRY_COMPARE(f->tokens->reads, 1);
        if (itemStored) {
            QTRY_VERIFY_WITH_TIMEOUT(f->workspaceLoaded(), 10000);
            QVERIFY(!f->state()->packages().isEmpty());
            QVERIFY(!f->login());
            QVERIFY(!watch.signInPainted);
        } else {
            // Signed out, with the saved name ready in the form; nothing loads.
            QTRY_VERIFY(f->login());
            QVERIFY(!f->window->workspace());
            QCOMPARE(f->find<QLineEdit>("loginIdentifier")->text(), QStringLiteral("admin"));
            QVERIFY(!f->state()->isLoading());
        }
    }
};

PELMAR_TEST_MAIN(TestStartupOrder)
#include "tst_StartupOrder.moc"
