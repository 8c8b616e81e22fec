/*
 * Gets the picture of one current URL from the shared memory cache, else by a download and a
 * decode on the picture threads. m_loadedURL names the URL last asked for and m_image its picture,
 * null until there is one. load() starts a transfer, finished() takes its outcome and decode()
 * stores the result; both check that the URL is still current, since load() does not stop earlier
 * transfers. cancel() does, and it makes running decodes stale by raising m_generation.
 */
#include "AvatarImageLoader.h"

#include "AvatarImageMemoryCache.h"
#include "AvatarPictureDecoder.h"

#include <QFutureWatcher>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// One value for all loaders, read as each request is built, so a change leaves running transfers
// alone.
std::chrono::milliseconds& transferTimeout() {
    static std::chrono::milliseconds timeout{60000};
    return timeout;
}

} // namespace

AvatarImageLoader::AvatarImageLoader(QObject* parent)
    : QObject(parent) {}

AvatarImageLoader::~AvatarImageLoader() {
    cancel();
}

void AvatarImageLoader::setTransferTimeout(std::chrono::milliseconds timeout) {
    transferTimeout() = timeout;
}

// Two absent URLs compare equal, so a picture given to show() without a URL is found here too.
QImage AvatarImageLoader::imageFor(const std::optional<QUrl>& url) const {
    return url == m_loadedURL ? m_image : QImage();
}

bool AvatarImageLoader::isDownloading() const {
    return isDecoding() || !m_downloads.isEmpty();
}

void AvatarImageLoader::setImage(const QImage& image) {
    // Null to null is no change, so clearing an empty loader causes no repaint.
    if (image.isNull() && m_image.isNull())
        return;
    m_image = image;
    Q_EMIT imageChanged();
}

void AvatarImageLoader::show(const std::optional<QUrl>& url, const QImage& image) {
    m_loadedURL = url;
    setImage(image);
}

void AvatarImageLoader::load(const std::optional<QUrl>& url) {
    if (!url) {
        m_loadedURL.reset();
        setImage({});
        return;
    }
    // A URL whose picture is null goes on from here, so a failed or cancelled load is tried again.
    if (m_loadedURL == url && !m_image.isNull())
        return;
    // Set before setImage(), so a slot of imageChanged() that asks imageFor() about this URL gets
    // the new state.
    m_loadedURL = url;
    const QImage cached = AvatarImageMemoryCache::shared().image(*url);
    if (!cached.isNull()) {
        setImage(cached);
        return;
    }
    setImage({});

    QNetworkRequest request(*url);
    request.setTransferTimeout(int(transferTimeout().count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Nothing of the user's goes along: no cookies, no stored credentials.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Received on a thread of its own, a piece at a time, and joined on the picture threads:
    // the GUI thread only gets the pieces once they are all there.
    const QUrl requested = *url;
    // Weak: the transfer keeps this callback.
    auto self = std::make_shared<std::weak_ptr<AvatarDownloadThread::Transfer>>();
    // The callback needs the transfer that get() is about to return, so it reads it through
    // `self`, filled in below. It cannot run before that, as this thread's event loop delivers it.
    const std::shared_ptr<AvatarDownloadThread::Transfer> transfer =
        AvatarDownloadThread::instance()->get(
            request, maximumPictureBytes, this,
            [this, self, requested](AvatarDownloadThread::Outcome outcome) {
                finished(self->lock(), requested, std::move(outcome));
            });
    *self = transfer;
    m_downloads.append(transfer);
}

void AvatarImageLoader::cancel() {
    // A running decode is not stopped, only ignored: one started at generation 3 finds 4 when it
    // ends and drops its picture, even if the same URL was loaded again.
    ++m_generation;
    const auto downloads = std::exchange(m_downloads, {});
    // Asks for the existing thread only, so that cancelling does not create one.
    if (AvatarDownloadThread* thread = AvatarDownloadThread::existing())
        for (const std::shared_ptr<AvatarDownloadThread::Transfer>& transfer : downloads)
            thread->cancel(transfer);
}

void AvatarImageLoader::finished(const std::shared_ptr<AvatarDownloadThread::Transfer>& transfer,
                                 const QUrl& url, AvatarDownloadThread::Outcome outcome) {
    m_downloads.removeOne(transfer);
    const bool stillWanted = m_loadedURL == url;
    if (!outcome.answered) {
        // After load(A) and load(B), a failure of A must not clear the picture of B.
        if (stillWanted)
            setImage({});
        return;
    }
    if (!stillWanted)
        return;
    // Error pages get here too, since any status counts as an answer; a null picture from the
    // decoder is dropped in decode().
    decode(std::move(outcome.body), url);
}

void AvatarImageLoader::decode(QList<QByteArray> received, const QUrl& url) {
    // Kept no larger than any avatar draws it: a full-size photo would stay in the shared cache
    // for the life of the process. Decoded off the GUI thread, which goes on handling events.
    auto* watcher = new QFutureWatcher<QImage>(this);
    m_decodes.append(watcher);
    const int generation = m_generation;
    // Connected before setFuture(), so a decode that ends at once is not missed.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url, generation] {
        m_decodes.removeOne(watcher);
        watcher->deleteLater();
        const QImage picture = watcher->result();
        if (generation != m_generation || m_loadedURL != url || picture.isNull())
            return;
        AvatarImageMemoryCache::shared().insert(url, picture);
        setImage(picture);
    });
    // Captures nothing of the loader, so the task can outlast it. A single piece is shared rather
    // than copied, and clearing the list lets go of the separate pieces of a joined body before
    // decoding.
    const auto joinAndDecode = [](QList<QByteArray> pieces, int side) {
        const QByteArray bytes = pieces.size() == 1 ? pieces.first() : pieces.join();
        pieces.clear();
        return AvatarPictureDecoder::decode(bytes, side);
    };
    watcher->setFuture(QtConcurrent::run(AvatarPictureDecoder::threadPool(), joinAndDecode,
                                         std::move(received), AvatarPictureDecoder::neededSide()));
}
