/*
 * Checks how JSON becomes typed values, from single numbers up to records and lists, and how
 * failures are reported. The lower slots test the number rules by themselves, on JSON values,
 * doubles and decimal text; the next ones read members through an ObjectReader; the last decode
 * whole records, lists and raw bytes. Failures are expected as a DecodingError whose coding path
 * leads to the element or member at fault. The number rule is strict: plain digits may use the
 * full 64-bit range, while a number written with a fraction or exponent must be exactly whole and
 * within 2^53 either way.
 */
#include "DeviceRecord.h"
#include "EmptyResponse.h"
#include "JsonDecode.h"
#include "JsonText.h"

#include <QTest>

#include <limits>

using Kind = DecodingError::Kind;

// The member readers every record is built on, exercised through a small record of all kinds.
class TestJsonDecode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void integers_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("expected");
        // QByteArray is spelled out because Qt Test stores a bare string literal in a row as a
        // QString, which would not match the column's type. In the refused rows the last value is
        // a filler that is not compared.
        QTest::newRow("zero") << QByteArray("0") << true << qint64(0);
        QTest::newRow("negative") << QByteArray("-17") << true << qint64(-17);
        QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << true << qint64(4294967296);
        // This is 2^53 + 1, the first whole number a double cannot hold. It would come back as
        // 9007199254740992 if it passed through one.
        QTest::newRow("beyond double precision")
            << QByteArray("9007199254740993") << true << qint64(9007199254740993);
        QTest::newRow("64-bit maximum")
            << QByteArray("9223372036854775807") << true << std::numeric_limits<qint64>::max();
        QTest::newRow("64-bit minimum")
            << QByteArray("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
        QTest::newRow("whole number written as decimal") << QByteArray("3.0") << true << qint64(3);
        QTest::newRow("exponent") << QByteArray("1e3") << true << qint64(1000);
        QTest::newRow("fraction") << QByteArray("1.5") << false << qint64(0);
        QTest::newRow("small fraction") << QByteArray("0.1") << false << qint64(0);
        // One more than the 64-bit maximum. It has to be refused, not wrapped round or clamped.
        QTest::newRow("overflow") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("huge") << QByteArray("1e300") << false << qint64(0);
        QTest::newRow("negative overflow") << QByteArray("-1e19") << false << qint64(0);
        QTest::newRow("2^63 as double")
            << QByteArray("9.223372036854775808e18") << false << qint64(0);
        // -2^63 would fit a qint64, and its plain digits are accepted above. Written with an
        // exponent it falls under the 2^53 limit and is refused.
        QTest::newRow("-2^63 as double")
            << QByteArray("-9.223372036854775808e18") << false << qint64(0);
        // The nearest double is exactly -2^63, so a check made on the double alone would take this
        // for the 64-bit minimum.
        QTest::newRow("negative overflow rounding to the minimum")
            << QByteArray("-9223372036854775809") << false << qint64(0);
        // Above 2^53 doubles lie 2 apart, so this becomes 9007199254740994 and its fraction is
        // gone once it is a double.
        QTest::newRow("fraction rounding to a whole double")
            << QByteArray("9007199254740993.5") << false << qint64(0);
        QTest::newRow("2^53 as decimal")
            << QByteArray("9007199254740992.0") << true << qint64(9007199254740992);
        QTest::newRow("-2^53 as decimal")
            << QByteArray("-9007199254740992.0") << true << qint64(-9007199254740992);
        QTest::newRow("2^53 + 2 as decimal")
            << QByteArray("9007199254740994.0") << false << qint64(0);
        // This lies halfway between two doubles and rounds to the even one, 2^53, which is itself
        // within the limit. The double looks acceptable, so only the written digits can tell that
        // the number must be refused.
        QTest::newRow("2^53 + 1 as decimal, rounding to 2^53")
            << QByteArray("9007199254740993.0") << false << qint64(0);
        // This is 2^52 + 0.5. Doubles are 1 apart from there on, so it rounds to 4503599627370496
        // and looks whole.
        QTest::newRow("fraction whose double is whole")
            << QByteArray("4503599627370496.5") << false << qint64(0);
        QTest::newRow("tiny fraction whose double is whole")
            << QByteArray("1.00000000000000000001") << false << qint64(0);
        QTest::newRow("trailing zeros of the fraction")
            << QByteArray("42.000") << true << qint64(42);
        // Whether a number is whole depends on digits and exponent together: 1.25E2 is 125, and
        // the capital E counts like the small one.
        QTest::newRow("fraction digits shifted whole by the exponent")
            << QByteArray("1.25E2") << true << qint64(125);
        // The two zeros that the exponent moves behind the point make this 12 exactly, while
        // 1201e-2 is 12.01 and is refused.
        QTest::newRow("negative exponent") << QByteArray("1200e-2") << true << qint64(12);
        QTest::newRow("negative exponent leaving a fraction")
            << QByteArray("1201e-2") << false << qint64(0);
        QTest::newRow("2^53 with an exponent")
            << QByteArray("9.007199254740992e15") << true << qint64(9007199254740992);
        QTest::newRow("2^53 + 1 with an exponent")
            << QByteArray("9.007199254740993e15") << false << qint64(0);
        QTest::newRow("exponent within 2^53") << QByteArray("1e15") << true << qint64(1e15);
        // 1e16 is whole and fits 64 bits, but it is above 2^53, which is about 9.007e15. 1e15 is
        // below it.
        QTest::newRow("exponent beyond 2^53") << QByteArray("1e16") << false << qint64(0);
        QTest::newRow("negative zero") << QByteArray("-0") << true << qint64(0);
        QTest::newRow("negative fraction") << QByteArray("-2.5") << false << qint64(0);
        QTest::newRow("string") << QByteArray("\"5\"") << false << qint64(0);
        QTest::newRow("boolean") << QByteArray("true") << false << qint64(0);
        QTest::newRow("null") << QByteArray("null") << false << qint64(0);
        QTest::newRow("array") << QByteArray("[1]") << false << qint64(0);
    }
    void integers() {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(qint64, expected);
        // Read as the service's answers are.
        const QJsonValue value = JsonDecode::parseDocument("[" + json + "]").toArray().at(0);
        // The value was wrapped in an array because a bare number is refused as a document, as the
        // scalar row further down shows.
        const auto result = JsonDecode::integerValue(value);
        QCOMPARE(result.has_value(), accepted);
        if (accepted)
            QCOMPARE(*result, expected);

        // The member readers follow the same rule.
        const JsonDecode::ObjectReader reader(JsonDecode::parseDocument("{\"m\":" + json + "}"),
                                              "Sample");
        const auto key = QLatin1StringView("m");
        // An accepted number must read the same through the three member readers. For a refused
        // one they differ: integer throws, optionalInteger throws except on null, which it takes
        // as no value, and lenientInteger gives 0.
        if (accepted) {
            QCOMPARE(reader.integer(key), expected);
            QCOMPARE(reader.optionalInteger(key), expected);
            QCOMPARE(reader.lenientInteger(key), expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(DecodingError, reader.integer(key));
            if (!value.isNull())
                QVERIFY_THROWS_EXCEPTION(DecodingError, reader.optionalInteger(key));
            // The string row is left out of the check for 0, so this test says nothing about how
            // the lenient reader treats text.
            if (!value.isString())
                QCOMPARE(reader.lenientInteger(key), 0);
        }
    }

    // Mixes numbers that must be refused with neighbours that must come through unchanged. Digits
    // inside strings stay as written, even between escaped quotes, and an unusable number in one
    // place does not spoil 12.0 or the 64-bit minimum in another.
    void inexactNumbersChangeNothingElse() {
        // Not a raw string: moc loses its way in one holding escaped quotes.
        const QByteArray json =
            "{\"a\":\"-9223372036854775809\",\"b\":[1e300,-9223372036854775809],"
            "\"c\":\"x\\\"9007199254740993.5\\\"\",\"d\":{\"e\":9.1e17},"
            "\"m\":12.0,\"n\":-9223372036854775808,\"f\":\"back\\\\\",\"g\":9.1e17}";
        const JsonDecode::ObjectReader reader(JsonDecode::parseDocument(json), "Sample");
        QCOMPARE(reader.string(QLatin1StringView("a")), QStringLiteral("-9223372036854775809"));
        QCOMPARE(reader.string(QLatin1StringView("c")), QStringLiteral("x\"9007199254740993.5\""));
        QCOMPARE(reader.integer(QLatin1StringView("m")), 12);
        QCOMPARE(reader.integer(QLatin1StringView("n")), std::numeric_limits<qint64>::min());
        // The member is an object, not a number, and the lenient reader gives 0 for that too.
        QCOMPARE(reader.lenientInteger(QLatin1StringView("d")), 0);
        // After a string that ends in a backslash, numbers are still found.
        QCOMPARE(reader.string(QLatin1StringView("f")), QStringLiteral("back\\"));
        // 9.1e17 is whole and fits 64 bits but is above 2^53. If the closing quote of the string
        // before it were taken as escaped, this number would seem to lie inside text and be
        // missed.
        QVERIFY_THROWS_EXCEPTION(DecodingError, reader.integer(QLatin1StringView("g")));
        const JsonDecode::ObjectReader nested(
            JsonDecode::parseDocument(json).toObject().value(QLatin1StringView("d")), "Nested");
        // The rule has to reach into nested objects: the same 9.1e17 one level down is refused by
        // integer and read as 0 by the lenient reader.
        QVERIFY_THROWS_EXCEPTION(DecodingError, nested.integer(QLatin1StringView("e")));
        QCOMPARE(nested.lenientInteger(QLatin1StringView("e")), 0);
    }

    // The rule for numbers the parser holds as doubles, which every reader of the service's JSON
    // follows.
    void integersFromDoubles_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("expected");
        // Up to this size each whole number has a double of its own. Beyond it several share one,
        // so a double no longer tells which number was written.
        constexpr double twoTo53 = 9007199254740992.0;
        QTest::newRow("zero") << 0.0 << true << qint64(0);
        QTest::newRow("negative zero") << -0.0 << true << qint64(0);
        QTest::newRow("whole") << 42.0 << true << qint64(42);
        QTest::newRow("negative whole") << -42.0 << true << qint64(-42);
        QTest::newRow("2^53") << twoTo53 << true << qint64(9007199254740992);
        QTest::newRow("-2^53") << -twoTo53 << true << qint64(-9007199254740992);
        QTest::newRow("2^53 - 1") << twoTo53 - 1 << true << qint64(9007199254740991);
        // 2^53 + 1 has no double, so this is the smallest one above the limit.
        QTest::newRow("2^53 + 2") << twoTo53 + 2 << false << qint64(0);
        QTest::newRow("-2^53 - 2") << -twoTo53 - 2 << false << qint64(0);
        // Converting a double outside the 64-bit range to qint64 is undefined in C++, so the range
        // has to be checked before any cast. The infinities need the same order.
        QTest::newRow("2^63") << 9223372036854775808.0 << false << qint64(0);
        QTest::newRow("-2^63") << -9223372036854775808.0 << false << qint64(0);
        QTest::newRow("half") << 0.5 << false << qint64(0);
        // This is 2^52 - 0.5. Just below 2^52 doubles are 0.5 apart, so the fraction is really
        // there and has to be noticed.
        QTest::newRow("fraction below 2^52") << 4503599627370495.5 << false << qint64(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << qint64(0);
        QTest::newRow("negative infinity")
            << -std::numeric_limits<double>::infinity() << false << qint64(0);
        // Comparisons such as greater or less are false for NaN, so a check that only looks for
        // numbers that are too large or too small would let it pass.
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
    }
    void integersFromDoubles() {
        QFETCH(double, number);
        QFETCH(bool, accepted);
        QFETCH(qint64, expected);
        const auto result = JsonDecode::integerFromDouble(number);
        QCOMPARE(result.has_value(), accepted);
        if (accepted)
            QCOMPARE(*result, expected);
    }

    // The accepted form is at most one sign followed by ASCII digits and nothing else. Leading
    // zeros are allowed, but spaces, points, exponents and hex prefixes are not, even where the
    // value would be whole.
    void decimalText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("digits") << "42" << true << qint64(42);
        QTest::newRow("plus") << "+42" << true << qint64(42);
        QTest::newRow("minus") << "-1" << true << qint64(-1);
        QTest::newRow("leading zeros") << "007" << true << qint64(7);
        QTest::newRow("maximum") << "9223372036854775807" << true
                                 << std::numeric_limits<qint64>::max();
        // The digits without the sign are 9223372036854775808, one more than the maximum. Reading
        // them into a qint64 first and negating afterwards would overflow.
        QTest::newRow("minimum") << "-9223372036854775808" << true
                                 << std::numeric_limits<qint64>::min();
        QTest::newRow("overflow") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("negative overflow") << "-9223372036854775809" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("lone plus") << "+" << false << qint64(0);
        QTest::newRow("lone minus") << "-" << false << qint64(0);
        QTest::newRow("double sign") << "+-1" << false << qint64(0);
        QTest::newRow("letter after") << "42a" << false << qint64(0);
        QTest::newRow("leading space") << " 42" << false << qint64(0);
        QTest::newRow("trailing space") << "42 " << false << qint64(0);
        QTest::newRow("decimal point") << "4.0" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("hex") << "0x10" << false << qint64(0);
        // These characters are the digits 4 and 2 in another script. A test for Unicode digits
        // would read 42, so the range has to be 0 to 9.
        QTest::newRow("arabic-indic digits")
            << QString::fromUtf8("\u0664\u0662") << false << qint64(0);
    }
    void decimalText() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qint64, expected);
        const auto result = JsonDecode::parseDecimalInteger(text);
        QCOMPARE(result.has_value(), accepted);
        if (accepted)
            QCOMPARE(*result, expected);
    }

    void memberReaders_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("outcome"); // 0 value, 1 no value, 2 failure
        QTest::addColumn<Kind>("kind");
        // The kind is compared only for rows with outcome 2. It defaults to a type mismatch, so
        // the rows that fail for another cause name theirs.
        const auto row = [](const char* name, const char* member, const char* reader, int outcome,
                            Kind kind = Kind::typeMismatch) {
            QTest::newRow(name) << QByteArray(member) << QString::fromLatin1(reader) << outcome
                                << kind;
        };
        row("string", "\"a\"", "string", 0);
        row("empty string", "\"\"", "string", 0);
        // The required readers tell a missing key from a null: the first is keyNotFound, the
        // second valueNotFound. The optional readers take both as no value.
        row("string absent", "", "string", 2, Kind::keyNotFound);
        row("string null", "null", "string", 2, Kind::valueNotFound);
        row("string as number", "1", "string", 2);
        row("string as boolean", "false", "string", 2);
        row("string as object", "{}", "string", 2);
        row("optional string absent", "", "optionalString", 1);
        row("optional string null", "null", "optionalString", 1);
        // Optional covers absence and null only. A value of the wrong type still fails.
        row("optional string as number", "1", "optionalString", 2);
        row("integer", "7", "integer", 0);
        row("integer as string", "\"7\"", "integer", 2);
        row("integer as fraction", "7.5", "integer", 2);
        row("integer null", "null", "integer", 2, Kind::valueNotFound);
        row("optional integer null", "null", "optionalInteger", 1);
        row("optional integer as boolean", "true", "optionalInteger", 2);
        row("boolean", "true", "boolean", 0);
        // There is no conversion between kinds: 1 and 0 are not booleans, nor is the text "true".
        row("boolean as 1", "1", "boolean", 2);
        row("boolean as string", "\"true\"", "boolean", 2);
        row("optional boolean absent", "", "optionalBoolean", 1);
        row("optional boolean as 0", "0", "optionalBoolean", 2);
        row("date", "\"2025-01-31T08:00:00Z\"", "date", 0);
        // The value has the right type, a string, but not the accepted date form, so the kind is
        // dataCorrupted. A number in the same place, as in the next row, is a type mismatch.
        row("date with fraction", "\"2025-01-31T08:00:00.123Z\"", "date", 2, Kind::dataCorrupted);
        row("date as number", "1738310400", "date", 2);
        row("date absent", "", "date", 2, Kind::keyNotFound);
        row("optional date null", "null", "optionalDate", 1);
        row("optional date without zone", "\"2025-01-31T08:00:00\"", "optionalDate", 2,
            Kind::dataCorrupted);
    }
    void memberReaders() {
        QFETCH(QByteArray, member);
        QFETCH(QString, reader);
        QFETCH(int, outcome);
        QFETCH(Kind, kind);
        // An empty member leaves the key out altogether. The other key is there in both cases, so
        // the object is never empty.
        const QByteArray text =
            member.isEmpty() ? QByteArray("{\"other\":1}") : "{\"other\":1,\"m\":" + member + "}";
        const JsonDecode::ObjectReader json(jsonValue(text), "Sample");
        const auto key = QLatin1StringView("m");
        try {
            bool hasValue = true;
            if (reader == "string")
                json.string(key);
            else if (reader == "optionalString")
                hasValue = json.optionalString(key).has_value();
            else if (reader == "integer")
                json.integer(key);
            else if (reader == "optionalInteger")
                hasValue = json.optionalInteger(key).has_value();
            else if (reader == "boolean")
                json.boolean(key);
            else if (reader == "optionalBoolean")
                hasValue = json.optionalBoolean(key).has_value();
            else if (reader == "date")
                json.date(key);
            else if (reader == "optionalDate")
                hasValue = json.optionalDate(key).has_value();
            else
                QFAIL("unknown reader");
            // Reached only if nothing was thrown. The left side is 0 or 1, so a row that expects
            // failure, outcome 2, fails here as well.
            QCOMPARE(hasValue ? 0 : 1, outcome);
        } catch (const DecodingError& error) {
            // An error in a row that expects a value or no value is caught by this comparison,
            // before kind and path are looked at.
            QCOMPARE(2, outcome);
            QCOMPARE(error.kind(), kind);
            QCOMPARE(error.codingPath(), QStringLiteral("m"));
        }
    }

    void notAnObjectFails_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("array") << QJsonValue(QJsonArray{1});
        // The text looks like an object, but a string is not parsed a second time.
        QTest::newRow("string") << QJsonValue(QStringLiteral("{}"));
        QTest::newRow("number") << QJsonValue(1);
    }
    void notAnObjectFails() {
        QFETCH(QJsonValue, value);
        // The reader refuses the value when it is constructed, before any member is asked for, and
        // decoding a record fails in the same way.
        QVERIFY_THROWS_EXCEPTION(DecodingError, JsonDecode::ObjectReader(value, "Sample"));
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<DeviceRecord>(value));
    }

    void listsFailAsAWholeAndNameTheElement() {
        const QByteArray good = R"({"id":1,"uuid":"u","deviceName":"d","packageName":"p",
            "keyCode":"k","isLocked":false,"activatedAt":"2025-01-31T08:00:00Z"})";
        // Both elements are the same record with the same id and both are kept: duplicates are not
        // merged or refused.
        const auto list = decodeJson<QList<DeviceRecord>>(jsonValue("[" + good + "," + good + "]"));
        QCOMPARE(list.size(), 2);
        QVERIFY(decodeJson<QList<DeviceRecord>>(jsonValue("[]")).isEmpty());

        // The element itself is null, so the path ends at its index, counted from 0, and names no
        // member. The good record before it does not save the list.
        QCOMPARE(decodingErrorPath(
                     [&] { decodeJson<QList<DeviceRecord>>(jsonValue("[" + good + ",null]")); }),
                 QStringLiteral("[1]"));
        // The replacement is made on a copy, as good is const and used again. Dropping the Z
        // leaves a date without a zone, which is refused.
        const QByteArray badDate = QByteArray(good).replace("08:00:00Z", "08:00:00");
        QCOMPARE(decodingErrorPath([&] {
                     decodeJson<QList<DeviceRecord>>(jsonValue("[" + good + "," + badDate + "]"));
                 }),
                 QStringLiteral("[1].activatedAt"));
        // Indexes are joined from the outside in: the bad record is the first element of the
        // second list, hence [1][0] and then the member.
        QCOMPARE(decodingErrorPath([&] {
                     decodeJson<QList<QList<DeviceRecord>>>(jsonValue("[[],[" + badDate + "]]"));
                 }),
                 QStringLiteral("[1][0].activatedAt"));
        // An object where a list is expected.
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<QList<DeviceRecord>>(jsonValue(good)));
    }

    void bytesThatAreNotJsonFail_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body>OK</body></html>");
        QTest::newRow("truncated") << QByteArray("[{\"id\":1");
        // 42 and null are well-formed JSON values, but neither is the list asked for, so they fail
        // with the same error type as broken text.
        QTest::newRow("scalar") << QByteArray("42");
        QTest::newRow("null") << QByteArray("null");
    }
    void bytesThatAreNotJsonFail() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJsonBytes<QList<DeviceRecord>>(bytes));
    }

    // The counterpart to the record test above: null, undefined and arrays, which a record
    // refuses, are all fine where no content is expected.
    void emptyResponseAcceptsAnything_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty object") << QJsonValue(QJsonObject());
        QTest::newRow("object") << QJsonValue(QJsonObject{{"message", "ok"}});
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("array") << QJsonValue(QJsonArray{1, 2});
    }
    void emptyResponseAcceptsAnything() {
        QFETCH(QJsonValue, value);
        // There is nothing to compare here; the check is that no exception is thrown, since one
        // that escapes a slot fails the test.
        decodeJson<EmptyResponse>(value);
        QCOMPARE(decodeJsonBytes<EmptyResponse>("{}").toJson(), QJsonObject());
    }

    void errorsNeverCarryTheDecodedText() {
        // Only isLocked has the wrong type. The three values marked SECRET are proper strings, so
        // they are at hand when the failure occurs and could slip into its message.
        const QByteArray secret = R"({"id":1,"uuid":"SECRET-UUID","deviceName":"SECRET-NAME",
            "packageName":"p","keyCode":"SECRET-CODE","isLocked":"no",
            "activatedAt":"2025-01-31T08:00:00Z"})";
        try {
            decodeJsonBytes<DeviceRecord>(secret);
            QFAIL("decoded a mistyped record");
        } catch (const DecodingError& error) {
            QCOMPARE(error.codingPath(), QStringLiteral("isLocked"));
            // A message may name the member at fault but must not quote content. One search is
            // enough, since the three marked values share the same word.
            QVERIFY(!QString::fromUtf8(error.what()).contains(QStringLiteral("SECRET")));
        }
    }
};

// Supplies main with a QCoreApplication only, which is enough as nothing here needs a window
// system.
QTEST_GUILESS_MAIN(TestJsonDecode)
#include "tst_JsonDecode.moc"
