/*
 * Runs the avatar preparation on generated pictures and checks what comes out: an upright JPEG
 * named avatar.jpg with a preview and a multipart body, or a refusal. Files are written to a
 * temporary directory and passed to prepare(), which returns upload, refusal, preview and request
 * form in one value; one test hands bytes straight to normalizedAvatarUpload() instead. An upload
 * is expected exactly when the refusal is none. Colours are compared with near() and not for
 * equality, because JPEG is lossy.
 */
#include "../../design/LargePictures.h"
#include "AvatarForm.h"
#include "AvatarPictureBytes.h"
#include "AvatarPictures.h"
#include "AvatarUpload.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace AvatarPictures;

class TestAvatarUpload : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Names may repeat between rows: opening write-only truncates what an earlier row left, even a
    // file stretched to the size limit. The file is closed when it goes out of scope, before the
    // caller uses the path. A failure ends the run through qFatal(), as QVERIFY cannot stand in a
    // function that returns a value.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

private Q_SLOTS:
    // The size column is that of the upright result, 20x40 for the tagged JPEG. The transparent
    // picture must turn white because JPEG has no alpha channel to carry the transparency.
    void picturesBecomeUprightJpegsOnWhite_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("bottomRight");
        QTest::newRow("png") << png() << "me.png" << QSize(40, 20) << QColor(Qt::red)
                             << QColor(Qt::blue);
        QTest::newRow("jpeg turned by its orientation tag")
            << rotatedJpeg() << "photo.JPG" << QSize(20, 40) << QColor(Qt::red) << QColor(Qt::blue);
        QTest::newRow("transparent png on white")
            << transparentPng() << "clear.png" << QSize(16, 16) << QColor(Qt::white)
            << QColor(Qt::white);
    }
    void picturesBecomeUprightJpegsOnWhite() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, bottomRight);
        const auto upload = AvatarUpload::normalizedAvatarUpload(bytes, name);
        QVERIFY(upload);
        QCOMPARE(upload->fileName, QStringLiteral("avatar.jpg"));
        // JPEG data starts with these bytes, so the content is checked and not just the file name.
        QVERIFY(upload->data.startsWith("\xff\xd8\xff"));
        const QImage sent = QImage::fromData(upload->data, "JPEG");
        QCOMPARE(sent.size(), size);
        // The samples sit slightly inside the corners, at (2, 2) and, for the 40x20 picture, at
        // (37, 17).
        QVERIFY(near(sent.pixelColor(2, 2), topLeft));
        QVERIFY(near(sent.pixelColor(size.width() - 3, size.height() - 3), bottomRight));
    }

    // A sparseSize of 0 leaves the file as written. A larger value is the length it is stretched
    // to, so a tiny PNG can probe the byte limit without that many bytes being built in memory.
    void filesAreCheckedBeforeAnythingIsSent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("sparseSize");
        QTest::addColumn<int>("refusal");
        QTest::newRow("picture") << "me.png" << png() << qint64(0)
                                 << int(AvatarUpload::Refusal::none);
        QTest::newRow("document named .png")
            << "report.png" << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n") << qint64(0)
            << int(AvatarUpload::Refusal::notAnImage);
        QTest::newRow("empty file")
            << "empty.jpg" << QByteArray() << qint64(0) << int(AvatarUpload::Refusal::notAnImage);
        QTest::newRow("exactly at the size limit")
            << "huge.png" << png() << AvatarUpload::maximumFileBytes
            << int(AvatarUpload::Refusal::none);
        QTest::newRow("one byte over the size limit")
            << "huge.png" << png() << AvatarUpload::maximumFileBytes + 1
            << int(AvatarUpload::Refusal::tooLarge);
        // Ties the constant to the rows below, which spell out their sizes: 8000x8000 is
        // 64,000,000 pixels and passes, 8000x8001 is 64,008,000 and is refused. When the limit
        // changes, this check fails and those rows have to change with it.
        QCOMPARE(AvatarUpload::maximumPixels, 8000LL * 8000);
        QTest::newRow("exactly at the pixel limit, 8000x8000")
            << "wide.png" << LargePictures::blackBitmapPng(8000, 8000) << qint64(0)
            << int(AvatarUpload::Refusal::none);
        QTest::newRow("one row over the pixel limit, 8000x8001")
            << "wide.png" << LargePictures::blackBitmapPng(8000, 8001) << qint64(0)
            << int(AvatarUpload::Refusal::tooManyPixels);
        // Only raster pictures, recognised by their bytes, whatever their name.
        QTest::newRow("svg") << "circles.svg" << LargePictures::circlesSvg(3) << qint64(0)
                             << int(AvatarUpload::Refusal::notAnImage);
        QTest::newRow("svg of 100000 circles named .png")
            << "circles.png" << LargePictures::circlesSvg(100000) << qint64(0)
            << int(AvatarUpload::Refusal::notAnImage);
        QTest::newRow("compressed svg") << "circles.svgz" << qCompress(LargePictures::circlesSvg(3))
                                        << qint64(0) << int(AvatarUpload::Refusal::notAnImage);
        // TIFF holds raster pictures too, yet it is refused, so the accepted formats are a chosen
        // set and not everything raster.
        QTest::newRow("tiff") << "photo.tiff" << encode(halves(40, 20), "tiff") << qint64(0)
                              << int(AvatarUpload::Refusal::notAnImage);
    }
    void filesAreCheckedBeforeAnythingIsSent() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, sparseSize);
        QFETCH(int, refusal);
        const QString path = write(name, bytes);
        if (sparseSize > 0)
            QVERIFY(QFile::resize(path, sparseSize));
        const AvatarUpload::Prepared prepared = AvatarUpload::prepare(path);
        QCOMPARE(int(prepared.refusal), refusal);
        QCOMPARE(prepared.upload.has_value(), refusal == int(AvatarUpload::Refusal::none));
        if (prepared.upload)
            QCOMPARE(prepared.upload->fileName, QStringLiteral("avatar.jpg"));
        // Only the refusals the user must understand carry a message.
        QCOMPARE(AvatarUpload::refusalText(prepared.refusal) != nullptr,
                 refusal == int(AvatarUpload::Refusal::notAnImage) ||
                     refusal == int(AvatarUpload::Refusal::tooLarge) ||
                     refusal == int(AvatarUpload::Refusal::tooManyPixels));
    }

    // What a file can make the reader spend besides its pixels is bounded before it reads: the
    // picture is sent, or refused when it would take too long or too much memory to read.
    void inflatingFilesAreBoundedBeforeReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sent");
        // The rows come from the list in LargePictures, so a file added there is tried here as
        // well, with its shown flag as the expected outcome.
        for (const LargePictures::HostileFile& file : LargePictures::inflatingFiles())
            QTest::newRow(file.name) << file.bytes << file.shown;
    }
    void inflatingFilesAreBoundedBeforeReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sent);
        // The name has no extension, which leaves only the bytes to tell what the file is. The
        // second argument is the length wanted for the preview's shorter side, as
        // photosUpToTheLimitAreSentWhole() measures.
        const AvatarUpload::Prepared prepared =
            AvatarUpload::prepare(write(QStringLiteral("hostile"), bytes), 224);
        QCOMPARE(prepared.upload.has_value(), sent);
        if (!sent) {
            // Either refusal will do, but tooLarge or unreadable would mean that the file was
            // stopped for some other reason than its content.
            QVERIFY(prepared.refusal == AvatarUpload::Refusal::notAnImage ||
                    prepared.refusal == AvatarUpload::Refusal::tooManyPixels);
            return;
        }
        QVERIFY(prepared.upload->data.startsWith("\xff\xd8\xff"));
        // Nothing of the file's metadata goes along but a colour profile within the budget.
        QVERIFY(prepared.upload->data.size() < 64 * 1024 + AvatarPictureBytes::profileBudget);
        QVERIFY(!prepared.preview.isNull());
    }

    // A 48-megapixel phone photo is sent at its own size; a picture over the pixel limit is
    // refused before it is decoded, with a message of its own.
    void photosUpToTheLimitAreSentWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("refusal");
        QTest::newRow("48 megapixels, 8064x6048")
            << LargePictures::redBluePng(8064, 6048) << QSize(8064, 6048)
            << int(AvatarUpload::Refusal::none);
        QTest::newRow("100 megapixels")
            << LargePictures::blackBitmapPng(10000, 10000) << QSize(10000, 10000)
            << int(AvatarUpload::Refusal::tooManyPixels);
    }
    void photosUpToTheLimitAreSentWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(int, refusal);
        // Keeps the byte limit out of play, so that the pixel count decides: 8064x6048 is
        // 48,771,072 pixels and passes, 10000x10000 is 100,000,000 and does not.
        QVERIFY(bytes.size() < AvatarUpload::maximumFileBytes);
        const AvatarUpload::Prepared prepared =
            AvatarUpload::prepare(write(QStringLiteral("large.png"), bytes), 224);
        QCOMPARE(int(prepared.refusal), refusal);
        if (refusal != int(AvatarUpload::Refusal::none)) {
            QVERIFY(!prepared.upload);
            QVERIFY(prepared.preview.isNull());
            const char* text = AvatarUpload::refusalText(prepared.refusal);
            QVERIFY(text);
            // qstrcmp() returns non-zero for differing strings, so this passes only if the pixel
            // limit has a text other than the one for notAnImage.
            QVERIFY(qstrcmp(text, AvatarUpload::refusalText(AvatarUpload::Refusal::notAnImage)));
            return;
        }
        QVERIFY(prepared.upload);
        QCOMPARE(prepared.upload->fileName, QStringLiteral("avatar.jpg"));
        QBuffer buffer;
        buffer.setData(prepared.upload->data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader sent(&buffer, "jpeg");
        QCOMPARE(sent.size(), size);
        // Reading at an eighth of the size, 1008x756 here, is enough to check two corners and
        // spares the test a full-size image. The full size was already compared through size().
        sent.setScaledSize(size / 8);
        const QImage small = sent.read();
        QVERIFY(near(small.pixelColor(10, 10), Qt::red));
        QVERIFY(near(small.pixelColor(small.width() - 10, small.height() - 10), Qt::blue));
        // The views' picture comes along, decoded no larger than they draw it.
        QCOMPARE(std::min(prepared.preview.width(), prepared.preview.height()), 224);
    }

    // The request's body comes out of the preparation whole, so the GUI thread that sends it
    // never copies the picture; a refused file has none.
    void theRequestBodyIsBuiltWithThePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sent");
        QTest::newRow("png") << "me.png" << png() << true;
        QTest::newRow("jpeg") << "photo.JPG" << rotatedJpeg() << true;
        QTest::newRow("not a picture") << "notes.png" << QByteArray("plain text") << false;
    }
    void theRequestBodyIsBuiltWithThePicture() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sent);
        // Fixes the UUID so that the boundary can be predicted. It is set before prepare(), which
        // builds the body, and cleared right after, ahead of the first check that could return
        // early and leave the fixed value to later tests.
        AvatarForm::setUuidSourceForTesting([] {
            return QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        });
        const AvatarUpload::Prepared prepared = AvatarUpload::prepare(write(name, bytes), 224);
        AvatarForm::setUuidSourceForTesting({});
        QCOMPARE(prepared.upload.has_value(), sent);
        if (!sent) {
            QVERIFY(prepared.form.body.isEmpty());
            return;
        }
        // The UUID is expected in upper case and without braces, unlike the text QUuid::toString()
        // gives by default.
        const QString boundary = QStringLiteral("Boundary-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        QCOMPARE(prepared.form.contentType, "multipart/form-data; boundary=" + boundary.toUtf8());
        QCOMPARE(prepared.form.body,
                 AvatarForm::body(boundary, prepared.upload->data, QStringLiteral("avatar.jpg"),
                                  QStringLiteral("image/jpeg")));
        // Compares addresses, not contents: the form's picture and the upload must share one
        // buffer, and equal bytes in a second buffer would fail. constData() is used because it
        // never detaches, so the check itself makes no copy.
        QCOMPARE(prepared.form.picture.constData(), prepared.upload->data.constData());
    }

    // Nothing was written under this name. Such a path gets a refusal of its own, and
    // refusalText() returns null for it, so there is no message to show.
    void aMissingFileIsDroppedSilently() {
        const AvatarUpload::Prepared prepared = AvatarUpload::prepare(m_dir.filePath("gone.png"));
        QVERIFY(!prepared.upload);
        QCOMPARE(prepared.refusal, AvatarUpload::Refusal::unreadable);
        QVERIFY(!AvatarUpload::refusalText(prepared.refusal));
    }

    // Keeps the offered patterns in step with what prepare() takes: SVG and TIFF are refused
    // there, so they must not be offered here. QVERIFY2 prints the pattern, since a plain failure
    // inside the loop would not say which one it was.
    void thePickerOffersRasterPicturesOnly() {
        const QStringList patterns = AvatarUpload::readablePatterns();
        for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.webp", "*.bmp"})
            QVERIFY2(patterns.contains(QLatin1String(pattern)), pattern);
        for (const char* pattern : {"*.svg", "*.svgz", "*.svg.gz", "*.tiff", "*.tif", "*.ico"})
            QVERIFY2(!patterns.contains(QLatin1String(pattern)), pattern);
    }
};

// Only files and images are handled, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestAvatarUpload)
#include "tst_AvatarUpload.moc"
