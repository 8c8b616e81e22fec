// The bodies read straight from their bytes must come out exactly as the document path reads
// them, and leave to it everything it would refuse.

#include "APIClient.h"
#include "AdminPackage.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "DecodeMutations.h"
#include "DeviceRecord.h"
#include "DirectDecode.h"
#include "DirectDecodeRows.h"
#include "JsonDecode.h"
#include "JsonText.h"
#include "LicenseKey.h"

#include <QTest>

#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool sameSummary(const DashboardSummary& a, const DashboardSummary& b) {
    return a.packageCount == b.packageCount && a.keyCount == b.keyCount &&
           a.activeDeviceCount == b.activeDeviceCount && a.lockedKeyCount == b.lockedKeyCount;
}

template <typename T> bool same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, DashboardSummary>)
        return sameSummary(a, b);
    else
        return a == b;
}

struct Outcome {
    bool decoded = false;
    DecodingError::Kind kind = DecodingError::Kind::typeMismatch;
    QString path;
};

template <typename T, typename Decode> Outcome outcome(Decode&& decode, std::optional<T>& value) {
    try {
        value = decode();
        return {true, {}, {}};
    } catch (const DecodingError& error) {
        return {false, error.kind(), error.codingPath()};
    }
}

// Checks one body: when the direct path answers, the document path answers the same record;
// decodeJsonBytes() answers or fails as the document path does, except that it refuses a number
// the direct path found inexact. Returns whether the direct path answered.
template <typename T> bool checkBody(const QByteArray& json) {
    QString inexact;
    const std::optional<T> direct = JsonDecode::decodeDirectly<T>(json, &inexact);
    std::optional<T> document;
    const Outcome viaDocument =
        outcome<T>([&] { return decodeJson<T>(JsonDecode::parseDocument(json)); }, document);
    std::optional<T> bytes;
    const Outcome viaBytes = outcome<T>([&] { return decodeJsonBytes<T>(json); }, bytes);
    if (direct && !(document && same(*direct, *document)))
        qFatal("the direct path answered differently: %s", json.constData());
    if (viaDocument.decoded && !inexact.isNull()) {
        if (viaBytes.decoded || viaBytes.path != inexact)
            qFatal("an inexact integer was taken: %s", json.constData());
    } else if (viaBytes.decoded != viaDocument.decoded || (bytes && !same(*bytes, *document)) ||
               viaBytes.kind != viaDocument.kind || viaBytes.path != viaDocument.path) {
        qFatal("decodeJsonBytes differs from the document path: %s", json.constData());
    }
    return direct.has_value();
}

// How a users answer read in a child process under an address-space limit ended; `declined`:
// the direct path left it to the document path.
enum class Ending { records, decodingError, otherError, crash, declined };

char* toString(Ending ending) {
    static constexpr const char* names[] = {"records", "decodingError", "otherError", "crash",
                                            "declined"};
    return qstrdup(names[int(ending)]);
}

// Which reader the child uses: the direct path alone, the document path alone, or both as the
// client reads a body.
enum class Reading { direct, document, body };

std::optional<QList<AdminUser>> readUsers(Reading reading, const QByteArray& body) {
    switch (reading) {
    case Reading::direct:
        return JsonDecode::decodeDirectly<QList<AdminUser>>(body);
    case Reading::document:
        return decodeJson<QList<AdminUser>>(JsonDecode::parseDocument(body));
    case Reading::body:
        break;
    }
    return decodeJsonBytes<QList<AdminUser>>(body);
}

