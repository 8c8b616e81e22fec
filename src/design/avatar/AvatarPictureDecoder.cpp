#include "AvatarPictureDecoder.h"

#include "AvatarPictureBytes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <cmath>

namespace {

// Deep enough for 16-bit channels with alpha, the widest format the raster readers produce.
constexpr qint64 widestPixelBytes = 8;

// A reader of exactly the recognised format: no other handler (no vector one) gets the bytes,
// and it gets them bounded. Returns the memory the reader takes besides the picture, or -1 when
// there is nothing to read.
qint64 openReader(QBuffer& buffer, QImageReader& reader, const QByteArray& bytes,
                  bool withoutProfile = false) {
    const AvatarPictureBytes::Bounded bounded = AvatarPictureBytes::bound(bytes);
    if (bounded.bytes.isEmpty() || (withoutProfile && bounded.keepsProfile))
        return -1;
    buffer.setData(bounded.bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return -1;
    reader.setDevice(&buffer);
    reader.setFormat(bounded.format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    return reader.canRead() ? bounded.readerBytes : -1;
}

// Formats the smooth scaler reads as they are; any other is first converted to one of them.
bool scalesAsIs(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
        return true;
    default:
        return false;
    }
}

bool isDeep(QImage::Format format) {
    return QImage::toPixelFormat(format).bitsPerPixel() > 32;
}

// What `image` is converted to before it is scaled: 8 bytes a pixel where it has more than 4
// (16-bit colour), else 4, with alpha where it has any.
QImage::Format scalingFormat(const QImage& image) {
    const QImage::Format format = image.format();
    if (scalesAsIs(format))
        return format;
    if (isDeep(format))
        return image.hasAlphaChannel() ? QImage::Format_RGBA64_Premultiplied
                                       : QImage::Format_RGBX64;
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

// The same, as far as its depth goes, for a picture the reader will produce as `format`.
QImage::Format scalingFormat(QImage::Format format) {
    if (scalesAsIs(format))
        return format;
    if (format == QImage::Format_ARGB32)
        return QImage::Format_ARGB32_Premultiplied;
    if (format == QImage::Format_RGBA64)
        return QImage::Format_RGBA64_Premultiplied;
    return isDeep(format) ? QImage::Format_RGBX64 : QImage::Format_RGB32;
}

qint64 imageBytes(const QSize& size, QImage::Format format) {
    const qint64 bits = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to 4 bytes.
    const qint64 line = (qint64(size.width()) * bits + 31) / 32 * 4;
    return line * size.height();
}

// Whether turning a picture of `from` into `to` reuses its memory: same depth, and Qt converts
// those pixels in place (premultiplying the alpha).
bool convertsInPlace(QImage::Format from, QImage::Format to) {
    return from == to ||
           (from == QImage::Format_ARGB32 && to == QImage::Format_ARGB32_Premultiplied) ||
           (from == QImage::Format_RGBA64 && to == QImage::Format_RGBA64_Premultiplied);
}

// A PNG read as 8-bit RGB(A) and not interlaced is scaled by its reader row by row as it is
// read: only the smaller picture is ever held. Any other PNG is read whole first.
bool pngScalesWhileReading(const QByteArray& bytes, QImage::Format format) {
    // The interlace method is the last byte of the header chunk, which always comes first.
    constexpr qsizetype interlaceAt = 8 + 8 + 12;
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) &&
           bytes.size() > interlaceAt && bytes.at(interlaceAt) == 0;
}

// How a picture is read and brought down to the size it is kept at, and the most memory that
// takes at once.
struct ReadPlan {
    // The reader scales while it reads; otherwise the picture is read whole and scaled here.
    bool readerScales = false;
    qint64 peakBytes = 0;
};

// `format` is the format the reader reads the picture in, Format_Invalid when it does not tell.
ReadPlan readPlan(const QByteArray& bytes, const QSize& stored, const QSize& wanted,
                  const QByteArray& type, QImage::Format format) {
    ReadPlan plan;
    const qint64 storedPixels = qint64(stored.width()) * stored.height();
    if (type == "jpeg" && wanted != stored) {
        // It divides each side by at most 8 and keeps it at least the wanted length, so it
        // never decodes more than the larger of those, which it scales down to the wanted size.
        plan.readerScales = true;
        const qint64 eighth = storedPixels / 64 + stored.width() + stored.height();
        const qint64 twiceWanted = qint64(2 * wanted.width()) * (2 * wanted.height());
        plan.peakBytes =
            (std::max(eighth, twiceWanted) + qint64(wanted.width()) * wanted.height()) *
            widestPixelBytes;
        return plan;
    }
    if (type == "png" && wanted != stored && pngScalesWhileReading(bytes, format)) {
        plan.readerScales = true;
        // Besides the smaller picture it keeps a few rows of its own.
        plan.peakBytes = imageBytes(wanted, format) + qint64(stored.width()) * 24;
        return plan;
    }
    if (format == QImage::Format_Invalid) {
        // The GIF and WebP readers do not tell: they read 8-bit RGB(A), which converts in place,
        // and keep a second picture of that size to lay frames over.
        plan.peakBytes =
            (storedPixels + qint64(wanted.width()) * wanted.height()) * widestPixelBytes;
        return plan;
    }
    plan.peakBytes = imageBytes(stored, format);
    if (wanted == stored)
        return plan;
    const QImage::Format scaled = scalingFormat(format);
    if (!convertsInPlace(format, scaled))
        plan.peakBytes += imageBytes(stored, scaled);
    plan.peakBytes += imageBytes(wanted, scaled);
    return plan;
}

} // namespace

int AvatarPictureDecoder::neededSide(qreal drawnSide) {
    qreal ratio = 1;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (const QScreen* screen : screens)
            ratio = std::max(ratio, screen->devicePixelRatio());
    }
    return int(std::ceil(std::max(drawnSide, largestDrawnSide) * ratio));
}

