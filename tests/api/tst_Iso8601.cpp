/*
 * Checks that date-times and text convert into each other in one strict form: a four-digit year,
 * whole seconds, and Z or a signed hh:mm offset. Qt Test runs a _data slot first and then calls
 * the slot of the same name once per row, where QFETCH picks the row's values by column name.
 * Parsing is tested with accepted and refused text, formatting with expected text, and the
 * round-trip slots feed what format writes back into parse. Instants are compared as seconds since
 * the epoch, so the machine's time zone does not affect the results.
 */
#include "Iso8601.h"

#include <QTest>

class TestIso8601 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesTheInternetForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("secondsSinceEpoch");
        // The cast matters: a row value must have the type of its column, and 1738310400 alone
        // would be an int. This row and the next three name the same instant, 08:00 UTC, and so
        // share one number.
        QTest::newRow("utc") << "2025-01-31T08:00:00Z" << qint64(1738310400);
        QTest::newRow("positive offset") << "2025-01-31T15:00:00+07:00" << qint64(1738310400);
        QTest::newRow("negative offset") << "2025-01-31T03:30:00-04:30" << qint64(1738310400);
        QTest::newRow("minus zero") << "2025-01-31T08:00:00-00:00" << qint64(1738310400);
        // 06:59:59 on 1 February less 23 h 59 min is 07:00:59 on 31 January, so applying the
        // offset has to carry into the previous day and month.
        QTest::newRow("offset crosses the day")
            << "2025-02-01T06:59:59+23:59" << qint64(1738306859);
        QTest::newRow("epoch") << "1970-01-01T00:00:00Z" << qint64(0);
        QTest::newRow("before the epoch") << "1969-12-31T23:59:59Z" << qint64(-1);
        QTest::newRow("leap day") << "2024-02-29T12:00:00Z" << qint64(1709208000);
        QTest::newRow("leap day of 2000") << "2000-02-29T00:00:00Z" << qint64(951782400);
        QTest::newRow("end of year") << "2025-12-31T23:59:59Z" << qint64(1767225599);
        // 4107542400 is beyond a signed 32-bit count of seconds, which ends at 2147483647. 2100 is
        // no leap year, so 1 March follows 28 February.
        QTest::newRow("past 2038") << "2100-03-01T00:00:00Z" << qint64(4107542400);
        QTest::newRow("year 1") << "0001-01-01T00:00:00Z" << qint64(-62135596800);
        // Year 0 counts as a leap year: this value lies 31622400 seconds, or 366 days, before the
        // one for year 1.
        QTest::newRow("year 0") << "0000-01-01T00:00:00Z" << qint64(-62167219200);
        QTest::newRow("last second of 9999") << "9999-12-31T23:59:59Z" << qint64(253402300799);
    }
    void parsesTheInternetForm() {
        QFETCH(QString, text);
        QFETCH(qint64, secondsSinceEpoch);
        const auto parsed = Iso8601::parse(text);
        QVERIFY(parsed);
        QVERIFY(parsed->isValid());
        // The offset is applied and not kept: 15:00 at +07:00 comes back as 08:00 in UTC.
        QCOMPARE(parsed->timeSpec(), Qt::UTC);
        QCOMPARE(parsed->toSecsSinceEpoch(), secondsSinceEpoch);
        // Read from the bytes of a body alike.
        QCOMPARE(Iso8601::parse(QLatin1StringView(text.toLatin1())), parsed);
    }

    void refusesEveryOtherForm_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("fractional seconds") << "2025-01-31T08:00:00.000Z";
        QTest::newRow("fractional seconds with offset") << "2025-01-31T08:00:00.5+07:00";
        QTest::newRow("missing zone") << "2025-01-31T08:00:00";
        QTest::newRow("date only") << "2025-01-31";
        QTest::newRow("no seconds") << "2025-01-31T08:00Z";
        QTest::newRow("space separator") << "2025-01-31 08:00:00Z";
        QTest::newRow("lower-case t") << "2025-01-31t08:00:00Z";
        QTest::newRow("lower-case z") << "2025-01-31T08:00:00z";
        QTest::newRow("offset without colon") << "2025-01-31T08:00:00+0700";
        QTest::newRow("offset hours only") << "2025-01-31T08:00:00+07";
        QTest::newRow("offset hour 24") << "2025-01-31T08:00:00+24:00";
        QTest::newRow("offset minute 60") << "2025-01-31T08:00:00+07:60";
        QTest::newRow("basic format") << "20250131T080000Z";
        QTest::newRow("month 13") << "2025-13-01T08:00:00Z";
        QTest::newRow("month 0") << "2025-00-01T08:00:00Z";
        QTest::newRow("day 0") << "2025-01-00T08:00:00Z";
        QTest::newRow("30 February") << "2024-02-30T08:00:00Z";
        QTest::newRow("29 February of a common year") << "2025-02-29T08:00:00Z";
        // 1900 divides by 100 but not by 400, so it has no leap day, unlike 2000 among the
        // accepted rows.
        QTest::newRow("29 February of 1900") << "1900-02-29T08:00:00Z";
        QTest::newRow("31 April") << "2025-04-31T08:00:00Z";
        QTest::newRow("hour 24") << "2025-01-31T24:00:00Z";
        QTest::newRow("minute 60") << "2025-01-31T08:60:00Z";
        QTest::newRow("leap second") << "2016-12-31T23:59:60Z";
        QTest::newRow("sign in year") << "+025-01-31T08:00:00Z";
        QTest::newRow("five-digit year") << "12025-01-31T08:00:00Z";
        QTest::newRow("leading space") << " 2025-01-31T08:00:00Z";
        QTest::newRow("trailing space") << "2025-01-31T08:00:00Z ";
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("2025-01-3\u0661T08:00:00Z");
        QTest::newRow("week date") << "2025-W05-5T08:00:00Z";
        // The letter here is byte 0xD4 and T is 0x54, so they differ in the top bit only. A reader
        // that cut bytes down to seven bits would accept this row.
        QTest::newRow("Latin-1 letter for the T") << QString::fromUtf8("2025-01-31\u00d408:00:00Z");
        // Superscript one has the Unicode digit value 1, so a reader going by digit values would
        // see a valid 31 January.
        QTest::newRow("Latin-1 digit-like") << QString::fromUtf8("2025-01-3\u00b9T08:00:00Z");
    }
    // The byte check runs only for text that survives the trip through Latin-1. The row with
    // U+0661 does not, since Latin-1 has no such character, and its bytes would spell a different
    // text.
    void refusesEveryOtherForm() {
        QFETCH(QString, text);
        QVERIFY(!Iso8601::parse(text));
        // Nor from the bytes of a body, where each Latin-1 byte stands for its character.
        if (QString::fromLatin1(text.toLatin1()) == text)
            QVERIFY(!Iso8601::parse(QLatin1StringView(text.toLatin1())));
    }

    void formatsInUtcWithZ_data() {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("utc") << QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC)
                             << "2025-01-31T08:00:00Z";
        QTest::newRow("offset converted to utc")
            << QDateTime(QDate(2025, 1, 31), QTime(15, 0), Qt::OffsetFromUTC, 7 * 3600)
            << "2025-01-31T08:00:00Z";
        // 5.999 seconds becomes 05, not 06: the fraction is cut off, not rounded.
        QTest::newRow("milliseconds dropped")
            << QDateTime(QDate(2025, 1, 31), QTime(8, 0, 5, 999), Qt::UTC)
            << "2025-01-31T08:00:05Z";
        QTest::newRow("early year padded")
            << QDateTime(QDate(999, 3, 4), QTime(1, 2, 3), Qt::UTC) << "0999-03-04T01:02:03Z";
        // QDate has no year 0 and calls 1 BC year -1, while the text calls it 0000, so years
        // before 1 shift by one when written.
        QTest::newRow("1 BC is year 0")
            << QDateTime(QDate(-1, 1, 1), QTime(0, 0), Qt::UTC) << "0000-01-01T00:00:00Z";
        QTest::newRow("invalid") << QDateTime() << "";
    }
    void formatsInUtcWithZ() {
        QFETCH(QDateTime, dateTime);
        QFETCH(QString, expected);
        QCOMPARE(Iso8601::format(dateTime), expected);
    }

    // What is written reads back as the same instant; what cannot be written is refused, never
    // written in a form that reads as another date or not at all.
    void roundTripAtTheEdges_data() {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<bool>("writable");
        const auto utc = [](int year, int month, int day, QTime time) {
            return QDateTime(QDate(year, month, day), time, Qt::UTC);
        };
        QTest::newRow("first instant of 1 BC") << utc(-1, 1, 1, QTime(0, 0)) << true;
        QTest::newRow("last instant of 1 BC") << utc(-1, 12, 31, QTime(23, 59, 59)) << true;
        QTest::newRow("first instant of year 1") << utc(1, 1, 1, QTime(0, 0)) << true;
        QTest::newRow("leap day of 1 BC") << utc(-1, 2, 29, QTime(12, 0)) << true;
        QTest::newRow("last instant of 9999") << utc(9999, 12, 31, QTime(23, 59, 59)) << true;
        // 2 BC would be year -1 in the text's counting, which four digits without a sign cannot
        // show.
        QTest::newRow("2 BC") << utc(-2, 12, 31, QTime(23, 59, 59)) << false;
        QTest::newRow("far in the past") << utc(-4713, 1, 1, QTime(0, 0)) << false;
        QTest::newRow("year 10000") << utc(10000, 1, 1, QTime(0, 0)) << false;
        // 00:30 at +01:00 is 23:30 UTC on 31 December of 1 BC, so the year written is 0000. The
        // limits apply to the UTC date, not to the date as given.
        QTest::newRow("1 BC only in local offset")
            << QDateTime(QDate(1, 1, 1), QTime(0, 30), Qt::OffsetFromUTC, 3600) << true;
        QTest::newRow("year 1 only in local offset, 2 BC in UTC")
            << QDateTime(QDate(-1, 1, 1), QTime(0, 30), Qt::OffsetFromUTC, 3600) << false;
        // 23:30 at -01:00 is 00:30 UTC on 1 January 10000, just past the last year that fits.
        QTest::newRow("10000 in UTC")
            << QDateTime(QDate(9999, 12, 31), QTime(23, 30), Qt::OffsetFromUTC, -3600) << false;
        QTest::newRow("invalid") << QDateTime() << false;
    }
    void roundTripAtTheEdges() {
        QFETCH(QDateTime, dateTime);
        QFETCH(bool, writable);
        QCOMPARE(Iso8601::canFormat(dateTime), writable);
        const QString text = Iso8601::format(dateTime);
        // canFormat and format have to agree: where the first says no, the second gives empty
        // text, and there is nothing to read back.
        if (!writable) {
            QCOMPARE(text, QString());
            return;
        }
        const auto parsed = Iso8601::parse(text);
        QVERIFY2(parsed, qPrintable(text));
        QCOMPARE(parsed->toSecsSinceEpoch(), dateTime.toSecsSinceEpoch());
    }

    // The zone is whatever the machine is set to, so no fixed text can be expected and only the
    // instant is compared.
    void localTimeIsWrittenAsTheSameInstant() {
        const QDateTime local = QDateTime(QDate(2025, 6, 1), QTime(12, 30, 45), Qt::LocalTime);
        const auto roundTrip = Iso8601::parse(Iso8601::format(local));
        QVERIFY(roundTrip);
        QCOMPARE(roundTrip->toSecsSinceEpoch(), local.toSecsSinceEpoch());
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The moc output is included after the
// class because it needs the full definition, which lives in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIso8601)
#include "tst_Iso8601.moc"
