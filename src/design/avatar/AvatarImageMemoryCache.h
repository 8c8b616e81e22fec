#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QUrl>

// The one in-memory store of avatar pictures, keyed by the full text of their URL. Entries are
// added or replaced, never removed: the cache lives as long as the process, sign-out included.
// Main thread only.
class AvatarImageMemoryCache {
public:
    static AvatarImageMemoryCache& shared();

    // A null image when the URL has no entry.
    QImage image(const QUrl& url) const;
    void insert(const QUrl& url, const QImage& image);
    bool contains(const QUrl& url) const { return m_images.contains(key(url)); }
    int count() const { return int(m_images.size()); }

    static QString key(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

private:
    AvatarImageMemoryCache() = default;

    QHash<QString, QImage> m_images;
};
