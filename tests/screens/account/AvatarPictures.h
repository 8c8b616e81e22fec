#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

// Picture files made in memory for the avatar tests.
namespace AvatarPictures {

inline QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

// Left half red, right half blue.
inline QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

inline QByteArray png(int width = 40, int height = 20) {
    return encode(halves(width, height), "png");
}

inline QByteArray transparentPng() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return encode(image, "png");
}

// A JPEG of the two halves, 40 wide and 20 high as stored, whose EXIF orientation tag says it
// is to be shown turned 90° clockwise (20 wide, 40 high, red on top).
inline QByteArray rotatedJpeg() {
    const QByteArray jpeg = encode(halves(40, 20), "jpeg");
    QByteArray exif("Exif\0\0", 6);
    // Big-endian TIFF header, one IFD entry: Orientation (0x0112), SHORT, 1 value, 6.
    exif += QByteArray::fromHex("4d4d002a00000008"
                                "0001"
                                "011200030000000100060000"
                                "00000000");
    QByteArray segment = QByteArray::fromHex("ffe1");
    char length[2];
    qToBigEndian<quint16>(quint16(exif.size() + 2), length);
    segment += QByteArray(length, 2) + exif;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

inline bool near(QColor actual, QColor expected, int tolerance = 24) {
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace AvatarPictures