// The limit is the child's address space once the body is built, plus `budget` bytes.
Ending decodeUsersUnderLimit(const QByteArray& body, qint64 budget, qsizetype expectedCount,
                             Reading reading = Reading::body) {
    const pid_t child = fork();
    if (child == 0) {
        QFile status(QStringLiteral("/proc/self/statm"));
        if (!status.open(QIODevice::ReadOnly))
            _exit(int(Ending::otherError));
        const qint64 pages = status.readAll().split(' ').value(0).toLongLong();
        const rlim_t limit = rlim_t(pages * sysconf(_SC_PAGESIZE) + budget);
        const rlimit addressSpace{limit, limit};
        if (setrlimit(RLIMIT_AS, &addressSpace) != 0)
            _exit(int(Ending::otherError));
        try {
            const auto users = readUsers(reading, body);
            if (!users)
                _exit(int(Ending::declined));
            _exit(int(users->size() == expectedCount ? Ending::records : Ending::otherError));
        } catch (const DecodingError&) {
            _exit(int(Ending::decodingError));
        } catch (...) {
            _exit(int(Ending::otherError));
        }
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return Ending::crash;
    return Ending(WEXITSTATUS(status));
}

// A kilobyte figure of the process's status ("VmRSS", "VmHWM"), in bytes.
qint64 statusBytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

struct MeasuredReading {
    Ending ending = Ending::crash;
    qint64 peakGrowth = -1; // peak resident memory during the read, past that before it
};

// Reads a users answer in a child process and measures its peak resident memory; the child's
// address space is limited to `ceiling` bytes past what it holds, so that a reader that would
// take far more fails there rather than fill the machine.
MeasuredReading readUsersMeasured(const QByteArray& body, qint64 ceiling) {
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        QFile status(QStringLiteral("/proc/self/statm"));
        QFile resetPeak(QStringLiteral("/proc/self/clear_refs"));
        if (!status.open(QIODevice::ReadOnly) || !resetPeak.open(QIODevice::WriteOnly))
            _exit(int(Ending::otherError));
        const qint64 pages = status.readAll().split(' ').value(0).toLongLong();
        const rlim_t limit = rlim_t(pages * sysconf(_SC_PAGESIZE) + ceiling);
        const rlimit addressSpace{limit, limit};
        if (setrlimit(RLIMIT_AS, &addressSpace) != 0)
            _exit(int(Ending::otherError));
        resetPeak.write("5"); // the peak starts again from here
        resetPeak.close();
        const qint64 before = statusBytes("VmRSS");
        Ending ending = Ending::otherError;
        try {
            ending = decodeJsonBytes<QList<AdminUser>>(body).isEmpty() ? Ending::otherError
                                                                       : Ending::records;
        } catch (const DecodingError&) {
            ending = Ending::decodingError;
        } catch (...) {
        }
        const qint64 growth = statusBytes("VmHWM") - before;
        if (write(channel[1], &growth, sizeof growth) != sizeof growth)
            _exit(int(Ending::otherError));
        _exit(int(ending));
    }
    close(channel[1]);
    MeasuredReading reading;
    if (child < 0 || read(channel[0], &reading.peakGrowth, sizeof reading.peakGrowth) !=
                         sizeof reading.peakGrowth)
        reading.peakGrowth = -1;
    close(channel[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        reading.ending = Ending(WEXITSTATUS(status));
    return reading;
}

// A users answer of exactly `bytes` bytes: `first` as the first record, then as many empty
// objects as fit, padded with white space.
QByteArray emptyUsersOfSize(qsizetype bytes, const QByteArray& first = "{}") {
    QByteArray json(bytes, ' ');
    char* at = json.data();
    *at++ = '[';
    std::memcpy(at, first.constData(), size_t(first.size()));
    at += first.size();
    char* const end = json.data() + bytes - 1;
    while (end - at >= 3) {
        std::memcpy(at, ",{}", 3);
        at += 3;
    }
    *(json.data() + bytes - 1) = ']';
    return json;
}

QByteArray emptyUsers(qsizetype count) {
    QByteArray json;
    json.reserve(count * 3 + 1);
    json += '[';
    for (qsizetype i = 0; i < count; ++i)
        json += i ? ",{}" : "{}";
    return json + ']';
}

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Reading)

class TestDirectDecode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Columns: type, body, whether the direct path reads it (else it leaves it to the document
    // path, which may read it or refuse it).
    void sameAsDocumentPath_data() { addDirectDecodeRows(); }
    void sameAsDocumentPath() {
        QFETCH(QString, type);
        QFETCH(QByteArray, json);
        QFETCH(bool, direct);
        bool answered = false;
        if (type == u"DeviceRecord")
            answered = checkBody<DeviceRecord>(json);
        else if (type == u"DeviceList")
            answered = checkBody<QList<DeviceRecord>>(json);
        else if (type == u"LicenseKey")
            answered = checkBody<LicenseKey>(json);
        else if (type == u"KeyList")
            answered = checkBody<QList<LicenseKey>>(json);
        else if (type == u"AdminPackage")
            answered = checkBody<AdminPackage>(json);
        else if (type == u"PackageList")
            answered = checkBody<QList<AdminPackage>>(json);
        else if (type == u"AdminUser")
            answered = checkBody<AdminUser>(json);
        else if (type == u"UserList")
            answered = checkBody<QList<AdminUser>>(json);
        else if (type == u"DashboardSummary")
            answered = checkBody<DashboardSummary>(json);
        else
            QFAIL("unknown type");
        QCOMPARE(answered, direct);
    }

    // An integer is exact or refused: a number written as a decimal counts only up to 2^53 in
    // magnitude, where a double still tells every integer apart.
    void integers_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("valid");
        // `valid`: the direct path reads the body at all; it leaves numbers near the ends of the
        // double range to the document path (Qt refuses those that underflow to zero).
        const auto row = [](const char* json, bool accepted, qint64 expected = 0,
                            bool valid = true) {
            QTest::newRow(json) << QByteArray(json) << accepted << expected << valid;
        };
        row("0", true, 0);
        row("-17", true, -17);
        row("-0", true, 0);
        row("4294967296", true, 4294967296);
        row("9007199254740993", true, 9007199254740993);
        row("9223372036854775807", true, std::numeric_limits<qint64>::max());
        row("-9223372036854775808", true, std::numeric_limits<qint64>::min());
        row("3.0", true, 3);
        row("1e3", true, 1000);
        row("-2E2", true, -200);
        row("9007199254740992.0", true, 9007199254740992);
        row("-9007199254740992.0", true, -9007199254740992);
        row("1.5e1", true, 15);
        row("150e-1", true, 15);
        row("0.0", true, 0);
        row("-0e5", true, 0);
        row("12345678901234567890e-4", false);
        row("1234567890123456.0000000000000000000001", false);
        row("9007199254740993.0", false);
        row("9007199254740994.0", false);
        row("4503599627370496.5", false);
        row("0.99999999999999999999", false);
        row("1e-400", false, 0, false);
        row("2.4e-324", false, 0, false);
        row("2.5e-324", false, 0, false);
        row("1.5", false);
        row("9223372036854775808", false);
        row("18446744073709551616", false);
        row("-9223372036854775809", false);
        row("1e300", false);
        row("9.223372036854775808e18", false);
        row("-9.223372036854775808e18", false);
        row("\"5\"", false);
        row("true", false);
        row("[1]", false);
    }
    void integers() {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(qint64, expected);
        QFETCH(bool, valid);
        const QByteArray body = summaryWithPackageCount(json);
        const auto summary = JsonDecode::decodeDirectly<DashboardSummary>(body);
        QCOMPARE(summary.has_value(), accepted);
        if (accepted)
            QCOMPARE(summary->packageCount, expected);
        // The lenient reader takes the same integers and reads 0 for the others.
        const auto user = JsonDecode::decodeDirectly<AdminUser>(userWithId(json));
        QCOMPARE(user.has_value(), valid);
        if (valid && json != "\"5\"")
            QCOMPARE(user->id, accepted ? expected : 0);
    }

    // A number of many digits, or with a long exponent, is left to the document path, however
    // far its exponent compensates its digits, wherever it stands: one rule reads it.
    void longNumbersAreLeftToTheDocumentPath_data() {
        QTest::addColumn<QByteArray>("number");
        for (const qsizetype digits : {41, 10'005, 100'010, 1'000'010}) {
            const QList<QByteArray> numbers = DecodeMutations::longNumberTexts(digits);
            for (qsizetype i = 0; i < numbers.size(); ++i)
                QTest::addRow("%lld digits, form %lld", qlonglong(digits), qlonglong(i))
                    << numbers[i];
        }
        QTest::newRow("exponent of four digits") << QByteArray("1e0005");
        QTest::newRow("fraction of forty-one digits")
            << QByteArray("100000." + QByteArray(35, '0') + "e-4");
    }
    void longNumbersAreLeftToTheDocumentPath() {
        QFETCH(QByteArray, number);
        const QByteArray summary = summaryWithPackageCount(number);
        const QByteArray user = userWithId(number);
        const QByteArray skipped =
            "[" + deviceWith(R"("id":7,)", R"("id":7,"x":)" + number + ",") + "]";
        QVERIFY(!JsonDecode::decodeDirectly<DashboardSummary>(summary));
        QVERIFY(!JsonDecode::decodeDirectly<AdminUser>(user));
        QVERIFY(!JsonDecode::decodeDirectly<QList<DeviceRecord>>(skipped));
        checkBody<DashboardSummary>(summary);
        checkBody<AdminUser>(user);
        checkBody<QList<DeviceRecord>>(skipped);
    }

    // Whatever path reads a body, an integer is never taken for a neighbouring one.
    void inexactIntegersAreRefusedOnEveryPath_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        QTest::newRow("beyond 2^53 as decimal")
            << summaryWithPackageCount("9007199254740993.0") << QStringLiteral("packageCount");
        QTest::newRow("below the 64-bit minimum")
            << summaryWithPackageCount("-9223372036854775809") << QStringLiteral("packageCount");
        QTest::newRow("half next to 2^52")
            << summaryWithPackageCount("4503599627370496.5") << QStringLiteral("packageCount");
        QTest::newRow("in a list")
            << listWithSecondDeviceId("9007199254740993e0") << QStringLiteral("[1].id");
    }
    void inexactIntegersAreRefusedOnEveryPath() {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        const auto decode = [&] {
            if (json.startsWith('['))
                decodeJsonBytes<QList<DeviceRecord>>(json);
            else
                decodeJsonBytes<DashboardSummary>(json);
        };
        QCOMPARE(decodingErrorPath(decode), path);
    }

    // A list as long as the service sends, in a buffer with and without room after its end.
    void longListsWithSharedTexts() {
        const QByteArray json = deviceList(3000);
        const QByteArray exact(json.constData(), json.size());
        QByteArray roomy = json;
        roomy.reserve(json.size() + 256);
        for (const QByteArray& bytes : {exact, roomy}) {
            const auto direct = JsonDecode::decodeDirectly<QList<DeviceRecord>>(bytes);
            QVERIFY(direct.has_value());
            QCOMPARE(direct->size(), 3000);
            QVERIFY(*direct == decodeJson<QList<DeviceRecord>>(JsonDecode::parseDocument(bytes)));
            // Package names repeat: one string each, shared by the records.
            QVERIFY(direct->at(0).packageName.text().isSharedWith(
                std::find_if(direct->begin() + 1, direct->end(), [&](const auto& d) {
                    return d.packageName == direct->at(0).packageName;
                })->packageName.text()));
        }
    }

    // Every member of a user is optional, so "{}" is one: few bytes can ask for many records.
    // Where the memory cannot be had the answer is refused, never written through a null block;
    // a first short record followed by white space reserves little.
    void allocationThatFailsIsAnInvalidAnswer_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<Ending>("ending");
        QTest::newRow("records beyond the limit")
            << emptyUsers(1'000'000) << qsizetype(1'000'000) << Ending::decodingError;
        QTest::newRow("first record, then white space")
            << QByteArray("[{}" + QByteArray(16 << 20, ' ')) << qsizetype(1)
            << Ending::decodingError;
        QTest::newRow("records within the limit")
            << emptyUsers(100'000) << qsizetype(100'000) << Ending::records;
    }
    void allocationThatFailsIsAnInvalidAnswer() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer needs more address space than any limit leaves");
