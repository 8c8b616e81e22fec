#pragma once

#include "AvatarDecodedPictures.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>
#include <QWidget>
#include <optional>

class AvatarImageLoader;
class QPainter;

// The picture of an account: bytes the caller holds (a picture just uploaded), else the remote
// picture of the account's avatar path or URL fetched by the view's own loader, else the
// account's initial on a gradient chosen by its role. A circle, or a square with corner radius
// 10; an optional camera badge marks it as changeable. Bytes of a large picture are decoded off
// the GUI thread; until they are, the view draws what it drew before (the remote picture or the
// initial).
//
// The view occupies `size` × `size`; with the badge it grows by the badge's overhang at the
// bottom and trailing edges so the badge is not cut off.
class AccountAvatar : public QWidget {
    Q_OBJECT

public:
    AccountAvatar(const QString& username, const QString& role,
                  const std::optional<QString>& avatarURL = std::nullopt,
                  const std::optional<QByteArray>& avatarData = std::nullopt, qreal size = 40,
                  bool showsChangeBadge = false, bool square = false, QWidget* parent = nullptr);

    QString username() const { return m_username; }
    QString role() const { return m_role; }
    std::optional<QString> avatarURL() const { return m_avatarURL; }
    std::optional<QByteArray> avatarData() const { return m_avatarData; }
    qreal avatarSize() const { return m_size; }
    bool showsChangeBadge() const { return m_showsChangeBadge; }
    bool isSquare() const { return m_square; }

    void setUsername(const QString& username);
    void setRole(const QString& role);
    void setAvatarURL(const std::optional<QString>& avatarURL);
    void setAvatarData(const std::optional<QByteArray>& avatarData);
    void setAvatarSize(qreal size);
    void setShowsChangeBadge(bool shows);
    void setSquare(bool square);

    std::optional<QUrl> resolvedAvatarURL() const { return resolveAvatarURL(m_avatarURL); }
    QString avatarLoadID() const { return loadID(resolvedAvatarURL(), m_avatarData); }
    AvatarImageLoader* loader() const { return m_loader; }
    // The picture drawn now, null while the fallback is drawn.
    QImage shownPicture() const;

    // The public web origin of the service, base of relative avatar paths.
    static QString serviceSiteURL();
    static std::optional<QUrl> resolveAvatarURL(const std::optional<QString>& avatarURL);
    static QString loadID(const std::optional<QUrl>& url, const std::optional<QByteArray>& data);
    static QString initial(const QString& username);
    static qreal cornerRadius(qreal size, bool square) { return square ? 10 : size * 0.5; }
    // How far the badge stands out past the square at the bottom and trailing edges.
    static qreal badgeOverhang(qreal size);

    // Drawing shared with list delegates: `picture` may be null for the fallback; the square
    // starts at `topLeft`.
    static void paint(QPainter* painter, const QPointF& topLeft, qreal size,
                      const QString& username, const QString& role, const QImage& picture,
                      bool square, bool showsChangeBadge);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AvatarDecodedPictures::Picture decodedData() const;
    void bytesDecoded();
    void identityMayHaveChanged();
    void refreshAvatar();
    void updateSize();

    QString m_username;
    QString m_role;
    std::optional<QString> m_avatarURL;
    std::optional<QByteArray> m_avatarData;
    qreal m_size;
    bool m_showsChangeBadge;
    bool m_square;
    AvatarImageLoader* m_loader;
    QString m_runningID;
    bool m_refreshRunning = false;
    // The refresh waits for the bytes to be decoded.
    bool m_waitingForData = false;
};
