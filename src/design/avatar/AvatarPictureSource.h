#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <optional>

class AvatarImageLoader;

// Remote avatar pictures for list delegates, which draw many rows without a widget (and so
// without an AccountAvatar) per row. picture() answers from the shared cache or starts one
// download per URL; pictureReady() tells the view to repaint the rows of that URL. A URL whose
// download failed is not tried again by this source.
class AvatarPictureSource : public QObject {
    Q_OBJECT

public:
    explicit AvatarPictureSource(QObject* parent = nullptr);

    // The picture of `url`, or a null image while it is not (or cannot be) loaded.
    QImage picture(const std::optional<QUrl>& url);

Q_SIGNALS:
    void pictureReady(const QUrl& url);

private:
    QHash<QString, AvatarImageLoader*> m_loaders;
};