#endif
        QFETCH(QByteArray, json);
        QFETCH(qsizetype, count);
        QFETCH(Ending, ending);
        QCOMPARE(decodeUsersUnderLimit(json, qint64(128) << 20, count), ending);
    }

    // A long list doubles its block as it grows; the block is remapped, never copied, so the
    // list never needs its old block and the new one at once. And where the document path can
    // read an answer, the client reads it too, though the direct path's doubled block may not
    // fit where the document path's exact one does.
    void longListsFitWhereTheDocumentPathFits_data() {
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qint64>("budgetMiB");
        QTest::addColumn<Ending>("ending");
        // Blocks grow to powers of two.
        const qsizetype usersPerMiB = qsizetype((1 << 20) / sizeof(AdminUser));
        // 224 MiB of records in a 256 MiB block: grown by a copy, it needs 128 + 256 MiB at once.
        QTest::newRow("grown in place")
            << Reading::direct << 224 * usersPerMiB << qint64(320) << Ending::records;
        // 144 MiB of records: the document path's exact block fits, the doubled 256 MiB does not.
        QTest::newRow("document path within the limit")
            << Reading::document << 144 * usersPerMiB << qint64(208) << Ending::records;
        QTest::newRow("client within the same limit")
            << Reading::body << 144 * usersPerMiB << qint64(208) << Ending::records;
    }
    void longListsFitWhereTheDocumentPathFits() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer needs more address space than any limit leaves");
