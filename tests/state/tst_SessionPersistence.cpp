/*
 * Tests how SessionPersistence divides a session between the preferences and a token store, here a
 * fake that can refuse or hold its calls. The preferences hold a JSON record without secrets and a
 * flag saying that the token store has the token. A save with a token writes the token first and
 * the flag and record after it; a sign-out clears the flag first. restore() puts the parts
 * together again and deletes a token that no saved session points to. Most tests save or plant
 * some state, wait for the pending work and compare both places.
 */
#include "FakeTokenStore.h"
#include "SessionPersistence.h"
#include "TestSettings.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>

namespace {

const QString recordKey = QString::fromLatin1(SessionPersistence::recordKey);
// True means that the token for the saved record is in the token store; the record's own
// bearerToken is written empty.
const QString flagKey = QString::fromLatin1(SessionPersistence::keychainFlagKey);

SessionState session(QString username, QString password, QString token, QString role) {
    return SessionState{std::move(username), std::move(password), std::move(token),
                        std::move(role)};
}

// A missing or broken record gives an empty object, so looking up a member in it yields an empty
// text rather than a failure.
QJsonObject storedRecord() {
    return QJsonDocument::fromJson(QSettings().value(recordKey).toByteArray()).object();
}

// Stores the bytes as they are, without encodeRecord, so that older and broken records can be
// planted.
void storeRecord(const QByteArray& json) {
    QSettings().setValue(recordKey, json);
}

} // namespace

