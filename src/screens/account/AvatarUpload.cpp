#include "AvatarUpload.h"

#include "AvatarForm.h"
#include "AvatarPictureBytes.h"
#include "AvatarPictureDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>

namespace AvatarUpload {

namespace {

QImage decode(const QByteArray& data, Refusal* refusal) {
    *refusal = Refusal::notAnImage;
    // Raster pictures only, recognised by their bytes and bounded before the reader sees them:
    // a vector picture can take any time and memory to draw, whatever its file size.
    const AvatarPictureBytes::Bounded bounded = AvatarPictureBytes::bound(data);
    if (bounded.bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bounded.bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, bounded.format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    // Refused before anything is decoded; the picture is sent at its own pixel size, so there is
    // no smaller way to read it.
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    // A JPEG decodes to four bytes a pixel; one of several scans keeps its coefficients besides.
    if (pixels > maximumPixels ||
        bounded.readerBytes + pixels * 4 > qint64(readerAllocationMiB) * 1024 * 1024) {
        *refusal = Refusal::tooManyPixels;
        return {};
    }
    QImage image = reader.read();
    if (!image.isNull())
        *refusal = Refusal::none;
    return image;
}

// Transparent pixels would come out black in a JPEG; over white they look as they did.
QImage flattenedOnWhite(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setColorSpace(image.colorSpace());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

} // namespace

void allowLargePictures() {
    AvatarPictureDecoder::raiseReaderAllocationLimit(readerAllocationMiB);
}

Prepared normalize(const QByteArray& data, const QString& fileName) {
    allowLargePictures();
    Refusal refusal = Refusal::none;
    QImage image = decode(data, &refusal);
    if (image.isNull())
        return {std::nullopt, refusal, {}, {}};
    image = flattenedOnWhite(image);
    QByteArray jpeg;
    QBuffer out(&jpeg);
    if (!out.open(QIODevice::WriteOnly))
        return {Upload{data, fileName}, Refusal::none, {}, {}};
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(image))
        return {Upload{data, fileName}, Refusal::none, {}, {}};
    out.close();
    return {Upload{jpeg, QString::fromLatin1(uploadFileName)}, Refusal::none, {}, {}};
}

std::optional<Upload> normalizedAvatarUpload(const QByteArray& data, const QString& fileName) {
    return normalize(data, fileName).upload;
}

Prepared prepare(const QString& path, int previewSide) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, Refusal::unreadable, {}, {}};
    if (file.size() > maximumFileBytes)
        return {std::nullopt, Refusal::tooLarge, {}, {}};
    // Read one byte past the limit, so that a file without a known size cannot fill memory.
    const QByteArray data = file.read(maximumFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, Refusal::unreadable, {}, {}};
    if (data.size() > maximumFileBytes)
        return {std::nullopt, Refusal::tooLarge, {}, {}};
    Prepared prepared = normalize(data, QFileInfo(path).fileName());
    if (!prepared.upload)
        return prepared;
    if (previewSide > 0)
        prepared.preview = AvatarPictureDecoder::decode(prepared.upload->data, previewSide);
    prepared.form = AvatarForm::build(prepared.upload->data, prepared.upload->fileName);
    return prepared;
}

const char* refusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::tooLarge:
        return QT_TRANSLATE_NOOP("AppLocalizer", "Ảnh quá lớn: hãy chọn tệp nhỏ hơn 32 MB.");
    case Refusal::notAnImage:
        return QT_TRANSLATE_NOOP("AppLocalizer", "Tệp đã chọn không phải là ảnh đọc được.");
    case Refusal::tooManyPixels:
        return QT_TRANSLATE_NOOP("AppLocalizer",
                                 "Ảnh quá lớn để xử lý: hãy chọn ảnh dưới 64 megapixel.");
    case Refusal::none:
    case Refusal::unreadable:
        break;
    }
    return nullptr;
}

QStringList readablePatterns() {
    QStringList patterns;
    const QMimeDatabase database;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const QByteArray& format : AvatarPictureDecoder::rasterFormats()) {
        if (!readable.contains(format))
            continue;
        const QMimeType type =
            database.mimeTypeForName(QStringLiteral("image/") + QString::fromLatin1(format));
        for (const QString& pattern : type.globPatterns()) {
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return patterns;
}

} // namespace AvatarUpload
