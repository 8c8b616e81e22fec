/*
 * Checks how the answers to a sign-in attempt are decoded: a challenge, a completed sign-in, or a
 * result that has to pick one of the two. The first tests decode each record alone to fix its
 * required members, defaults and error kinds. The last pair feeds whole answers to LoginResult and
 * checks which case it chooses or that it throws. Inputs are literal JSON bytes and each test
 * decodes its own, so no state passes between them.
 */
#include "AccountChallenge.h"
#include "JsonDecode.h"
#include "JsonText.h"
#include "LoginResponse.h"
#include "LoginResult.h"
#include "StrictMembers.h"

#include <QTest>

using Kind = DecodingError::Kind;

// The sign-in records: the challenge, the completed sign-in and the choice between them.
class TestLoginResult : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the identifier is given, so the other values asserted here are defaults. The second
    // half sends null for those members and expects the same result for the ones it checks: null
    // counts as absent for optional members.
    void challengeDefaults() {
        const auto challenge = decodeJsonBytes<AccountChallenge>(R"({"challengeId":"c1"})");
        QCOMPARE(challenge.challengeId, QStringLiteral("c1"));
        QCOMPARE(challenge.expiresIn, 600);
        QCOMPARE(challenge.emailHint, QString());
        QCOMPARE(challenge.twoFactorRequired, false);
        QCOMPARE(challenge.verificationRequired, false);

        const auto nulls = decodeJsonBytes<AccountChallenge>(R"({"challengeId":"c1",
            "expiresIn":null,"emailHint":null,"twoFactorRequired":null,
            "verificationRequired":null})");
        QCOMPARE(nulls.expiresIn, 600);
        QCOMPARE(nulls.twoFactorRequired, false);
    }

    // Uses values that differ from the defaults, such as 120 in place of 600, so a decoder that
    // ignored a member would be noticed. The false twoFactorRequired equals its default and proves
    // nothing by itself.
    void challengeFields() {
        const auto challenge = decodeJsonBytes<AccountChallenge>(R"({"challengeId":"  ",
            "expiresIn":120,"emailHint":"l***@pelmar.vn","twoFactorRequired":false,
            "verificationRequired":true})");
        QCOMPARE(challenge.challengeId, QStringLiteral("  ")); // spaces are not empty
        QCOMPARE(challenge.expiresIn, 120);
        QCOMPARE(challenge.emailHint, QStringLiteral("l***@pelmar.vn"));
        QCOMPARE(challenge.verificationRequired, true);
    }

    void challengeFailures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("member");
        QTest::addColumn<Kind>("kind");
        // The first four rows separate the ways an identifier can fail: empty text is corrupted
        // data, a missing member is keyNotFound, null is valueNotFound and a number is a mismatch.
        // The member name is streamed as a plain literal, which Qt Test stores as QString to match
        // the column.
        QTest::newRow("empty identifier")
            << QByteArray(R"({"challengeId":""})") << "challengeId" << Kind::dataCorrupted;
        QTest::newRow("no identifier")
            << QByteArray(R"({"expiresIn":60})") << "challengeId" << Kind::keyNotFound;
        QTest::newRow("null identifier")
            << QByteArray(R"({"challengeId":null})") << "challengeId" << Kind::valueNotFound;
        QTest::newRow("numeric identifier")
            << QByteArray(R"({"challengeId":12})") << "challengeId" << Kind::typeMismatch;
        // Optional members still have a strict type once present. The text "60" is not turned into
        // a number, nor 1 into true in the flag row below, and the default does not hide the
        // error.
        QTest::newRow("lifetime as text") << QByteArray(R"({"challengeId":"c","expiresIn":"60"})")
                                          << "expiresIn" << Kind::typeMismatch;
        QTest::newRow("hint as number") << QByteArray(R"({"challengeId":"c","emailHint":1})")
                                        << "emailHint" << Kind::typeMismatch;
        QTest::newRow("flag as 1") << QByteArray(R"({"challengeId":"c","twoFactorRequired":1})")
                                   << "twoFactorRequired" << Kind::typeMismatch;
    }
    void challengeFailures() {
        QFETCH(QByteArray, json);
        QFETCH(QString, member);
        QFETCH(Kind, kind);
        expectDecodingError([&] { decodeJsonBytes<AccountChallenge>(json); }, member, kind);
    }

    // Checks the error's own text, which the table test above does not compare. If decoding
    // succeeds, QFAIL records the failure; otherwise the catch block reads the description.
    void emptyChallengeIdentifierIsNamed() {
        try {
            decodeJsonBytes<AccountChallenge>(R"({"challengeId":""})");
            QFAIL("decoded");
        } catch (const DecodingError& error) {
            QCOMPARE(error.description(), QStringLiteral("Missing challenge identifier"));
        }
    }

    // The token and username are required, and the rest fall back to defaults. Unlike the
    // challenge identifier, the token may be empty. The second answer overrides each default to
    // show that sent values win.
    void responseDefaults() {
        const auto response = decodeJsonBytes<LoginResponse>(R"({"token":"","username":"lan"})");
        QCOMPARE(response.token, QString()); // an empty token is accepted
        QCOMPARE(response.tokenType, QStringLiteral("Bearer"));
        QCOMPARE(response.expiresIn, 86400);
        QCOMPARE(response.username, QStringLiteral("lan"));
        QCOMPARE(response.role, QStringLiteral("user"));

        const auto full = decodeJsonBytes<LoginResponse>(R"({"token":"t","tokenType":"JWT",
            "expiresIn":3600,"username":"lan","role":"admin"})");
        QCOMPARE(full.tokenType, QStringLiteral("JWT"));
        QCOMPARE(full.expiresIn, 3600);
        QCOMPARE(full.role, QStringLiteral("admin"));
    }

    // A missing token or username is keyNotFound and a null token is valueNotFound. The last three
    // rows give optional members the wrong type, which fails instead of falling back to the
    // default.
    void responseFailures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("member");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("no token") << QByteArray(R"({"username":"lan"})") << "token"
                                  << Kind::keyNotFound;
        QTest::newRow("null token")
            << QByteArray(R"({"token":null,"username":"lan"})") << "token" << Kind::valueNotFound;
        QTest::newRow("no username")
            << QByteArray(R"({"token":"t"})") << "username" << Kind::keyNotFound;
        QTest::newRow("token type as number")
            << QByteArray(R"({"token":"t","tokenType":0,"username":"lan"})") << "tokenType"
            << Kind::typeMismatch;
        QTest::newRow("lifetime as text")
            << QByteArray(R"({"token":"t","expiresIn":"1","username":"lan"})") << "expiresIn"
            << Kind::typeMismatch;
        QTest::newRow("role as boolean")
            << QByteArray(R"({"token":"t","username":"lan","role":true})") << "role"
            << Kind::typeMismatch;
    }
    void responseFailures() {
        QFETCH(QByteArray, json);
        QFETCH(QString, member);
        QFETCH(Kind, kind);
        expectDecodingError([&] { decodeJsonBytes<LoginResponse>(json); }, member, kind);
    }

    // Covers the choice between the cases. The two-step flag is decisive when true, then the
    // verification flag; when both are false, null or absent, the answer must read as a completed
    // sign-in.
    void resultChoosesItsCase_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("outcome"); // 0 signed in, 1 two-step code, 2 verification, 3 fails
        QTest::newRow("two-step") << QByteArray(R"({"twoFactorRequired":true,"challengeId":"c"})")
                                  << 1;
        QTest::newRow("two-step wins over verification")
            << QByteArray(R"({"twoFactorRequired":true,"verificationRequired":true,
                "challengeId":"c"})")
            << 1;
        QTest::newRow("verification")
            << QByteArray(R"({"twoFactorRequired":false,"verificationRequired":true,
                "challengeId":"c"})")
            << 2;
        QTest::newRow("verification without two-step member")
            << QByteArray(R"({"verificationRequired":true,"challengeId":"c"})") << 2;
        QTest::newRow("both false")
            << QByteArray(R"({"twoFactorRequired":false,"verificationRequired":false,
                "token":"t","username":"lan"})")
            << 0;
        QTest::newRow("no flags") << QByteArray(R"({"token":"t","username":"lan"})") << 0;
        // A challengeId alone does not make a challenge: with null flags the answer is still a
        // sign-in, and the extra member is ignored.
        QTest::newRow("null flags")
            << QByteArray(R"({"twoFactorRequired":null,"verificationRequired":null,"token":"t",
                "username":"lan","challengeId":"c"})")
            << 0;
        // Once a flag selects the challenge, a failure there is final. The token and username
        // would make a valid sign-in, but there is no falling back to it.
        QTest::newRow("two-step without challenge")
            << QByteArray(R"({"twoFactorRequired":true,"token":"t","username":"lan"})") << 3;
        QTest::newRow("two-step with empty challenge")
            << QByteArray(R"({"twoFactorRequired":true,"challengeId":"","token":"t",
                "username":"lan"})")
            << 3;
        QTest::newRow("signed in without username")
            << QByteArray(R"({"token":"t","challengeId":"c"})") << 3;
        QTest::newRow("flag as text")
            << QByteArray(R"({"twoFactorRequired":"true","challengeId":"c"})") << 3;
        // The second flag is also read strictly when the first is false, so 1 fails even though a
        // complete sign-in is present.
        QTest::newRow("second flag as number")
            << QByteArray(R"({"twoFactorRequired":false,"verificationRequired":1,"token":"t",
                "username":"lan"})")
            << 3;
        QTest::newRow("not an object") << QByteArray(R"([{"token":"t","username":"lan"}])") << 3;
    }
    void resultChoosesItsCase() {
        QFETCH(QByteArray, json);
        QFETCH(int, outcome);
        if (outcome == 3) {
            QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJsonBytes<LoginResult>(json));
            return;
        }
        const auto result = decodeJsonBytes<LoginResult>(json);
        if (outcome == 0) {
            QVERIFY(result.isSignedIn());
            QCOMPARE(result.kind(), LoginResult::Case::signedIn);
            QCOMPARE(result.loginResponse().username, QStringLiteral("lan"));
            return;
        }
        QVERIFY(result.isChallenge());
        QCOMPARE(result.challenge().challengeId, QStringLiteral("c"));
        // This tells the two challenge outcomes apart: the flag must be true for outcome 1 and
        // false for outcome 2. verificationRequired is checked only for outcome 2, because the
        // two-step rows differ in it.
        QCOMPARE(result.challenge().twoFactorRequired, outcome == 1);
        if (outcome == 2)
            QCOMPARE(result.challenge().verificationRequired, true);
    }
};

QTEST_GUILESS_MAIN(TestLoginResult)
#include "tst_LoginResult.moc"
