/*
 * Checks the pure functions of LoginRules: when a code can be confirmed, when the form can be
 * sent, and how strongly the primary button is drawn. The two readiness checks are table driven: a
 * _data slot fills named rows, and the slot it is named after runs once per row. The rows share no
 * state, so their order does not matter.
 */
#include "LoginRules.h"

#include <QTest>

class TestLoginRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void codeReadiness_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ready");
        QTest::newRow("six digits") << "123456" << true;
        QTest::newRow("five") << "12345" << false;
        QTest::newRow("seven") << "1234567" << false;
        // Length alone decides: a blank or a letter counts like a digit, so this row and the next
        // are ready.
        QTest::newRow("leading space") << " 12345" << true;
        QTest::newRow("letters") << "abcdef" << true;
        QTest::newRow("empty") << "" << false;
        // Each of these is one character as a person sees it but several code units.
        QTest::newRow("combining marks") << QString::fromUtf8("e\u0301e\u0301e\u0301123") << true;
        // Six emoji take 12 UTF-16 code units, so a rule built on QString::size() would refuse
        // them.
        QTest::newRow("emoji") << QString::fromUtf8("😀😀😀😀😀😀") << true;
        // Five flags are 10 code points and 20 code units but only five characters, one short of
        // the six needed.
        QTest::newRow("flag pairs") << QString::fromUtf8("🇻🇳🇻🇳🇻🇳🇻🇳🇻🇳") << false;
    }
    void codeReadiness() {
        QFETCH(QString, code);
        QFETCH(bool, ready);
        QCOMPARE(LoginRules::isCodeReady(code), ready);
    }

    void formReadiness_data() {
        QTest::addColumn<bool>("registering");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("ready");
        QTest::newRow("sign in filled") << false << "admin"
                                        << "pw"
                                        << ""
                                        << "" << true;
        QTest::newRow("spaces count as filled") << false << "   "
                                                << "pw"
                                                << ""
                                                << "" << true;
        QTest::newRow("no password") << false << "admin"
                                     << ""
                                     << ""
                                     << "" << false;
        QTest::newRow("no name") << false << ""
                                 << "pw"
                                 << ""
                                 << "" << false;
        // Registering also needs the e-mail and the retyped password; one gap is enough to hold
        // the form back.
        QTest::newRow("register without e-mail") << true << "a"
                                                 << "pw"
                                                 << ""
                                                 << "pw" << false;
        QTest::newRow("register without retype") << true << "a"
                                                 << "pw"
                                                 << "e"
                                                 << "" << false;
        // Differing passwords still count as ready, because the rule asks only whether the fields
        // are filled, not whether they agree.
        QTest::newRow("register filled, differing") << true << "a"
                                                    << "pw"
                                                    << "e"
                                                    << "other" << true;
    }
    void formReadiness() {
        QFETCH(bool, registering);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(QString, confirmation);
        QFETCH(bool, ready);
        QCOMPARE(LoginRules::isFormReady(registering, username, password, email, confirmation),
                 ready);
    }

    void opacityFollowsReadinessOnly() {
        QCOMPARE(LoginRules::primaryButtonOpacity(true), 1.0);
        QCOMPARE(LoginRules::primaryButtonOpacity(false), 0.55);
    }
};

// Plain strings and numbers need no window system, so the run gets a QCoreApplication only.
QTEST_GUILESS_MAIN(TestLoginRules)
#include "tst_LoginRules.moc"
