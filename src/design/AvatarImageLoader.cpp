/*
 * Fetches the avatar picture for a URL, decodes it on a worker pool and announces it with
 * imageChanged. load() takes it from the shared memory cache if it is there; otherwise the reply's
 * bytes go through take(), finished() and decode(), which caches and shows the result. m_loadedURL
 * names the picture wanted now, and the later stages compare their own URL with it, so an
 * overtaken download or decode changes nothing. The network manager and the time-out are common to
 * all loaders.
 */
#include "AvatarImageLoader.h"

#include "AvatarImageMemoryCache.h"
#include "AvatarPictureDecoder.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

namespace {

constexpr char cancelledProperty[] = "pelmarAvatarCancelled";

// A QPointer, because the manager made here belongs to the application and goes with it;
// networkAccessManager() then finds null and makes another.
QPointer<QNetworkAccessManager>& sharedManager() {
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

std::chrono::milliseconds& transferTimeout() {
    static std::chrono::milliseconds timeout{60000};
    return timeout;
}

} // namespace

AvatarImageLoader::AvatarImageLoader(QObject* parent)
    : QObject(parent) {}

AvatarImageLoader::~AvatarImageLoader() {
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_downloads)) {
        if (!reply)
            continue;
        // Disconnected first: abort() emits finished, whose handler would change m_downloads in
        // the middle of this loop.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void AvatarImageLoader::setNetworkAccessManager(QNetworkAccessManager* manager) {
    sharedManager() = manager;
}

QNetworkAccessManager* AvatarImageLoader::networkAccessManager() {
    if (!sharedManager())
        sharedManager() = new QNetworkAccessManager(QCoreApplication::instance());
    return sharedManager();
}

void AvatarImageLoader::setTransferTimeout(std::chrono::milliseconds timeout) {
    transferTimeout() = timeout;
}

QImage AvatarImageLoader::imageFor(const std::optional<QUrl>& url) const {
    // For a URL other than the current one the image is null, so a view does not draw the picture
    // of an earlier address.
    return url == m_loadedURL ? m_image : QImage();
}

bool AvatarImageLoader::isDownloading() const {
    if (isDecoding())
        return true;
    for (const QPointer<QNetworkReply>& reply : m_downloads)
        if (reply && reply->isRunning())
            return true;
    return false;
}

void AvatarImageLoader::setImage(const QImage& image) {
    // Going from no picture to no picture is no change and emits nothing.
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
    // A URL that has no picture yet goes on, so a load that failed can be tried again.
    if (m_loadedURL == url && !m_image.isNull())
        return;
    m_loadedURL = url;
    const QImage cached = AvatarImageMemoryCache::shared().image(*url);
    if (!cached.isNull()) {
        setImage(cached);
        return;
    }
    // The earlier picture belongs to another URL and must not stay up while this one downloads.
    setImage({});

    QNetworkRequest request(*url);
    request.setTransferTimeout(int(transferTimeout().count()));
    // The manager's own cache is neither read nor filled; only decoded pictures are kept, in
    // AvatarImageMemoryCache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Nothing of the user's goes along: no cookies, no stored credentials.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = networkAccessManager()->get(request);
    m_downloads.append(reply);
    const QUrl requested = *url;
    // Taken as it arrives, a piece at a time, and joined on the picture threads: the whole
    // picture read at the end would be copied in one go on the GUI thread.
    auto received = std::make_shared<QList<QByteArray>>();
    connect(reply, &QNetworkReply::readyRead, this, [reply, received] { take(reply, *received); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, requested, received] {
        // Picks up bytes that are still unread when the reply ends, before the pieces are handed
        // on.
        take(reply, *received);
        finished(reply, requested, std::move(*received));
    });
}

void AvatarImageLoader::take(QNetworkReply* reply, QList<QByteArray>& received) {
    // abort() closes the reply and also leads to finished, so this can be called with nothing left
    // to read.
    if (!reply->isOpen())
        return;
    qint64 total = 0;
    for (const QByteArray& piece : std::as_const(received))
        total += piece.size();
    // Checked before reading, with the waiting bytes counted in, so the pieces kept never add up
    // to more than maximumPictureBytes.
    if (total + reply->bytesAvailable() > maximumPictureBytes) {
        received.clear();
        reply->abort();
        return;
    }
    if (reply->bytesAvailable() > 0)
        received.append(reply->readAll());
}

void AvatarImageLoader::cancel() {
    // A decode already running is not stopped; the new generation makes its result be dropped when
    // it arrives.
    ++m_generation;
    // Iterates over a copy, since abort() can run finished() at once, and that removes the reply
    // from m_downloads.
    const auto downloads = m_downloads;
    for (const QPointer<QNetworkReply>& reply : downloads) {
        if (reply && reply->isRunning()) {
            reply->setProperty(cancelledProperty, true);
            reply->abort();
        }
    }
}

void AvatarImageLoader::finished(QNetworkReply* reply, const QUrl& url,
                                 QList<QByteArray> received) {
    m_downloads.removeAll(reply);
    reply->deleteLater();
    const bool stillWanted = m_loadedURL == url;
    const QNetworkReply::NetworkError error = reply->error();
    // An answer of the server counts whatever its status; a failure of the transfer itself
    // (no connection, time-out, abort) does not.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                          error != QNetworkReply::OperationCanceledError &&
                          error != QNetworkReply::TimeoutError;
    if (!answered) {
        // The late failure of an older URL must leave the picture of the newer one alone.
        if (stillWanted)
            setImage({});
        return;
    }
    if (reply->property(cancelledProperty).toBool() || !stillWanted)
        return;
    decode(std::move(received), url);
}

void AvatarImageLoader::decode(QList<QByteArray> received, const QUrl& url) {
    // Kept no larger than any avatar draws it: a full-size photo would stay in the shared cache
    // for the life of the process. Decoded off the GUI thread, which goes on handling events.
    auto* watcher = new QFutureWatcher<QImage>(this);
    m_decodes.append(watcher);
    const int generation = m_generation;
    // Connected before setFuture(), so that even a job that ends at once is noticed. The watcher
    // is a child of the loader: if the loader goes first, this handler does not run.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url, generation] {
        m_decodes.removeOne(watcher);
        watcher->deleteLater();
        const QImage picture = watcher->result();
        // A body that is no picture, such as an error page, decodes to null and is neither cached
        // nor shown.
        if (generation != m_generation || m_loadedURL != url || picture.isNull())
            return;
        AvatarImageMemoryCache::shared().insert(url, picture);
        setImage(picture);
    });
    // Captures nothing of the loader, which may be gone before the job ends. A single piece is
    // used as it is, without joining, and the list is emptied so that joined pieces are not held
    // during the decode.
    const auto joinAndDecode = [](QList<QByteArray> pieces, int side) {
        const QByteArray bytes = pieces.size() == 1 ? pieces.first() : pieces.join();
        pieces.clear();
        return AvatarPictureDecoder::decode(bytes, side);
    };
    // neededSide() is evaluated here, on the GUI thread, because it reads the screens; the job
    // gets only the number.
    watcher->setFuture(QtConcurrent::run(AvatarPictureDecoder::threadPool(), joinAndDecode,
                                         std::move(received), AvatarPictureDecoder::neededSide()));
}
