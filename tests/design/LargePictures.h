#pragma once

#include "AvatarPictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QSemaphore>
#include <QThreadPool>
#include <QtEndian>
#include <array>

// Large and hostile picture files made in memory, cheaply, for the avatar tests.
namespace LargePictures {

inline quint32 crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

inline QByteArray bigEndian(quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray chunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// A valid PNG whose every row is `row` (without the filter byte). Rows that repeat compress to
// almost nothing, so a picture of many megapixels takes a few hundred kilobytes.
inline QByteArray png(int width, int height, quint8 bitDepth, quint8 colourType,
                      const QByteArray& row) {
    QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height));
    header.append(char(bitDepth)).append(char(colourType)).append(3, '\0');
    QByteArray raw;
    raw.reserve(qsizetype(height) * (row.size() + 1));
    for (int y = 0; y < height; ++y)
        raw.append('\0').append(row);
    // qCompress writes the length first, then the zlib stream that PNG wants.
    const QByteArray zlib = qCompress(raw, 1).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

// Left half red, right half blue, 8-bit RGB: decoded at 4 bytes a pixel.
inline QByteArray redBluePng(int width, int height) {
    QByteArray row;
    row.reserve(qsizetype(width) * 3);
    for (int x = 0; x < width; ++x)
        row.append(x < width / 2 ? QByteArray("\xff\x00\x00", 3) : QByteArray("\x00\x00\xff", 3));
    return png(width, height, 8, 2, row);
}

// One bit a pixel, all black: tiny even at 100 megapixels.
inline QByteArray blackBitmapPng(int width, int height) {
    return png(width, height, 1, 0, QByteArray((width + 7) / 8, '\0'));
}

// 8-bit grey, one byte a pixel: within Qt's own limits at 64 megapixels, yet a full decode and
// scaling of that many pixels takes more than a second.
inline QByteArray greyPng(int width, int height) {
    return png(width, height, 8, 0, QByteArray(width, '\x80'));
}

// 16-bit RGB with alpha, left half red, right half blue: read at 8 bytes a pixel.
inline QByteArray deepRedBluePng(int width, int height) {
    QByteArray row;
    row.reserve(qsizetype(width) * 8);
    for (int x = 0; x < width; ++x)
        row.append(x < width / 2 ? QByteArray("\xff\xff\0\0\0\0\xff\xff", 8)
                                 : QByteArray("\0\0\0\0\xff\xff\xff\xff", 8));
    return png(width, height, 16, 6, row);
}

inline QByteArray littleEndian32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// An 8-bit run-length encoded BMP of grey noise, read as one byte a pixel. Stored as literal
// runs it takes about a byte a pixel, as runs of one grey a few bytes a row.
inline QByteArray runLengthBmp(int width, int height, bool literal) {
    QByteArray data;
    data.reserve(literal ? qsizetype(height) * (width + width / 127 + 4) : qsizetype(height) * 64);
    quint32 noise = 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            const int run = std::min(255, width - x);
            if (!literal || run < 3) {
                data.append(char(run)).append('\x80');
            } else {
                data.append('\0').append(char(run));
                for (int i = 0; i < run; ++i) {
                    noise = noise * 1103515245u + 12345u;
                    data.append(char(noise >> 24));
                }
                // A literal run ends on an even byte.
                if (run % 2)
                    data.append('\0');
            }
            x += run;
        }
        data.append("\0\0", 2);
    }
    data.append("\0\1", 2);
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette.append(char(i)).append(char(i)).append(char(i)).append('\0');
    const QByteArray info =
        littleEndian32(40) + littleEndian32(quint32(width)) + littleEndian32(quint32(height)) +
        QByteArray("\x01\0\x08\0", 4) + littleEndian32(1) + littleEndian32(quint32(data.size())) +
        littleEndian32(2835) + littleEndian32(2835) + littleEndian32(256) + littleEndian32(0);
    const quint32 offset = 14 + quint32(info.size() + palette.size());
    return "BM" + littleEndian32(offset + quint32(data.size())) + littleEndian32(0) +
           littleEndian32(offset) + info + palette + data;
}

// An SVG of `circles` translucent circles, which takes long to draw whatever size it is drawn at.
inline QByteArray circlesSvg(int circles) {
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="224" height="224">)";
    for (int i = 0; i < circles; ++i)
        svg += "<circle cx=\"" + QByteArray::number(i % 224) + "\" cy=\"" +
               QByteArray::number((i / 224) % 224) +
               "\" r=\"40\" fill=\"#3366cc\" "
               "fill-opacity=\"0.05\"/>";
    return svg + "</svg>";
}

// zlib data, as PNG chunks hold it.
inline QByteArray zlib(const QByteArray& raw) {
    return qCompress(raw, 9).mid(4);
}

