/*
 * Answers a picture from the shared cache, or starts a load for its URL and announces the result
 * through pictureReady.
 */
#include "AvatarPictureSource.h"

#include "AvatarImageLoader.h"
#include "AvatarImageMemoryCache.h"

AvatarPictureSource::AvatarPictureSource(QObject* parent)
    : QObject(parent) {}

QImage AvatarPictureSource::picture(const std::optional<QUrl>& url) {
    if (!url)
        return {};
    const QImage cached = AvatarImageMemoryCache::shared().image(*url);
    if (!cached.isNull())
        return cached;
    const QString key = AvatarImageMemoryCache::key(*url);
    if (m_loaders.contains(key))
        return {};
    auto* loader = new AvatarImageLoader(this);
    // Registered before load(), so that another call for this URL returns a null image instead of
    // starting a second loader.
    m_loaders.insert(key, loader);
    const QUrl requested = *url;
    connect(loader, &AvatarImageLoader::imageChanged, this, [this, loader, requested] {
        if (!loader->image().isNull())
            Q_EMIT pictureReady(requested);
    });
    loader->load(requested);
    return {};
}
