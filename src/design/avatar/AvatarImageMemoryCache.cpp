/*
 * Reads and writes share one key function, so a picture inserted for a URL is found by it.
 */
#include "AvatarImageMemoryCache.h"

AvatarImageMemoryCache& AvatarImageMemoryCache::shared() {
    static AvatarImageMemoryCache cache;
    return cache;
}

QImage AvatarImageMemoryCache::image(const QUrl& url) const {
    return m_images.value(key(url));
}

void AvatarImageMemoryCache::insert(const QUrl& url, const QImage& image) {
    m_images.insert(key(url), image);
}
