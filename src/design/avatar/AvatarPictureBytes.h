#pragma once

#include <QByteArray>

// The bytes of a raster picture as an image reader may be given them. Besides its pixels a file
// can make a reader spend far more than its own size before any pixel limit applies: compressed
// text and colour profiles that inflate to megabytes each (and a PNG may hold hundreds), JPEG
// segments the reader keeps and joins, progressive scans that each pass over every block of the
// picture. So before a reader sees the bytes, what drawing does not need is dropped: of a PNG
// everything but its pixels, transparency, gamma and colour chunks and one small colour profile;
// of a JPEG everything but its picture, one EXIF block (for its orientation), a small colour
// profile and the JFIF and Adobe markers; of a WebP everything but its frames, alpha, animation
// and a small colour profile. A JPEG of more scans than maximumJpegScans is refused. GIF and BMP
// pass as they are: their readers spend no more than the file's size on anything but the first
// frame's pixels. Any thread.
class AvatarPictureBytes {
public:
    // Bytes of colour profile a picture keeps, as stored in the file.
    static constexpr qsizetype profileBudget = 256 * 1024;
    // Encoders write about ten; each one more is another pass over the whole picture.
    static constexpr int maximumJpegScans = 100;

    struct Bounded {
        // What the reader is given; empty when the picture is refused.
        QByteArray bytes;
        // AvatarPictureDecoder::rasterFormat of the bytes.
        QByteArray format;
        // Memory the reader takes besides the picture it returns: a JPEG of several scans keeps
        // every coefficient of the whole picture while it reads them.
        qint64 readerBytes = 0;
        // Bytes of the file the reader is not given.
        qsizetype droppedBytes = 0;
        // A colour profile is among the bytes: a PNG's may still inflate to megabytes.
        bool keepsProfile = false;
    };

    // `bytes` bounded as above: format empty when they are no raster picture, bytes empty when
    // the picture is refused.
    static Bounded bound(const QByteArray& bytes);
};
