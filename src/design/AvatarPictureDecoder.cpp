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

// Memory the reader will take for a picture of `stored` pixels read at `wanted`. Only the JPEG
// reader scales while it decodes; the others (PNG too) decode the whole picture first.
qint64 readAllocation(const QSize& stored, const QSize& wanted, const QByteArray& format) {
    const qint64 storedPixels = qint64(stored.width()) * stored.height();
    if (format != "jpeg" || wanted == stored)
        return storedPixels * widestPixelBytes;
    // It divides each side by at most 8 and keeps it at least the wanted length, so it never
    // decodes more than the larger of those.
    const qint64 eighth = storedPixels / 64 + stored.width() + stored.height();
    const qint64 twiceWanted = qint64(2 * wanted.width()) * (2 * wanted.height());
    return std::max(eighth, twiceWanted) * widestPixelBytes;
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
    // The reader's own fallback scaling is not smooth: only handlers that scale well are asked.
    const bool readerScales = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (readerBytes + readAllocation(stored, wanted, reader.format()) > allocationLimitBytes)
        return {};
    if (wanted != stored && readerScales)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize afterRead = decodedSize(image.size(), side);
    if (afterRead != image.size())
        image = image.scaled(afterRead, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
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
