#include "AppLanguage.h"
#include "AppLocalizer.h"
#include "TestSettings.h"

#include <QTest>

// One term per concept in each language: texts that name the same thing read the same, and a
// button column writes its object the way the fixed texts beside it do ("Xóa Key", "Xóa Device").
class TestTerminology : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        AppLocalizer::setResourceRootForTesting({});
    }

    void sameConceptSameWords_data() {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reads");
        struct Row {
            AppLanguage::Value language;
            const char* text;
            const char* reads;
        };
        const Row rows[] = {
            // The role: the picker's word is the badge's.
            {AppLanguage::vi, "Admin", "Admin"},
            {AppLanguage::vi, "Administrator", "Admin"},
            {AppLanguage::vi, "User", "User"},
            {AppLanguage::vi, "Users", "User"},
            {AppLanguage::en, "Admin", "Administrator"},
            {AppLanguage::en, "Administrator", "Administrator"},
            // The package sheet's switches say ON and OFF, like its untranslated chips.
            {AppLanguage::vi, "Bảo trì: ON", "Bảo trì: ON"},
            {AppLanguage::vi, "Guest: ON", "Khách: ON"},
            {AppLanguage::vi, "Guest: OFF", "Khách: OFF"},
            {AppLanguage::en, "Bảo trì: OFF", "Maintenance: OFF"},
            {AppLanguage::en, "Guest: OFF", "Guest: OFF"},
            // Devices are "device" in Vietnamese, as in "Xóa Device" and "Không có device nào
            // khớp.". A title, caption or label names a term as the sidebar and the buttons do;
            // sentences, prompts and placeholders write it in lower case, as the Vietnamese texts
            // of the console themselves do.
            {AppLanguage::vi, "Device", "Device"},
            {AppLanguage::vi, "Devices", "Device"},
            {AppLanguage::vi, "Max Devices:", "Số Device tối đa:"},
            {AppLanguage::vi, "Device Detail", "Chi tiết Device"},
            {AppLanguage::vi, "Device UDID", "UDID của Device"},
            {AppLanguage::vi, "Key Detail", "Chi tiết Key"},
            {AppLanguage::vi, "Key Code", "Mã Key"},
            {AppLanguage::vi, "Key type", "Loại Key"},
            {AppLanguage::vi, "Max Packages", "Số Package tối đa"},
            {AppLanguage::vi, "Max Keys:", "Số Key tối đa:"},
            {AppLanguage::vi, "Xóa key này?", "Xóa key này?"},
            {AppLanguage::vi, "Delete this user?", "Xóa user này?"},
            {AppLanguage::vi, "No devices yet", "Chưa có device nào"},
            // A field's placeholder reads as its caption.
            {AppLanguage::vi, "Package name", "Tên package"},
            {AppLanguage::vi, "Tên package", "Tên package"},
            // The sheets' button columns.
            {AppLanguage::vi, "Lock Key", "Khóa Key"},
            {AppLanguage::vi, "Unlock Key", "Mở khóa Key"},
            {AppLanguage::vi, "Reset Key", "Reset Key"},
            {AppLanguage::vi, "Xóa Key", "Xóa Key"},
            {AppLanguage::vi, "Lock Device", "Khóa Device"},
            {AppLanguage::vi, "Unlock Device", "Mở khóa Device"},
            {AppLanguage::en, "Lưu thay đổi", "Save Changes"},
            {AppLanguage::en, "Save Changes", "Save Changes"},
            {AppLanguage::en, "Lưu thời gian", "Save Expiry"},
            // The expiry of a key.
            {AppLanguage::vi, "Expiry", "Thời hạn"},
            {AppLanguage::vi, "Thời hạn", "Thời hạn"},
            {AppLanguage::en, "No time", "No expiry"},
            // The first section: the sidebar's word is the page's.
            {AppLanguage::vi, "Dashboard", "Tổng quan"},
            {AppLanguage::en, "Tổng quan", "Dashboard"},
        };
        for (const Row& row : rows)
            QTest::addRow("%s %s", qPrintable(AppLanguage(row.language).rawValue()), row.text)
                << AppLanguage(row.language) << QString::fromUtf8(row.text)
                << QString::fromUtf8(row.reads);
    }
    void sameConceptSameWords() {
        QFETCH(AppLanguage, language);
        QFETCH(QString, text);
        QFETCH(QString, reads);
        QCOMPARE(AppLocalizer::localized(text, language), reads);
    }
};

QTEST_GUILESS_MAIN(TestTerminology)
#include "tst_Terminology.moc"
