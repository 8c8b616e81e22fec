#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

class QThreadPool;

// Decodes avatar pictures no larger than they are ever drawn. A JPEG is decoded straight at the
// smaller size, so a 12-megapixel photo costs a few milliseconds instead of a full decode, and
// the picture kept takes kilobytes instead of 48 MB. Orientation metadata is not applied, as with
// QImage::fromData.
//
// Only raster formats are read, recognised by their first bytes (PNG, JPEG, GIF, WebP, BMP):
// a vector picture (SVG above all) can take any time and memory to draw, whatever its file size.
// The reader gets the bytes as AvatarPictureBytes bounds them. A picture whose decode would need
// more than allocationLimitBytes, or that has more than maximumStoredPixels, is not decoded at all.
class AvatarPictureDecoder {
public:
    // The largest side, in points, an avatar is drawn at.
    static constexpr qreal largestDrawnSide = 112;
    // Memory a decode may hold at once: the picture as its reader reads it (16-bit channels at 8
    // bytes a pixel), its conversion for the scaler and the scaled copy.
    static constexpr qint64 allocationLimitBytes = 128LL * 1024 * 1024;
    // Beyond this even a format that decodes straight at a smaller size takes too long.
    static constexpr qint64 maximumStoredPixels = 100'000'000;
    // Pictures this small, in pixels and in bytes, decode in well under a millisecond: the GUI
    // thread may do it.
    static constexpr qint64 smallPicturePixels = 256 * 256;
    static constexpr qsizetype smallPictureBytes = 64 * 1024;

    // Pixels the shorter side of a picture needs to fill a square of `drawnSide` points (at
    // least the largest drawn side, so that views of one picture share one decode) on the
    // densest screen. GUI thread only.
    static int neededSide(qreal drawnSide = largestDrawnSide);
    // `stored` scaled down, keeping its aspect ratio, until its shorter side is `side`; a
    // picture already that small keeps its size.
    static QSize decodedSize(const QSize& stored, int side);
    // "png", "jpeg", "gif", "webp" or "bmp" by the first bytes; empty for anything else.
    static QByteArray rasterFormat(const QByteArray& bytes);
    // Every format rasterFormat() answers, in that order.
    static QList<QByteArray> rasterFormats();
    // The picture of `bytes` at decodedSize(…, side); null when the bytes are no raster picture
    // or the picture is over the limits. Any thread.
    static QImage decode(const QByteArray& bytes, int side);
    // Whether `bytes` hold a raster picture of at most smallPicturePixels (read from its header)
    // and smallPictureBytes, without a colour profile.
    static bool isSmallPicture(const QByteArray& bytes);

    // The threads where pictures are decoded and prepared, apart from the application's other
    // work. GUI thread only.
    static QThreadPool* threadPool();
    // Raises Qt's limit of memory for one decoded picture to `mebibytes`, never lowers it. Call
    // on the GUI thread before a decode that needs it is started on another thread.
    static void raiseReaderAllocationLimit(int mebibytes);
};
