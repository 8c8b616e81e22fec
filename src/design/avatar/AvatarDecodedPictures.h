#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>

template <typename T> class QFutureWatcher;

// Pictures that avatar views hold as bytes (the one just uploaded), decoded once for every view
// of the same bytes. A small picture is decoded at once; a larger one on the picture threads
// (AvatarPictureDecoder::threadPool) while the views go on drawing what they had, and decoded()
// tells them when it is there. The last few results are kept with their bytes. GUI thread only.
class AvatarDecodedPictures : public QObject {
    Q_OBJECT

public:
    static AvatarDecodedPictures& shared();

    struct Picture {
        QImage image; // null while decoding, or when the bytes are no picture
        bool decoding = false;
    };
    // The picture of `bytes`, its shorter side at least `side` pixels where it has that many;
    // starts the decode when there is none yet.
    Picture picture(const QByteArray& bytes, int side);
    // Keeps a picture that was decoded elsewhere for `bytes` (as the upload does off the GUI
    // thread), so that views given those bytes draw it at once.
    void remember(const QByteArray& bytes, int side, const QImage& image);

    static constexpr qsizetype keptPictures = 4;

Q_SIGNALS:
    // A decode started by picture() has ended.
    void decoded();

private:
    explicit AvatarDecodedPictures(QObject* parent);

    struct Entry {
        QByteArray bytes;
        int side = 0;
        QImage image;
        QFutureWatcher<QImage>* decoding = nullptr;
    };
    void keep(Entry entry);
    void finished(QFutureWatcher<QImage>* watcher);

    QList<Entry> m_entries;
};