class TestSessionPersistence : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeTokenStore> m_tokens;
    // Held by pointer so that each test gets a fresh one and a test can destroy it in the middle
    // of a save. The token store is shared, so it outlives that.
    std::unique_ptr<SessionPersistence> m_persistence;

    // save() may return while the token write is still under way, so checks on the stored state
    // have to wait for the end.
    void saveAndWait(const SessionState& value) {
        m_persistence->save(value);
        QCoro::waitFor(m_persistence->waitUntilSaved());
    }

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() {
        QSettings().clear();
        // A new fake starts with no token and its counters at zero, which the exact counts in the
        // tests rely on.
        m_tokens = std::make_shared<FakeTokenStore>();
        m_persistence = std::make_unique<SessionPersistence>(m_tokens);
    }

    // A record decodes when its four members are there and each is a text. Members beyond those
    // are ignored, so a record with additions still loads.
    void decodeRecord_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("complete")
            << QByteArray(R"({"username":"an","password":"","bearerToken":"","role":"admin"})")
            << true;
        QTest::newRow("extra member")
            << QByteArray(
                   R"({"username":"an","password":"","bearerToken":"t","role":"user","x":1})")
            << true;
        // Password and token are written empty but must be present; leaving one out makes the
        // record undecodable.
        QTest::newRow("no password")
            << QByteArray(R"({"username":"an","bearerToken":"","role":"admin"})") << false;
        QTest::newRow("no role") << QByteArray(
                                        R"({"username":"an","password":"","bearerToken":""})")
                                 << false;
        QTest::newRow("number for a text")
            << QByteArray(R"({"username":7,"password":"","bearerToken":"","role":"admin"})")
            << false;
        QTest::newRow("null for a text")
            << QByteArray(R"({"username":"an","password":null,"bearerToken":"","role":"user"})")
            << false;
        QTest::newRow("array") << QByteArray("[]") << false;
        QTest::newRow("not JSON") << QByteArray("username=an") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void decodeRecord() {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QCOMPARE(SessionPersistence::decodeRecord(json).has_value(), decodes);
    }

    void recordNeverHoldsPasswordOrToken() {
        const QByteArray bytes =
            SessionPersistence::encodeRecord(session("an", "secret-pass", "tok-123", "admin"));
        QVERIFY(!bytes.contains("secret-pass"));
        QVERIFY(!bytes.contains("tok-123"));
        // The two secret members are written as empty texts rather than left out, which is why the
        // record still decodes.
        QCOMPARE(SessionPersistence::decodeRecord(bytes), session("an", "", "", "admin"));
    }

    void firstLaunchRestoresNothingAndWritesNothing() {
        QVERIFY(!m_persistence->restore());
        QVERIFY(!QSettings().contains(recordKey));
        QVERIFY(!QSettings().contains(flagKey));
        // With neither record nor flag, the token store is not even asked, so a first launch
        // causes no keychain access.
        QCOMPARE(m_tokens->reads, 0);
    }

    void undecodableRecordStaysUntilNextSave() {
        // The password member is missing, so this does not decode. restore() reports no session
        // but leaves the bytes where they are.
        storeRecord(R"({"username":"an","bearerToken":"","role":"admin"})");
        QVERIFY(!m_persistence->restore());
        QCOMPARE(QSettings().value(recordKey).toByteArray(),
                 QByteArray(R"({"username":"an","bearerToken":"","role":"admin"})"));
    }

    void restoresTokenFromTheKeychain() {
        storeRecord(R"({"username":"an","password":"typed","bearerToken":"","role":"admin"})");
        QSettings().setValue(flagKey, true);
        m_tokens->stored = QStringLiteral("tok-1");
        // The record carries a password, and it is dropped on the way in. The token comes from the
        // token store because the flag is true.
        QCOMPARE(m_persistence->restore(), session("an", "", "tok-1", "admin"));
    }

    void flagWithoutKeychainItemStartsSignedOut() {
        storeRecord(R"({"username":"an","password":"","bearerToken":"","role":"user"})");
        QSettings().setValue(flagKey, true);
        // The flag promises a token that cannot be read. The session comes back with its name and
        // role but signed out, and is not rejected as a whole.
        m_tokens->refuseReads = true;
        const auto restored = m_persistence->restore();
        QCOMPARE(restored, session("an", "", "", "user"));
        // Saving that signed-out session brings the stored state back in line: the flag turns
        // false and one deletion is sent.
        saveAndWait(*restored);
        QCOMPARE(QSettings().value(flagKey).toBool(), false);
        QCOMPARE(m_tokens->deletes, 1);
        QCOMPARE(storedRecord().value("username").toString(), QStringLiteral("an"));
    }

    void olderRecordMovesItsTokenIntoTheKeychain() {
        // This record holds its token itself and there is no flag. restore() takes the token from
        // the record without asking the token store, and the next save moves it across.
        storeRecord(R"({"username":"an","password":"","bearerToken":"old-tok","role":"admin"})");
        const auto restored = m_persistence->restore();
        QCOMPARE(restored, session("an", "", "old-tok", "admin"));
        QCOMPARE(m_tokens->reads, 0);
        saveAndWait(*restored);
        QCOMPARE(m_tokens->stored, QStringLiteral("old-tok"));
        QCOMPARE(QSettings().value(flagKey).toBool(), true);
        QCOMPARE(storedRecord().value("bearerToken").toString(), QString());
        QVERIFY(!QSettings().value(recordKey).toByteArray().contains("old-tok"));
    }

    void sameTokenTwiceWritesOnce() {
        saveAndWait(session("an", "pw", "tok", "user"));
        saveAndWait(session("an", "pw", "tok", "user"));
        // The second save finds the same token already stored and leaves the token store alone.
        QCOMPARE(m_tokens->updates, 1);
        QCOMPARE(QSettings().value(flagKey).toBool(), true);
    }

    void emptyTokenWithoutItemSucceeds() {
        saveAndWait(session("an", "", "", "user"));
        // Even with nothing stored, the first save without a token sends one deletion, and finding
        // no item does not stop the record from being written.
        QCOMPARE(m_tokens->deletes, 1);
        QCOMPARE(QSettings().value(flagKey).toBool(), false);
        QCOMPARE(storedRecord().value("role").toString(), QStringLiteral("user"));
    }

    void refusedKeychainKeepsTokenOutOfThePreferences() {
        // When the token store refuses, the token is lost to the next launch; it must not fall
        // back into the record in the preferences.
        m_tokens->refuseWrites = true;
        saveAndWait(session("an", "", "tok-9", "admin"));
        QCOMPARE(QSettings().value(flagKey).toBool(), false);
        QCOMPARE(storedRecord().value("bearerToken").toString(), QString());
        // The next launch starts signed out.
        SessionPersistence next(m_tokens);
        QCOMPARE(next.restore(), session("an", "", "", "admin"));
    }

    void savesRunInOrderAndTheLatestWins() {
        // Held writes keep "a" under way while "b" and "c" arrive. One save runs and at most one
        // waits, so "c" takes the place of "b". The first release ends "a" and starts "c", the
        // second ends "c".
        m_tokens->holdWrites = true;
        m_persistence->save(session("a", "", "tok-a", "user"));
        m_persistence->save(session("b", "", "tok-b", "user"));
        m_persistence->save(session("c", "", "tok-c", "admin"));
        QVERIFY(m_persistence->isSaving());
        // The record waits for the token write, so the preferences do not name a session whose
        // token is not stored yet.
        QVERIFY(!QSettings().contains(recordKey));
        m_tokens->release();
        // The second release is meant for the write of "tok-c", so that write must have begun
        // before it is given.
        QTRY_VERIFY(m_tokens->writeLog.size() == 2);
        m_tokens->release();
        QCoro::waitFor(m_persistence->waitUntilSaved());
        // The save still waiting ("b") was replaced by the newer one.
        QCOMPARE(m_tokens->writeLog, (QStringList{"tok-a", "tok-c"}));
        QCOMPARE(m_tokens->stored, QStringLiteral("tok-c"));
        QCOMPARE(storedRecord().value("username").toString(), QStringLiteral("c"));
        QCOMPARE(QSettings().value(flagKey).toBool(), true);
    }

    void pendingSavesFinishWithinALimit() {
        m_tokens->holdWrites = true;
        m_persistence->save(session("a", "", "tok-a", "user"));
        // finishSaving() blocks this function, so the release has to come from a timer that fires
        // while it waits. The lambda holds its own reference to the token store.
        QTimer::singleShot(50, [tokens = m_tokens] { tokens->release(); });
        QVERIFY(m_persistence->finishSaving(std::chrono::seconds(10)));
        QCOMPARE(m_tokens->stored, QStringLiteral("tok-a"));
        QCOMPARE(QSettings().value(flagKey).toBool(), true);
        QCOMPARE(storedRecord().value("username").toString(), QStringLiteral("a"));

        // A token store that does not answer holds the caller no longer than asked.
        m_persistence->save(session("b", "", "tok-b", "user"));
        QElapsedTimer waited;
        waited.start();
        // False says that the limit ran out with the save still pending.
        QVERIFY(!m_persistence->finishSaving(std::chrono::milliseconds(100)));
        // The margin over the 100 ms asked for is wide, so a slow machine does not fail the test.
        QVERIFY(waited.elapsed() < 5000);
        QCOMPARE(storedRecord().value("username").toString(), QStringLiteral("a"));
        // Running out of time does not cancel the save: once the token store answers, it ends with
        // its record as usual.
        m_tokens->release();
        QCoro::waitFor(m_persistence->waitUntilSaved());
        QCOMPARE(storedRecord().value("username").toString(), QStringLiteral("b"));
        // Nothing pending: nothing to wait for.
        QVERIFY(m_persistence->finishSaving(std::chrono::milliseconds(0)));
    }

    // A token that no saved session points to is deleted at start; one that a saved session
    // points to stays. A run killed between writing the token and writing the flag and record
    // leaves the "record, flag false" case (or "no record" on a first sign-in).
    void orphanedTokenIsDeletedAtStart_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("tokenStays");
        // A well-formed record without a token, so in the rows that use it the flag alone decides
        // what happens.
        const QByteArray signedOut =
            SessionPersistence::encodeRecord(session("an", "", "", "admin"));
        QTest::newRow("no record") << QByteArray() << QVariant() << false;
        QTest::newRow("no record, flag left true") << QByteArray() << QVariant(true) << false;
        // An empty object decodes to no session, so the token counts as orphaned, as it does with
        // no record.
        QTest::newRow("undecodable record") << QByteArray("{}") << QVariant() << false;
        QTest::newRow("record, flag false") << signedOut << QVariant(false) << false;
        QTest::newRow("record, no flag") << signedOut << QVariant() << false;
        // The one row where the token stays: it needs a readable record and a true flag together.
        QTest::newRow("record, flag true") << signedOut << QVariant(true) << true;
    }
    void orphanedTokenIsDeletedAtStart() {
        QFETCH(QByteArray, record);
        QFETCH(QVariant, flag);
        QFETCH(bool, tokenStays);
        // An empty column leaves the key unset. The last check still holds for it, because reading
        // an absent key gives empty bytes.
        if (!record.isEmpty())
            storeRecord(record);
        if (flag.isValid())
            QSettings().setValue(flagKey, flag);
        m_tokens->stored = QStringLiteral("tok-orphan");
        const std::optional<SessionState> restored = m_persistence->restore();
        // restore() returns before the deletion it may start has ended.
        QCoro::waitFor(m_persistence->waitUntilSaved());
        QCOMPARE(m_tokens->stored.has_value(), tokenStays);
        QCOMPARE(restored && !restored->bearerToken.isEmpty(), tokenStays);
        // The preferences are left as they were.
        QCOMPARE(QSettings().value(recordKey).toByteArray(), record);
    }

    // The owner goes away while the token store is still writing: the save still ends with its
    // record, so the token is not left without one.
    void saveFinishesAfterItsOwnerIsGone() {
        m_tokens->holdWrites = true;
        m_persistence->save(session("an", "", "tok-late", "admin"));
        // The write has to be under way before the owner goes; otherwise the test would not cover
        // a save cut off in the middle.
        QTRY_COMPARE(m_tokens->writeLog.size(), 1);
        m_persistence.reset();
        m_tokens->release();
        // With the owner gone there is nothing left to wait on, so the test runs the event loop
        // until the record appears.
        QTRY_COMPARE(storedRecord().value("username").toString(), QStringLiteral("an"));
        QTRY_COMPARE(QSettings().value(flagKey).toBool(), true);
        QCOMPARE(m_tokens->stored, QStringLiteral("tok-late"));
        m_tokens->holdWrites = false;
        SessionPersistence next(m_tokens);
        QCOMPARE(next.restore(), session("an", "", "tok-late", "admin"));
    }

    // Saving what is already stored writes neither the token store nor the preferences; a
    // change of what is stored is written.
    void onlyAChangedRecordIsWritten() {
        saveAndWait(session("an", "pw", "tok", "admin"));
        // Compared later to tell whether the settings file was written in between.
        const QString stamp = settingsFileStamp();
        const QStringList log = m_tokens->writeLog;
        const int reads = m_tokens->reads;
        // The password is never stored, so typing one changes nothing stored.
        saveAndWait(session("an", "other", "tok", "admin"));
        QVERIFY(!m_persistence->isSaving());
        QCOMPARE(m_tokens->writeLog, log);
        QCOMPARE(m_tokens->reads, reads);
        QCOMPARE(settingsFileStamp(), stamp);

        // The role is part of the record, so this change reaches the preferences although the
        // token is the same.
        saveAndWait(session("an", "", "tok", "user"));
        QCOMPARE(storedRecord().value("role").toString(), QStringLiteral("user"));
        QVERIFY(settingsFileStamp() != stamp);
        // Here the token alone changes, and it must reach the token store.
        saveAndWait(session("an", "", "tok-2", "user"));
        QCOMPARE(m_tokens->stored, QStringLiteral("tok-2"));
    }

    // What start-up finds in place is not written back.
    void restoredSessionIsNotWrittenBack() {
        // Record, flag and token agree, as a finished save leaves them. restore() has to remember
        // what it found, or the save after it would write the same things again.
        storeRecord(SessionPersistence::encodeRecord(session("an", "", "", "admin")));
        QSettings().setValue(flagKey, true);
        m_tokens->stored = QStringLiteral("tok-1");
        const QString stamp = settingsFileStamp();
        const auto restored = m_persistence->restore();
        QCOMPARE(restored, session("an", "", "tok-1", "admin"));
        saveAndWait(*restored);
        QVERIFY(m_tokens->writeLog.isEmpty());
        QCOMPARE(settingsFileStamp(), stamp);
    }

    // A refused token write is tried again by the next save of the same session.
    void refusedWriteIsTriedAgain() {
        m_tokens->refuseWrites = true;
        saveAndWait(session("an", "", "tok", "admin"));
        // A refused write must not be remembered as stored, or the same session saved again would
        // be skipped as unchanged.
        QCOMPARE(QSettings().value(flagKey).toBool(), false);
        m_tokens->refuseWrites = false;
        saveAndWait(session("an", "", "tok", "admin"));
        QCOMPARE(m_tokens->stored, QStringLiteral("tok"));
        QCOMPARE(QSettings().value(flagKey).toBool(), true);
    }

    void signOutStoresTheFlagBeforeTheKeychainAnswers() {
        saveAndWait(session("an", "", "tok", "user"));
        m_tokens->holdWrites = true;
        m_persistence->save(session("an", "", "", "user"));
        // Checked without waiting, while the deletion is still held. Were the run to end here, the
        // next start would find the flag false, come up signed out and delete the leftover token.
        // A sign-in goes the other way round and sets its flag after the token is written.
        QCOMPARE(QSettings().value(flagKey).toBool(), false);
        m_tokens->release();
        QCoro::waitFor(m_persistence->waitUntilSaved());
        QVERIFY(!m_tokens->stored);
        QCOMPARE(QSettings().value(flagKey).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestSessionPersistence)
#include "tst_SessionPersistence.moc"