// A 1×1 red PNG with `count` copies of the chunk `type` holding `data`, before its pixels or,
// with `afterPixels`, between them and the end.
inline QByteArray pngWithChunks(const char* type, const QByteArray& data, int count,
                                bool afterPixels = false) {
    QByteArray header = bigEndian(1) + bigEndian(1);
    header.append(char(8)).append(char(2)).append(3, '\0');
    QByteArray extra;
    const QByteArray one = chunk(type, data);
    extra.reserve(one.size() * count);
    for (int i = 0; i < count; ++i)
        extra += one;
    const QByteArray pixels = chunk("IDAT", zlib(QByteArray("\0\xff\0\0", 4)));
    const QByteArray start = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
    return afterPixels ? start + pixels + extra + chunk("IEND", {})
                       : start + extra + pixels + chunk("IEND", {});
}

// Compressed text of `inflated` zero bytes in a zTXt, iTXt or tEXt chunk's layout.
inline QByteArray textChunkData(const char* type, qsizetype inflated) {
    const QByteArray keyword("Comment\0", 8);
    if (qstrcmp(type, "zTXt") == 0)
        return keyword + '\0' + zlib(QByteArray(inflated, 'a'));
    if (qstrcmp(type, "iTXt") == 0)
        return keyword + QByteArray("\x01\0\0\0", 4) + zlib(QByteArray(inflated, 'a'));
    return keyword + QByteArray(inflated, 'a');
}

// The first bytes of an RGB display profile that declares `length` bytes, no tags, the rest
// zeros: readers inflate all of it before they find it useless.
inline QByteArray iccProfile(quint32 length) {
    QByteArray profile(length, '\0');
    const auto put = [&profile](int at, const QByteArray& bytes) {
        profile.replace(at, bytes.size(), bytes);
    };
    put(0, bigEndian(length));
    put(8, bigEndian(0x02100000));
    put(12, "mntr");
    put(16, "RGB ");
    put(20, "XYZ ");
    put(36, "acsp");
    put(68, bigEndian(0x0000f6d6) + bigEndian(0x00010000) + bigEndian(0x0000d32d));
    return profile;
}

// A JPEG segment: marker, length, data.
inline QByteArray jpegSegment(quint8 marker, const QByteArray& data) {
    QByteArray segment("\xff", 1);
    segment.append(char(marker));
    segment.append(char((data.size() + 2) >> 8)).append(char((data.size() + 2) & 0xff));
    return segment + data;
}

// `jpeg` with `count` copies of `segment` right after its start marker.
inline QByteArray jpegWithSegments(const QByteArray& jpeg, const QByteArray& segment, int count) {
    QByteArray extra;
    extra.reserve(segment.size() * count);
    for (int i = 0; i < count; ++i)
        extra += segment;
    return jpeg.left(2) + extra + jpeg.mid(2);
}

// A plain grey JPEG of `width` × `height`, progressive when asked.
inline QByteArray greyJpeg(int width, int height, bool progressive) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Offsets of the start-of-scan markers of a JPEG, and of its end marker last.
inline QList<qsizetype> jpegScans(const QByteArray& jpeg) {
    QList<qsizetype> scans;
    for (qsizetype i = jpeg.indexOf("\xff\xda"); i >= 0; i = jpeg.indexOf("\xff\xda", i + 2))
        scans.append(i);
    scans.append(jpeg.lastIndexOf("\xff\xd9"));
    return scans;
}

// A progressive JPEG whose last scan (with the tables before it) is repeated until it has
// `scans` scans: each one is another pass over every block of the picture.
inline QByteArray manyScansJpeg(int width, int height, int scans) {
    const QByteArray jpeg = greyJpeg(width, height, true);
    const QList<qsizetype> at = jpegScans(jpeg);
    const qsizetype last = at.at(at.size() - 2);
    // Tables for the last scan come right before it; take them along.
    qsizetype from = last;
    const qsizetype tables = jpeg.lastIndexOf("\xff\xc4", last);
    if (tables > at.at(at.size() - 3))
        from = tables;
    const QByteArray scan = jpeg.mid(from, at.last() - from);
    QByteArray many = jpeg.left(at.last());
    const int have = int(at.size()) - 1;
    many.reserve(many.size() + scan.size() * (scans - have) + 2);
    for (int i = have; i < scans; ++i)
        many += scan;
    return many + "\xff\xd9";
}

// `jpeg` claiming to be `width` × `height`: the reader makes up the missing data, and a
// progressive one keeps every coefficient of that size.
inline QByteArray jpegClaiming(QByteArray jpeg, int width, int height) {
    for (const char sof : {'\xc0', '\xc1', '\xc2'}) {
        const qsizetype at = jpeg.indexOf(QByteArray("\xff", 1) + sof);
        if (at < 0)
            continue;
        jpeg[at + 5] = char(height >> 8);
        jpeg[at + 6] = char(height & 0xff);
        jpeg[at + 7] = char(width >> 8);
        jpeg[at + 8] = char(width & 0xff);
        break;
    }
    return jpeg;
}

