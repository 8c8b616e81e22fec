#pragma once

#include "AvatarDownloadThread.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

// Fetches the picture of one URL at a time for one avatar view and keeps it in `image`. A
// download is a plain GET without any credentials (no token, no cookies), bypassing the
// network cache, with a 60-second idle time-out. Pictures already in AvatarImageMemoryCache are
// shown without a request; downloaded ones are received on AvatarDownloadThread, joined and
// decoded by AvatarPictureDecoder on the picture threads, never on the GUI thread, no larger than
// an avatar is drawn, and added to it. A body of more than maximumPictureBytes is aborted.
//
// Of loads of different URLs the last one wins: a download whose URL is no longer `loadedURL`,
// or that was cancelled, is dropped without touching `image` or the cache, also when it is
// being decoded. Failures, refused pictures included, are silent.
class AvatarImageLoader : public QObject {
    Q_OBJECT

public:
    explicit AvatarImageLoader(QObject* parent = nullptr);
    ~AvatarImageLoader() override;

    QImage image() const { return m_image; }
    std::optional<QUrl> loadedURL() const { return m_loadedURL; }
    // `image` when `url` is the loaded URL (two absent URLs are equal), else a null image.
    QImage imageFor(const std::optional<QUrl>& url) const;

    void load(const std::optional<QUrl>& url);
    // Shows a picture the caller already holds as the one of `url`.
    void show(const std::optional<QUrl>& url, const QImage& image);
    // Aborts the downloads under way and drops the pictures being decoded.
    void cancel();
    // A download, or the decode of one, is under way.
    bool isDownloading() const;
    bool isDecoding() const { return !m_decodes.isEmpty(); }

    // Tests shorten the idle time-out; the default is 60 seconds.
    static void setTransferTimeout(std::chrono::milliseconds timeout);
    static constexpr qint64 maximumPictureBytes = 16 * 1024 * 1024;

Q_SIGNALS:
    void imageChanged();

private:
    void setImage(const QImage& image);
    void finished(const std::shared_ptr<AvatarDownloadThread::Transfer>& transfer, const QUrl& url,
                  AvatarDownloadThread::Outcome outcome);
    void decode(QList<QByteArray> received, const QUrl& url);

    QImage m_image;
    std::optional<QUrl> m_loadedURL;
    QList<std::shared_ptr<AvatarDownloadThread::Transfer>> m_downloads;
    QList<QObject*> m_decodes;
    // Bumped by cancel(): a decode started before it is dropped.
    int m_generation = 0;
};
