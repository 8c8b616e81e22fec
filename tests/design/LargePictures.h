#pragma once

#include "AvatarPictureDecoder.h"

#include <QByteArray>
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
