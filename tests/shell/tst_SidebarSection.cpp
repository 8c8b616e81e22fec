/*
 * Pins down the sidebar sections and account tabs as values: their raw names, order, titles,
 * symbols and which of them a role may see. Raw names are turned into sections and back, and the
 * lists are compared whole, so a change of order fails as surely as a missing entry. No window is
 * needed.
 */
#include "AccountDetailTab.h"
#include "SidebarSection.h"
#include "TestSettings.h"

#include <QTest>

class TestSidebarSection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }

    void rawValuesRoundTrip() {
        const QStringList names{"dashboard", "packages", "keys",     "devices",
                                "users",     "account",  "security", "settings"};
        // The sizes must agree before the loop, which uses one index for both lists; a section
        // added without its name here stops the test at this line.
        QCOMPARE(SidebarSection::allCases().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const SidebarSection section = SidebarSection::allCases().at(i);
            QCOMPARE(section.rawValue(), names.at(i));
            QCOMPARE(section.id(), names.at(i));
            QCOMPARE(SidebarSection::fromRawValue(names.at(i)), section);
            // A section hashes like its raw name, so the two give the same hash under the default
            // seed.
            QCOMPARE(qHash(section), qHash(names.at(i)));
        }
        // Lookup is exact: a capital letter, a leading space, a cut-off name or a singular finds
        // nothing. The raw text is passed as the message to show which one was accepted.
        for (const char* raw : {"Dashboard", "", " keys", "setting", "user"})
            QVERIFY2(!SidebarSection::fromRawValue(QString::fromUtf8(raw)), raw);
    }

    void accountTabs() {
        QCOMPARE(AccountDetailTab::allCases(),
                 (QList<AccountDetailTab>{AccountDetailTab::account, AccountDetailTab::security}));
        QCOMPARE(AccountDetailTab::fromRawValue("security"),
                 AccountDetailTab(AccountDetailTab::security));
        QCOMPARE(AccountDetailTab(AccountDetailTab::account).id(), QStringLiteral("account"));
        QVERIFY(!AccountDetailTab::fromRawValue("Security"));
        // "settings" names a sidebar section but not an account tab, so the two lookups must not
        // be mixed up.
        QVERIFY(!AccountDetailTab::fromRawValue("settings"));
    }

    void titlesAndSymbols() {
        // Without translation tables a title is its key.
        QCOMPARE(SidebarSection(SidebarSection::account).title(AppLanguage::vi),
                 QStringLiteral("Thông tin tài khoản"));
        QCOMPARE(SidebarSection(SidebarSection::keys).title(AppLanguage::en),
                 QStringLiteral("Keys"));
        QCOMPARE(SidebarSection(SidebarSection::settings).symbol(),
                 QStringLiteral("slider.horizontal.3"));
        QCOMPARE(SidebarSection(SidebarSection::devices).symbol(),
                 QStringLiteral("desktopcomputer"));
    }

    void sectionsByRole_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("showsUsers");
        QTest::newRow("admin") << "admin" << true;
        // The role is compared as it stands: "Admin" and " admin" get the same four sections as
        // "user", without the users section.
        QTest::newRow("Admin") << "Admin" << false;
        QTest::newRow("padded") << " admin" << false;
        QTest::newRow("user") << "user" << false;
        QTest::newRow("empty") << "" << false;
    }
    void sectionsByRole() {
        QFETCH(QString, role);
        QFETCH(bool, showsUsers);
        QList<SidebarSection> expected{SidebarSection::dashboard, SidebarSection::packages,
                                       SidebarSection::keys, SidebarSection::devices};
        // Users comes last, after devices, so an admin has five sections here and any other role
        // tested has four.
        if (showsUsers)
            expected.append(SidebarSection::users);
        QCOMPARE(SidebarSection::availableSections(role), expected);
        QCOMPARE(SidebarSection::accountSections(),
                 (QList<SidebarSection>{SidebarSection::account, SidebarSection::security,
                                        SidebarSection::settings}));
    }
};

QTEST_GUILESS_MAIN(TestSidebarSection)
#include "tst_SidebarSection.moc"