#endif
        QFETCH(Reading, reading);
        QFETCH(qsizetype, count);
        QFETCH(qint64, budgetMiB);
        QFETCH(Ending, ending);
        // Lists of "{}" as long as these are refused on their bytes alone; here the memory is
        // the question.
        const qsizetype allowance = JsonDecode::listRecordAllowance();
        JsonDecode::setListRecordAllowance(qsizetype(1) << 40);
        const Ending read =
            decodeUsersUnderLimit(emptyUsers(count), budgetMiB << 20, count, reading);
        JsonDecode::setListRecordAllowance(allowance);
        QCOMPARE(read, ending);
    }

    // A list answer may be as large as a million records need, yet what reading it takes stays
    // within a multiple of its bytes: the records at most the body's size past 32 MiB, also
    // where the direct path gives up on the first record and leaves the rest to the document
    // path. Measured as peak resident memory, with room for the allocator.
    void memoryStaysWithinAMultipleOfTheBody_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Ending>("ending");
        const qint64 listBound = APIClient::defaultMaxListAnswerBytes;
        QTest::newRow("empty objects, as large as a list answer may be")
            << emptyUsersOfSize(listBound) << Ending::decodingError;
        QTest::newRow("empty objects, 64 MiB")
            << emptyUsersOfSize(64 << 20) << Ending::decodingError;
        QTest::newRow("empty objects past 128 MiB, first one unusual")
            << emptyUsersOfSize((qint64(128) << 20) + (1 << 20), R"({"id":1e400})")
            << Ending::decodingError;
        QTest::newRow("empty objects within the allowance")
            << emptyUsers(100'000) << Ending::records;
    }
    void memoryStaysWithinAMultipleOfTheBody() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer's own memory would be measured too");
#endif
        QFETCH(QByteArray, json);
        QFETCH(Ending, ending);
        const qint64 bytes = json.size();
        const qint64 allowed = (qint64(48) << 20) + bytes + bytes / 16;
        const MeasuredReading reading = readUsersMeasured(json, 2 * bytes + (qint64(256) << 20));
        QCOMPARE(reading.ending, ending);
        QVERIFY(reading.peakGrowth >= 0);
        QVERIFY2(reading.peakGrowth <= allowed,
                 qPrintable(QStringLiteral("%1 MiB for %2 MiB of body")
                                .arg(reading.peakGrowth >> 20)
                                .arg(bytes >> 20)));
    }
};

QTEST_GUILESS_MAIN(TestDirectDecode)
#include "tst_DirectDecode.moc"
