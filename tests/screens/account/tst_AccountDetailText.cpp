/*
 * Checks the helpers that turn raw account values into the texts for name, role, quota and date.
 * Each slot ending in _data fills a table of inputs and expected texts, and Qt Test runs the slot
 * of the same name once per row, where QFETCH reads the columns by name. The helpers are called
 * directly, without widgets or a store, so the main macro creates no application object.
 */
#include "AccountDetailText.h"

#include <QTest>

class TestAccountDetailText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displayName_data() {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full name") << "An Nguyen"
                                   << "an"
                                   << "An Nguyen";
        QTest::newRow("trimmed") << "  An Nguyen \n"
                                 << "an"
                                 << "An Nguyen";
        // Blanks trim to nothing, so the username takes over just as for an empty name.
        QTest::newRow("only blanks") << "   "
                                     << "an"
                                     << "an";
        QTest::newRow("empty, session name") << ""
                                             << "session-user"
                                             << "session-user";
    }
    void displayName() {
        QFETCH(QString, fullName);
        QFETCH(QString, username);
        QFETCH(QString, shown);
        QCOMPARE(AccountDetailText::displayName(fullName, username), shown);
    }

    void roleText_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("text");
        // The long title belongs to the exact lower-case "admin". "Admin" in the next row is
        // merely capitalised like other roles and stays "Admin".
        QTest::newRow("admin") << "admin"
                               << "Administrator";
        QTest::newRow("Admin is not admin") << "Admin"
                                            << "Admin";
        QTest::newRow("user") << "user"
                              << "User";
        QTest::newRow("upper case") << "USER"
                                    << "User";
        // The tab survives: words are capitalised where they stand, not split and joined again
        // with spaces.
        QTest::newRow("words") << "super\tadmin team"
                               << "Super\tAdmin Team";
        // An accented letter must not count as a word break, or the "n" after "ả" would turn into
        // a capital.
        QTest::newRow("accented") << "quản trị"
                                  << "Quản Trị";
        QTest::newRow("empty") << ""
                               << "";
    }
    void roleText() {
        QFETCH(QString, role);
        QFETCH(QString, text);
        QCOMPARE(AccountDetailText::roleText(role), text);
    }

    void quotaText_data() {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<QString>("text");
        QTest::newRow("limit 10") << qint64(3) << qint64(10) << "3/10";
        // Use above the limit is shown as it is, not cut down to 1/1.
        QTest::newRow("limit 1") << qint64(3) << qint64(1) << "3/1";
        // Zero and negative limits both mean unlimited.
        QTest::newRow("no limit 0") << qint64(3) << qint64(0) << QString::fromUtf8("3/∞");
        QTest::newRow("no limit -1") << qint64(3) << qint64(-1) << QString::fromUtf8("3/∞");
        QTest::newRow("nothing used") << qint64(0) << qint64(5) << "0/5";
    }
    void quotaText() {
        QFETCH(qint64, used);
        QFETCH(qint64, max);
        QFETCH(QString, text);
        QCOMPARE(AccountDetailText::quotaText(used, max), text);
    }

    void prettyDate_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << QString::fromUtf8("—");
        // Blanks decide only whether there is a date at all. A text with other characters is
        // returned untouched, outer spaces included, as the rows below show.
        QTest::newRow("blank") << " \n\t" << QString::fromUtf8("—");
        QTest::newRow("as sent") << "2025-03-01 08:15:00"
                                 << "2025-03-01 08:15:00";
        QTest::newRow("spaces kept") << " 2025-03-01 "
                                     << " 2025-03-01 ";
        QTest::newRow("not a date") << "yesterday"
                                    << "yesterday";
    }
    void prettyDate() {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        QCOMPARE(AccountDetailText::prettyDate(server), shown);
    }
};

QTEST_APPLESS_MAIN(TestAccountDetailText)
#include "tst_AccountDetailText.moc"
