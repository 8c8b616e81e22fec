/*
 * Checks the keychain token store, and the session saving built on it, against a running Secret
 * Service. Results are compared with what secret-tool reports and with the raw settings file, so a
 * mistake shared by the store's reads and writes still shows. The tests share one keychain item,
 * which init() deletes along with the settings, so none depends on what another left behind.
 */
#include "FakeTokenStore.h"
#include "KeychainTokenStore.h"
#include "SessionPersistence.h"
#include "TestSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {

// What the Secret Service itself holds for the console's item, asked through libsecret's own
// command-line tool rather than through the code under test.
std::optional<QString> secretServiceLookup(const QString& service) {
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("server"), service, QStringLiteral("user"),
                QString::fromLatin1(KeychainTokenStore::accountName)});
    // An absent item and a failed or timed-out lookup all give nullopt, which the tests read as
    // "no item".
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

// Runs against the real Secret Service of the private session that scripts/with-test-session
// starts; it refuses to touch anybody's real keyring.
class TestKeychainTokenStore : public QObject {
    Q_OBJECT

    KeychainTokenStore m_store;

    // The store's calls are coroutines; waitFor runs an event loop until they end, so the tests
    // can be written as plain steps.
    std::optional<QString> read() { return QCoro::waitFor(m_store.read()); }
    bool write(const QString& token) { return QCoro::waitFor(m_store.write(token)); }

private Q_SLOTS:
    void initTestCase() {
        // Skipping here skips every test of the class, so none of them writes to a keyring outside
        // the test session.
        if (qEnvironmentVariableIsEmpty("PELMAR_IN_TEST_SESSION"))
            QSKIP("needs the private keyring of scripts/with-test-session");
        useIsolatedSettings();
    }
    void init() {
        QSettings().clear();
        // Writing an empty token deletes the item.
        QVERIFY(write(QString()));
    }

    void serviceFallsBackWithoutApplicationId() {
        QCOMPARE(KeychainTokenStore::serviceName(), QStringLiteral("com.vesk.Pelmar.session"));
        qApp->setProperty("desktopFileName", QStringLiteral("org.example.Console"));
        QCOMPARE(KeychainTokenStore::serviceName(), QStringLiteral("org.example.Console.session"));
        // An invalid QVariant removes the dynamic property again, which puts the fallback name
        // back for the tests that follow.
        qApp->setProperty("desktopFileName", QVariant());
    }

    void writesReadsAndDeletes() {
        QCOMPARE(read(), std::nullopt);
        // The accented letter shows that the token survives the trip as UTF-8, also when another
        // program reads it.
        QVERIFY(write(QStringLiteral("tok-é-1")));
        QCOMPARE(read(), QStringLiteral("tok-é-1"));
        QCOMPARE(secretServiceLookup(KeychainTokenStore::serviceName()), QStringLiteral("tok-é-1"));
        // Writing over an existing item must succeed, with the same token as well as with a new
        // one.
        QVERIFY(write(QStringLiteral("tok-é-1")));
        QVERIFY(write(QStringLiteral("tok-2")));
        QCOMPARE(read(), QStringLiteral("tok-2"));
        QVERIFY(write(QString()));
        QCOMPARE(read(), std::nullopt);
        QCOMPARE(secretServiceLookup(KeychainTokenStore::serviceName()), std::nullopt);
        // Nothing to delete still succeeds.
        QVERIFY(write(QString()));
    }

    void readNowWaitsForTheAnswer() {
        QVERIFY(write(QStringLiteral("tok-now")));
        QCOMPARE(m_store.readNow(), QStringLiteral("tok-now"));
    }

    void sessionTokenLivesOnlyInTheKeychain() {
        auto tokens = std::make_shared<KeychainTokenStore>();
        SessionPersistence persistence(tokens);
        persistence.save(SessionState{"an", "pass-word-123", "tok-secret", "admin"});
        QCoro::waitFor(persistence.waitUntilSaved());

        QSettings settings;
        // Flushes pending settings, since the file is read directly below.
        settings.sync();
        QFile file(settings.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        // Shows that the saved record is in this file; without it, the two checks below would also
        // pass on an empty one.
        QVERIFY(contents.contains("Pelmar.session"));
        QVERIFY(!contents.contains("tok-secret"));
        QVERIFY(!contents.contains("pass-word-123"));
        QCOMPARE(secretServiceLookup(KeychainTokenStore::serviceName()),
                 QStringLiteral("tok-secret"));

        SessionPersistence next(std::make_shared<KeychainTokenStore>());
        // A separate instance stands for the next launch. The password comes back empty because it
        // was not stored.
        QCOMPARE(next.restore(), (SessionState{"an", "", "tok-secret", "admin"}));

        persistence.save(SessionState{"an", "", "", "admin"});
        QCoro::waitFor(persistence.waitUntilSaved());
        QCOMPARE(secretServiceLookup(KeychainTokenStore::serviceName()), std::nullopt);
        QCOMPARE(next.restore(), (SessionState{"an", "", "", "admin"}));
    }

    // A token left in the keychain without a saved session is deleted at the next start.
    void orphanedTokenIsDeletedAtStart() {
        // init() cleared the settings, so no saved session points to this token.
        QVERIFY(write(QStringLiteral("tok-orphan")));
        SessionPersistence persistence(std::make_shared<KeychainTokenStore>());
        QCOMPARE(persistence.restore(), std::nullopt);
        QCoro::waitFor(persistence.waitUntilSaved());
        QCOMPARE(secretServiceLookup(KeychainTokenStore::serviceName()), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestKeychainTokenStore)
#include "tst_KeychainTokenStore.moc"
