/*
 * Applies a language through FrameworkTranslations and reads the resulting texts from real Qt
 * button boxes and a file dialog. The tests cover widgets built after the language is set, widgets
 * that exist when it changes, and the return to Qt's own texts when the object is destroyed. The
 * last test compiles a small table of its own and points the class at that folder. Each test
 * creates its own FrameworkTranslations, but the folder is static state shared between them, so
 * cleanup resets it.
 */
#include "FrameworkTranslations.h"
#include "TestRegistry.h"
#include "TestSettings.h"
#include "TranslationRelease.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Qt's own dialog texts in the interface language, also in dialogs already open.
class TestFrameworkTranslations : public QObject {
    Q_OBJECT

    static QString cancelText(const QDialogButtonBox& box) {
        // The box must have been created with a Cancel button; button() returns null for one it
        // lacks.
        return box.button(QDialogButtonBox::Cancel)->text();
    }

private Q_SLOTS:
    // The folder is set through a static function and would outlive the test that set it; the
    // empty value clears it before the next one runs.
    void cleanup() { FrameworkTranslations::setInstalledFolderForTesting({}); }

    void standardButtonsFollowTheLanguage_data() {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("vi") << AppLanguage(AppLanguage::vi) << "Hủy"
                            << "Mở"
                            << "Đóng";
        QTest::newRow("en") << AppLanguage(AppLanguage::en) << "Cancel"
                            << "Open"
                            << "Close";
    }
    void standardButtonsFollowTheLanguage() {
        QFETCH(AppLanguage, language);
        QFETCH(QString, cancel);
        QFETCH(QString, open);
        QFETCH(QString, close);
        FrameworkTranslations translations;
        translations.apply(language);
        // Built after apply(), so the buttons take the language's texts on creation and can be
        // compared without waiting.
        QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Close);
        QCOMPARE(cancelText(box), cancel);
        QCOMPARE(box.button(QDialogButtonBox::Open)->text(), open);
        QCOMPARE(box.button(QDialogButtonBox::Close)->text(), close);
    }

    void anOpenDialogSwitchesAtOnce() {
        FrameworkTranslations translations;
        translations.apply(AppLanguage::en);
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        box.show();
        QCOMPARE(cancelText(box), QStringLiteral("Cancel"));
        translations.apply(AppLanguage::vi);
        QCOMPARE(translations.language(), AppLanguage(AppLanguage::vi));
        // The box already exists, so its text changes only when it handles the language change;
        // QTRY_COMPARE keeps processing events until that has happened.
        QTRY_COMPARE(cancelText(box), QStringLiteral("Hủy"));
        translations.apply(AppLanguage::en);
        QTRY_COMPARE(cancelText(box), QStringLiteral("Cancel"));
    }

    void goingAwayRestoresQtsOwnTexts() {
        // Declared outside the inner block so that it outlives the translations and can show what
        // their destruction does to its text.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        {
            FrameworkTranslations translations;
            translations.apply(AppLanguage::vi);
            QTRY_COMPARE(cancelText(box), QStringLiteral("Hủy"));
        }
        // The block's end has destroyed the translations, and the text goes from "Hủy" back to
        // Qt's built-in English.
        QTRY_COMPARE(cancelText(box), QStringLiteral("Cancel"));
    }

    // The avatar picker: Qt's own file dialog, with its labels, buttons and columns.
    void filePickerIsTranslated() {
        FrameworkTranslations translations;
        translations.apply(AppLanguage::vi);
        QFileDialog dialog(nullptr, QStringLiteral("Chọn ảnh đại diện"));
        // A native dialog would not have the labels and button box that are looked up by object
        // name below; Qt's own widget dialog does.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChild<QLabel*>("fileNameLabel")->text(), QStringLiteral("&Tên tệp:"));
        QCOMPARE(dialog.findChild<QLabel*>("fileTypeLabel")->text(), QStringLiteral("Loại tệp:"));
        QCOMPARE(dialog.findChild<QLabel*>("lookInLabel")->text(), QStringLiteral("Tìm trong:"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        // The file dialog gives its button a text of its own with a mnemonic, hence "&Mở" here
        // where a plain button box shows "Mở".
        QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Mở"));
        QCOMPARE(cancelText(*buttons), QStringLiteral("Hủy"));
        translations.apply(AppLanguage::en);
        // Only the first comparison waits for the open dialog to take up the change; the button is
        // then expected to have followed already.
        QTRY_COMPARE(dialog.findChild<QLabel*>("fileNameLabel")->text(),
                     QStringLiteral("File &name:"));
        QCOMPARE(cancelText(*buttons), QStringLiteral("Cancel"));
        dialog.reject();
    }

    // Where the system has Qt's own table of the language, its texts come first; the console's
    // table fills in the rest.
    void qtsInstalledTableComesFirst() {
        // Declared before the translations, so the folder with the compiled table is removed only
        // after they are destroyed.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString ts = folder.filePath(QStringLiteral("qtbase_vi.ts"));
        QFile file(ts);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The table holds a single message, and "Thôi" differs from the console's own "Hủy", so
        // the button's text tells which table it came from.
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                   "<TS version=\"2.1\" language=\"vi\"><context><name>QPlatformTheme</name>"
                   "<message><source>Cancel</source><translation>Thôi</translation></message>"
                   "</context></TS>\n");
        // Closing writes the buffered text to disk before releaseTranslations reads the file by
        // its path.
        file.close();
        const QString failure =
            releaseTranslations(ts, folder.filePath(QStringLiteral("qtbase_vi.qm")));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Set before apply(), so the folder is already in place when the language's tables are
        // chosen.
        FrameworkTranslations::setInstalledFolderForTesting(folder.path());
        FrameworkTranslations translations;
        translations.apply(AppLanguage::vi);
        QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        // Cancel is in the installed table and gives "Thôi"; Open is missing there and falls
        // through to the console's "Mở".
        QCOMPARE(cancelText(box), QStringLiteral("Thôi"));
        QCOMPARE(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("Mở"));
    }
};

// Builds its own QApplication, which has to exist before the tests create widgets, and switches to
// isolated settings before the first test runs. The result of qExec is the number of failed tests,
// so zero means success.
PELMAR_TEST_RUNNER(TestFrameworkTranslations) {
    QApplication app(argc, argv);
    useIsolatedSettings();
    TestFrameworkTranslations test;
    // Records the source folder that QTest uses to find test data, as Qt's own QTEST_MAIN does.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FrameworkTranslations.moc"
