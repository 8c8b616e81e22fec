/*
 * Checks the multipart/form-data upload of an avatar down to the byte: the boundary, the content
 * type, the file name in the header and the picture itself. A boundary is normally built from a
 * fresh UUID, so tests that compare a whole form first install a fixed UUID source. That source is
 * shared by the process, which is why it is reset after each test.
 */
#include "AvatarForm.h"

#include <QTest>

class TestAvatarForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty function brings back the normal source. Qt Test calls this after a failed test too,
    // so a fixed UUID can't leak into the next one.
    void cleanup() { AvatarForm::setUuidSourceForTesting({}); }

    void boundaryIsFreshUpperCaseUuid() {
        const QString first = AvatarForm::makeBoundary();
        const QString second = AvatarForm::makeBoundary();
        // 9 characters of "Boundary-" and 36 of the UUID with its hyphens.
        QCOMPARE(first.size(), 45);
        QVERIFY(first.startsWith(QStringLiteral("Boundary-")));
        // QUuid::fromString gives a null UUID for text it can't parse, so this proves that the
        // part after the prefix is a well-formed one.
        QVERIFY(QUuid::fromString(first.mid(9)) != QUuid());
        QCOMPARE(first.mid(9), first.mid(9).toUpper());
        QVERIFY(first != second);

        AvatarForm::setUuidSourceForTesting([] {
            return QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        });
        QCOMPARE(AvatarForm::makeBoundary(),
                 QStringLiteral("Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    }

    void builtFormCarriesItsBoundaryAndType_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("jpeg") << QStringLiteral("avatar.jpg") << QByteArray("image/jpeg");
        // The type follows the file name's extension, with letter case ignored; an extension it
        // doesn't know gives application/octet-stream.
        QTest::newRow("png, any case") << QStringLiteral("Me.PNG") << QByteArray("image/png");
        QTest::newRow("unknown") << QStringLiteral("me.bmp")
                                 << QByteArray("application/octet-stream");
    }
    void builtFormCarriesItsBoundaryAndType() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, type);
        AvatarForm::setUuidSourceForTesting([] {
            return QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        });
        // The length is given because the picture ends in a zero byte, where a plain C string
        // would stop at 15. The line break and the boundary-like text inside have to pass through
        // unchanged.
        const QByteArray picture("\xff\xd8--Boundary-\r\n\x00", 16);
        const AvatarUploadForm form = AvatarForm::build(picture, fileName);
        const QByteArray boundary = "Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
        QCOMPARE(form.contentType, "multipart/form-data; boundary=" + boundary);
        // Each delimiter in the body puts two hyphens before the boundary named in the content
        // type, and the closing one adds two more after it.
        QCOMPARE(form.body, "--" + boundary +
                                "\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"" +
                                fileName.toUtf8() + "\"\r\nContent-Type: " + type + "\r\n\r\n" +
                                picture + "\r\n--" + boundary + "--\r\n");
        // The picture rides along as it is, not as a second copy.
        QCOMPARE(form.picture.constData(), picture.constData());
    }

    // A quotation mark, CR and LF become %22, %0D and %0A, so a name can't end its quoted
    // parameter or start a header line of its own. The percent sign stays as it is, so the result
    // can't be turned back with certainty: a name that already contains %22 looks the same as an
    // escaped quotation mark.
    void fileNameInHeader_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QStringLiteral("me.png") << QByteArray("me.png");
        QTest::newRow("path kept") << QStringLiteral("../x/me.png") << QByteArray("../x/me.png");
        QTest::newRow("non-ASCII as UTF-8")
            << QStringLiteral("ảnh đẹp.jpg")
            << QByteArray("\xe1\xba\xa3nh \xc4\x91\xe1\xba\xb9p.jpg");
        QTest::newRow("quotation mark")
            << QStringLiteral("a\"; name=\"x.png") << QByteArray("a%22; name=%22x.png");
        QTest::newRow("line breaks")
            << QStringLiteral("a\r\nX-Evil: 1\n.png") << QByteArray("a%0D%0AX-Evil: 1%0A.png");
        QTest::newRow("percent kept") << QStringLiteral("100%.png") << QByteArray("100%.png");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void fileNameInHeader() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, written);
        QCOMPARE(AvatarForm::quotedFileName(fileName), written);
        // With the boundary and the type passed in, the body needs no UUID source and takes no
        // type from the file name.
        const QByteArray form =
            AvatarForm::body(QStringLiteral("B"), "x", fileName, QStringLiteral("image/png"));
        QCOMPARE(form, "--B\r\nContent-Disposition: form-data; name=\"avatar\"; filename=\"" +
                           written + "\"\r\nContent-Type: image/png\r\n\r\nx\r\n--B--\r\n");
    }
};

QTEST_GUILESS_MAIN(TestAvatarForm)
#include "tst_AvatarForm.moc"
