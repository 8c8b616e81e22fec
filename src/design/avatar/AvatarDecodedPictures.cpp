#include "AvatarDecodedPictures.h"

#include "AvatarPictureDecoder.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The kept copy also keeps the buffer alive, so an equal pointer means equal bytes.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    return a.constData() == b.constData() || a == b;
}

} // namespace

AvatarDecodedPictures::AvatarDecodedPictures(QObject* parent)
    : QObject(parent) {}

AvatarDecodedPictures& AvatarDecodedPictures::shared() {
    static QPointer<AvatarDecodedPictures> instance;
    if (!instance)
        instance = new AvatarDecodedPictures(QCoreApplication::instance());
    return *instance;
}

AvatarDecodedPictures::Picture AvatarDecodedPictures::picture(const QByteArray& bytes, int side) {
    if (bytes.isEmpty())
        return {};
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry& hit = m_entries.at(i);
        if (!sameBytes(hit.bytes, bytes))
            continue;
        if (hit.decoding)
            return {QImage(), true};
        // A picture decoded whole, or not at all, would not come out larger either.
        const bool whole =
            hit.image.isNull() || std::min(hit.image.width(), hit.image.height()) < hit.side;
        if (hit.side < side && !whole)
            break;
        m_entries.move(i, 0);
        return {m_entries.first().image, false};
    }
    // Bytes that are no raster picture at all are known at once.
    if (AvatarPictureDecoder::rasterFormat(bytes).isEmpty() ||
        AvatarPictureDecoder::isSmallPicture(bytes)) {
        const QImage image = AvatarPictureDecoder::decode(bytes, side);
        keep({bytes, side, image, nullptr});
        return {image, false};
    }
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this,
            [this, watcher] { finished(watcher); });
    watcher->setFuture(QtConcurrent::run(AvatarPictureDecoder::threadPool(),
                                         &AvatarPictureDecoder::decode, bytes, side));
    keep({bytes, side, QImage(), watcher});
    return {QImage(), true};
}

void AvatarDecodedPictures::remember(const QByteArray& bytes, int side, const QImage& image) {
    if (bytes.isEmpty())
        return;
    keep({bytes, side, image, nullptr});
}

void AvatarDecodedPictures::keep(Entry entry) {
    // A decode under way for the same bytes goes on, its result is simply not kept.
    m_entries.removeIf(
        [&entry](const Entry& e) { return !e.decoding && sameBytes(e.bytes, entry.bytes); });
    m_entries.prepend(std::move(entry));
    // Decodes under way stay, whatever their number: views are waiting for them.
    qsizetype kept = 0;
    m_entries.removeIf([&kept](const Entry& e) { return !e.decoding && ++kept > keptPictures; });
}

void AvatarDecodedPictures::finished(QFutureWatcher<QImage>* watcher) {
    watcher->deleteLater();
    const QImage image = watcher->result();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).decoding != watcher)
            continue;
        Entry done = m_entries.takeAt(i);
        done.decoding = nullptr;
        done.image = image;
        keep(std::move(done));
        break;
    }
    Q_EMIT decoded();
}
