/*
 * Checks that decodeJson fills DashboardSummary and AccountSecurity from JSON and refuses objects
 * with a broken member. Two good objects are built once and stay const: the decode tests read them
 * as they are, while the strictness tests break one member per data row and compare the path and
 * kind of the DecodingError. Qt Test runs each _data slot first and then calls the slot of the
 * same name once per row.
 */
#include "AccountSecurity.h"
#include "DashboardSummary.h"
#include "JsonDecode.h"
#include "JsonText.h"
#include "StrictMembers.h"

#include <QTest>

namespace {

// 4294967300 is 2^32 + 4, so a count cut to 32 bits would come out as 4. The 0 and the -1 must
// pass unchanged: neither counts as missing or out of range.
const QJsonObject summaryJson = jsonValue(R"({"packageCount":3,"keyCount":4294967300,
    "activeDeviceCount":0,"lockedKeyCount":-1,"recentDevices":[]})")
                                    .toObject();
const QJsonObject securityJson =
    jsonValue(R"({"email":"a@b.vn","emailVerified":true,"twoFactorEnabled":false})").toObject();

} // namespace

// The two small strict records: every member required with its JSON type.
class TestDashboardSummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesSummary() {
        const auto summary = decodeJson<DashboardSummary>(summaryJson);
        QCOMPARE(summary.packageCount, 3);
        QCOMPARE(summary.keyCount, qint64(4294967300));
        QCOMPARE(summary.activeDeviceCount, 0);
        QCOMPARE(summary.lockedKeyCount, -1);
    }

    void summaryMembersAreStrict_data() {
        addStrictMemberRows(summaryJson,
                            {"packageCount", "keyCount", "activeDeviceCount", "lockedKeyCount"});
    }
    void summaryMembersAreStrict() {
        QFETCH(QString, member);
        QFETCH(QJsonValue, replacement);
        QFETCH(DecodingError::Kind, kind);
        const QJsonObject broken = withMember(summaryJson, member, replacement);
        expectDecodingError([&] { decodeJson<DashboardSummary>(broken); }, member, kind);
    }

    void decodesSecurity() {
        const auto security = decodeJson<AccountSecurity>(securityJson);
        QCOMPARE(security.email, QStringLiteral("a@b.vn"));
        QCOMPARE(security.emailVerified, true);
        QCOMPARE(security.twoFactorEnabled, false);
    }

    void securityMembersAreStrict_data() {
        addStrictMemberRows(securityJson, {"email", "emailVerified", "twoFactorEnabled"});
    }
    void securityMembersAreStrict() {
        QFETCH(QString, member);
        QFETCH(QJsonValue, replacement);
        QFETCH(DecodingError::Kind, kind);
        const QJsonObject broken = withMember(securityJson, member, replacement);
        expectDecodingError([&] { decodeJson<AccountSecurity>(broken); }, member, kind);
    }

    void firstBrokenMemberInFieldOrderIsReported() {
        expectDecodingError([] { decodeJson<DashboardSummary>(jsonValue("{}")); },
                            QStringLiteral("packageCount"), DecodingError::Kind::keyNotFound);
        // Here email is absent and emailVerified has the wrong type. The error must name email, so
        // the order of the record's fields decides, not which members the object happens to hold.
        expectDecodingError(
            [] { decodeJson<AccountSecurity>(jsonValue(R"({"emailVerified":0})")); },
            QStringLiteral("email"), DecodingError::Kind::keyNotFound);
    }
};

QTEST_GUILESS_MAIN(TestDashboardSummary)
#include "tst_DashboardSummary.moc"
