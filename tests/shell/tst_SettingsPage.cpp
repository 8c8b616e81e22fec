/*
 * Opens the Settings section by clicking its sidebar row and checks the version line in Vietnamese
 * and in English. The language is stored and reloaded before the sign-in, so the page is built in
 * it.
 */
#include "DSText.h"
#include "ProjectVersion.h"
#include "ShellFixture.h"
#include "SidebarRow.h"
#include "TestMain.h"
#include "WorkspaceSidebar.h"

// The Settings section of the workspace: the preferences card and the console's version.
class TestSettingsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<ShellFixture>(); }
    // The fixture goes first, then the settings are cleared and the kept language is read again;
    // without the reload the language of one row would carry over into the next test.
    void cleanup() {
        f.reset();
        QSettings().clear();
        AppLanguage::reloadStoredPreference();
    }

    void showsTheProjectVersion_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("vi") << "vi"
                            << "Phiên bản";
        QTest::newRow("en") << "en"
                            << "Version";
    }
    void showsTheProjectVersion() {
        QFETCH(QString, language);
        QFETCH(QString, label);
        QSettings().setValue("Pelmar.language", language);
        AppLanguage::reloadStoredPreference();
        f->signInAsAdmin();
        QTest::mouseClick(f->window->sidebar()->row(SidebarSection::settings), Qt::LeftButton);
        QTRY_VERIFY(f->find("appVersion", f->window->sectionScreen()));
        QWidget* version = f->find("appVersion", f->window->sectionScreen());
        QTRY_VERIFY(version->isVisible());
        const QList<DSText*> texts = version->findChildren<DSText*>();
        // The count is checked first so that both indexes below are in range: label at 0, version
        // at 1.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0)->shownText(), label);
        QCOMPARE(texts.at(1)->shownText(), projectVersion());
        // Two empty strings would satisfy the comparison above, so the version must also have
        // text.
        QVERIFY(!projectVersion().isEmpty());
    }
};

PELMAR_TEST_MAIN(TestSettingsPage)
#include "tst_SettingsPage.moc"