// A 64×64 GIF of `frames` frames of one pixel each.
inline QByteArray manyFramesGif(int frames) {
    QByteArray gif("GIF89a\x40\0\x40\0\x80\0\0", 13);
    gif += QByteArray("\xff\0\0\0\0\xff", 6);
    // LZW, minimum code size 2: clear (4), index 0, end (5) in 3-bit codes.
    const QByteArray frame = QByteArray("\x21\xf9\x04\x00\x01\x00\x00\x00", 8) +
                             QByteArray("\x2c\0\0\0\0\x01\0\x01\0\0", 10) +
                             QByteArray("\x02\x02\x44\x01\x00", 5);
    gif.reserve(gif.size() + frame.size() * frames + 1);
    for (int i = 0; i < frames; ++i)
        gif += frame;
    return gif + ';';
}

// A WebP of one red pixel whose colour profile chunk holds `profileBytes` bytes.
inline QByteArray webpWithProfile(qsizetype profileBytes) {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "webp").write(image);
    // RIFF, size, WEBP, then the image chunk.
    const QByteArray imageChunk = plain.mid(12);
    const auto littleEndian = [](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        return QByteArray(bytes, 4);
    };
    const auto riffChunk = [&littleEndian](const char* type, const QByteArray& data) {
        QByteArray c = QByteArray(type, 4) + littleEndian(quint32(data.size())) + data;
        if (data.size() % 2)
            c += '\0';
        return c;
    };
    // Extended header: ICC flag, canvas 1×1 (stored minus one, 24 bits each).
    const QByteArray vp8x = QByteArray("\x20\0\0\0", 4) + QByteArray(6, '\0');
    const QByteArray body = QByteArray("WEBP") + riffChunk("VP8X", vp8x) +
                            riffChunk("ICCP", iccProfile(quint32(profileBytes))) + imageChunk;
    return QByteArray("RIFF") + littleEndian(quint32(body.size())) + body;
}

// `bytes` grown to `size` with zeros after the picture's end, where readers stop.
inline QByteArray paddedTo(QByteArray bytes, qsizetype size) {
    bytes.append(size - bytes.size(), '\0');
    return bytes;
}

// Files that make a reader spend far more than their size before any pixel limit applies, and
// whether the picture in them is still to be shown once what it may spend is bounded.
struct HostileFile {
    const char* name;
    QByteArray bytes;
    bool shown;
};
inline QList<HostileFile> inflatingFiles() {
    const QByteArray jpeg = greyJpeg(64, 64, false);
    const QByteArray filler(65000, 'c');
    return {
        {"400 zTXt chunks of 7.9 MB each",
         pngWithChunks("zTXt", textChunkData("zTXt", 7'900'000), 400), true},
        {"400 iTXt chunks of 7.9 MB each",
         pngWithChunks("iTXt", textChunkData("iTXt", 7'900'000), 400), true},
        {"400 zTXt chunks after the pixels",
         pngWithChunks("zTXt", textChunkData("zTXt", 7'900'000), 400, true), true},
        {"64 tEXt chunks of 60 kB", pngWithChunks("tEXt", textChunkData("tEXt", 60'000), 64), true},
        {"400 colour profiles of 7.9 MB each",
         pngWithChunks("iCCP", QByteArray("icc\0\0", 5) + zlib(iccProfile(7'900'000)), 400), true},
        {"64 unknown chunks of 60 kB", pngWithChunks("prVt", QByteArray(60'000, 'x'), 64), true},
        {"100000 empty unknown chunks", pngWithChunks("prVt", {}, 100'000), true},
        {"64 JPEG comments of 64 kB", jpegWithSegments(jpeg, jpegSegment(0xfe, filler), 64), true},
        {"64 EXIF blocks of 64 kB",
         jpegWithSegments(jpeg, jpegSegment(0xe1, QByteArray("Exif\0\0", 6) + filler), 64), true},
        {"64 colour profile pieces of 64 kB",
         jpegWithSegments(jpeg, jpegSegment(0xe2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + filler),
                          64),
         true},
        {"64 APP5 segments of 64 kB", jpegWithSegments(jpeg, jpegSegment(0xe5, filler), 64), true},
        {"JPEG of 5000 scans", manyScansJpeg(1000, 1000, 5000), false},
        {"progressive JPEG claiming 10000x10000",
         jpegClaiming(greyJpeg(64, 64, true), 10000, 10000), false},
        {"GIF of 10000 frames", manyFramesGif(10'000), true},
        {"WebP with a 4 MB colour profile", webpWithProfile(4'000'000), true},
    };
}

// Keeps every thread of the picture pool busy until released, so that a picture handed to it
// waits: a decode that ran on the GUI thread instead would not wait.
class PictureThreadGate {
public:
    PictureThreadGate() {
        QThreadPool* pool = AvatarPictureDecoder::threadPool();
        m_blockers = pool->maxThreadCount();
        for (int i = 0; i < m_blockers; ++i)
            pool->start([this] { m_open.acquire(); });
    }
    ~PictureThreadGate() {
        release();
        AvatarPictureDecoder::threadPool()->waitForDone();
    }
    void release() {
        m_open.release(m_blockers);
        m_blockers = 0;
    }

private:
    QSemaphore m_open;
    int m_blockers = 0;
};

} // namespace LargePictures