QSize AvatarPictureDecoder::decodedSize(const QSize& stored, int side) {
    const int shorter = std::min(stored.width(), stored.height());
    if (stored.isEmpty() || side <= 0 || shorter <= side)
        return stored;
    const qreal scale = qreal(side) / shorter;
    // Rounded up, so that the shorter side never falls below `side`.
    const auto scaled = [scale, side](int length) {
        return std::max(side, int(std::ceil(length * scale - 1e-6)));
    };
    return {scaled(stored.width()), scaled(stored.height())};
}

QByteArray AvatarPictureDecoder::rasterFormat(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith("BM"))
        return "bmp";
    return {};
}

QList<QByteArray> AvatarPictureDecoder::rasterFormats() {
    return {"png", "jpeg", "gif", "webp", "bmp"};
}

bool AvatarPictureDecoder::isSmallPicture(const QByteArray& bytes) {
    // Reading even the header of a larger file can take long (a GIF's reader walks every frame).
    if (bytes.size() > smallPictureBytes)
        return false;
    QBuffer buffer;
    QImageReader reader;
    // Nor is a colour profile read there: a PNG's may inflate to megabytes.
    if (openReader(buffer, reader, bytes, true) < 0)
        return false;
    const QSize stored = reader.size();
    return stored.isValid() && qint64(stored.width()) * stored.height() <= smallPicturePixels;
}

QImage AvatarPictureDecoder::decode(const QByteArray& bytes, int side) {
    QBuffer buffer;
    QImageReader reader;
    const qint64 readerBytes = openReader(buffer, reader, bytes);
    if (readerBytes < 0)
        return {};
    // Without a size from the header nothing bounds what the reader would take.
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty() ||
        qint64(stored.width()) * stored.height() > maximumStoredPixels)
        return {};
    const QSize wanted = decodedSize(stored, side);
    const ReadPlan plan =
        readPlan(buffer.data(), stored, wanted, reader.format(), reader.imageFormat());
    // Every copy the reading and scaling hold at once counts, not just the picture read.
    if (readerBytes + plan.peakBytes > allocationLimitBytes)
        return {};
    if (plan.readerScales)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize afterRead = decodedSize(image.size(), side);
    if (afterRead == image.size())
        return image;
    // Converted while this is its only owner, so that Qt does it in place where it can; the
    // scaler would otherwise copy it whole before converting.
    image.convertTo(scalingFormat(image));
    return image.scaled(afterRead, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QThreadPool* AvatarPictureDecoder::threadPool() {
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(QStringLiteral("avatarPictures"));
        pool->setMaxThreadCount(2);
    }
    return pool;
}

void AvatarPictureDecoder::raiseReaderAllocationLimit(int mebibytes) {
    const int current = QImageReader::allocationLimit();
    // 0 means no limit at all.
    if (current != 0 && current < mebibytes)
        QImageReader::setAllocationLimit(mebibytes);
}
