#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes avatar pictures no larger than they are ever drawn. A JPEG is decoded straight at the
// smaller size, so a 12-megapixel photo costs the GUI thread a few milliseconds instead of a full
// decode, and the picture kept takes kilobytes instead of 48 MB. Orientation metadata is not
// applied, as with QImage::fromData.
class AvatarPictureDecoder {
public:
    // The largest side, in points, an avatar is drawn at.
    static constexpr qreal largestDrawnSide = 112;

    // Pixels the shorter side of a picture needs to fill a square of `drawnSide` points (at
    // least the largest drawn side, so that views of one picture share one decode) on the
    // densest screen. GUI thread only.
    static int neededSide(qreal drawnSide = largestDrawnSide);
    // `stored` scaled down, keeping its aspect ratio, until its shorter side is `side`; a
    // picture already that small keeps its size.
    static QSize decodedSize(const QSize& stored, int side);
    // The picture of `bytes` at decodedSize(…, side); null when the bytes are no picture.
    static QImage decode(const QByteArray& bytes, int side);
    // decode(), shared: the last few results are kept with their bytes, so the views that draw
    // one upload decode it once. GUI thread only.
    static QImage sharedDecode(const QByteArray& bytes, int side);
};
