#include "AvatarPictureDecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QList>
#include <QScreen>
#include <cmath>

namespace {

struct Decoded {
    QByteArray bytes;
    int side = 0;
    QImage image;
};

constexpr qsizetype keptDecodes = 4;

// The kept copy also keeps the buffer alive, so an equal pointer means equal bytes.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    return a.constData() == b.constData() || a == b;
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

QImage AvatarPictureDecoder::decode(const QByteArray& bytes, int side) {
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    const QSize wanted = decodedSize(stored, side);
    const bool smaller = stored.isValid() && wanted != stored;
    // The reader's own fallback scaling is not smooth: only handlers that scale well are asked.
    const bool readerScales = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (smaller && readerScales)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize afterRead = decodedSize(image.size(), side);
    if (afterRead != image.size())
        image = image.scaled(afterRead, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage AvatarPictureDecoder::sharedDecode(const QByteArray& bytes, int side) {
    static QList<Decoded> kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (!sameBytes(kept.at(i).bytes, bytes))
            continue;
        const Decoded& hit = kept.at(i);
        // A picture decoded whole, or not at all, would not come out larger either.
        const bool whole =
            hit.image.isNull() || std::min(hit.image.width(), hit.image.height()) < hit.side;
        if (hit.side < side && !whole)
            break;
        kept.move(i, 0);
        return kept.first().image;
    }
    Decoded decoded{bytes, side, decode(bytes, side)};
    kept.removeIf([&bytes](const Decoded& d) { return sameBytes(d.bytes, bytes); });
    kept.prepend(std::move(decoded));
    if (kept.size() > keptDecodes)
        kept.resize(keptDecodes);
    return kept.first().image;
}
