/*
 * Draws an account as a picture or, when there is none, as an initial on a gradient, and decides
 * where the picture comes from. A refresh runs from showEvent() to hideEvent(): refreshAvatar()
 * asks the shared store for the caller's decoded bytes first and falls back to the loader with the
 * resolved URL. Results come back as signals that schedule a repaint or rerun the refresh, and
 * paintEvent() then asks shownPicture() afresh. Setters of the URL or the bytes go through
 * identityMayHaveChanged(), which restarts the refresh when the load ID differs; the others only
 * repaint or resize.
 */
#include "AccountAvatar.h"

#include "AvatarDecodedPictures.h"
#include "AvatarImageLoader.h"
#include "AvatarImageMemoryCache.h"
#include "AvatarPictureDecoder.h"
#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "PreferenceNotifier.h"
#include "ServiceConfig.h"

#include <QCache>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <cmath>

namespace {

std::optional<QUrl> parseWebURL(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return url;
}

// 24 % of the size but at least 16: size 40 gives 9.6 and so 16, size 100 gives 24.
qreal badgeDiameter(qreal size) {
    return std::max(size * 0.24, 16.0);
}

// The picture scaled to fill the shape, keeping its aspect ratio, with smooth edges.
void drawPicture(QPainter* painter, const QPainterPath& shape, const QRectF& square,
                 const QImage& picture) {
    const QSizeF scaled =
        QSizeF(picture.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
    // Centred, so the overflow is cut equally on both sides: a 400 × 200 picture in a 40-point
    // square becomes 80 × 40 and loses 20 points left and right.
    const QRectF target(square.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
    // Large pictures are scaled down once per size and kept, not on every paint.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize wanted = (scaled * ratio).toSize();
    QImage source = picture;
    // Only pictures more than twice as wide as needed go through the cache. At ratio 2 a width of
    // 80 points needs 160 pixels, so a 400-pixel picture is scaled (400 > 320) and a 300-pixel one
    // is drawn directly.
    if (picture.width() > 2 * wanted.width() && wanted.width() > 0) {
        static QCache<QString, QImage> scaledPictures(64);
        // cacheKey() changes when an image's pixels change, so an edited picture cannot hit an old
        // entry. The size in the key keeps screens of different pixel ratio apart.
        const QString key = QString::number(picture.cacheKey()) + QLatin1Char('@') +
                            QString::number(wanted.width()) + QLatin1Char('x') +
                            QString::number(wanted.height());
        if (QImage* hit = scaledPictures.object(key)) {
            source = *hit;
        } else {
            source = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaledPictures.insert(key, new QImage(source));
        }
    }
    // Filling the shape with the picture as brush keeps the edges antialiased, unlike a clip.
    QBrush brush(source);
    // A brush starts at the painter's origin and is measured in image pixels, so it is moved to
    // the target and scaled to it; a 160-pixel source over 80 points gets a factor of 0.5.
    QTransform transform;
    transform.translate(target.x(), target.y());
    transform.scale(target.width() / source.width(), target.height() / source.height());
    brush.setTransform(transform);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(shape);
    painter->restore();
}

} // namespace

// Building a view starts no download: the first showEvent() begins the refresh.
AccountAvatar::AccountAvatar(const QString& username, const QString& role,
                             const std::optional<QString>& avatarURL,
                             const std::optional<QByteArray>& avatarData, qreal size,
                             bool showsChangeBadge, bool square, QWidget* parent)
    : QWidget(parent)
    , m_username(username)
    , m_role(role)
    , m_avatarURL(avatarURL)
    , m_avatarData(avatarData)
    , m_size(size)
    , m_showsChangeBadge(showsChangeBadge)
    , m_square(square)
    , m_loader(new AvatarImageLoader(this)) {
    connect(m_loader, &AvatarImageLoader::imageChanged, this, qOverload<>(&QWidget::update));
    connect(&AvatarDecodedPictures::shared(), &AvatarDecodedPictures::decoded, this,
            &AccountAvatar::bytesDecoded);
    PreferenceNotifier::watch(this, [this] { update(); });
    updateSize();
}

QString AccountAvatar::serviceSiteURL() {
    return QString::fromLatin1(ServiceConfig::origin);
}

// Full http and https URLs are taken as they are; other text is a path below the service origin,
// with the missing slash put in, so "a/b.png" becomes the origin plus "/a/b.png". Blank text gives
// no URL.
std::optional<QUrl> AccountAvatar::resolveAvatarURL(const std::optional<QString>& avatarURL) {
    if (!avatarURL || avatarURL->trimmed().isEmpty())
        return std::nullopt;
    const QString& path = *avatarURL;
    if (path.startsWith(u"http://") || path.startsWith(u"https://"))
        return parseWebURL(path);
    const QString joined =
        serviceSiteURL() + (path.startsWith(u'/') ? QString() : QStringLiteral("/")) + path;
    return parseWebURL(joined);
}

// Without a URL and with 5 bytes the ID is "none|5"; absent and empty bytes both count as 0.
QString AccountAvatar::loadID(const std::optional<QUrl>& url,
                              const std::optional<QByteArray>& data) {
    const QString urlPart = url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("none");
    return urlPart + QLatin1Char('|') + QString::number(data ? data->size() : 0);
}

// Takes a whole grapheme, so a letter with combining marks or an emoji of several code units is
// not split. "  zoe" gives "Z" and a blank name gives "A".
QString AccountAvatar::initial(const QString& username) {
    QString name = username.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("A");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

qreal AccountAvatar::badgeOverhang(qreal size) {
    // The badge moves 8 % of the size out; its 2-point ring adds one more point.
    return size * 0.08 + 1;
}

void AccountAvatar::paint(QPainter* painter, const QPointF& topLeft, qreal size,
                          const QString& username, const QString& role, const QImage& picture,
                          bool square, bool showsChangeBadge) {
    const QRectF box(topLeft, QSizeF(size, size));
    const qreal radius = cornerRadius(size, square);
    const QPainterPath shape = DSPaint::continuousRoundedRect(box, radius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (!picture.isNull()) {
        drawPicture(painter, shape, box, picture);
    } else {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        const bool admin = role == u"admin";
        gradient.setColorAt(0, admin ? DS::warning().color() : DS::accent().color());
        gradient.setColorAt(1, admin ? DS::accent().color() : DS::accentAlt().color());
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawPath(shape);
        painter->setFont(
            DSFont::system(std::max(size * 0.42, 13.0), QFont::Bold, DSFont::Design::rounded));
        painter->setPen(Qt::white);
        painter->drawText(box, Qt::AlignCenter, initial(username));
    }
    // A 1-point pen straddles its path, so the path moves in by 0.5 and the radius with it (20
    // becomes 19.5); the line then stays inside the box.
    QPen outline(DS::border().color(0.9), 1);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(DSPaint::continuousRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5),
                                                     std::max<qreal>(0, radius - 0.5)));
    if (showsChangeBadge) {
        const qreal d = badgeDiameter(size);
        const qreal shift = size * 0.08;
        // At size 40 the diameter is 16 and the shift 3.2, so the badge runs from 27.2 to 43.2,
        // and half of the 2-point ring reaches 44.2. That is the size plus badgeOverhang(); change
        // both together, or the widget clips the ring.
        const QRectF badge(box.right() - d + shift, box.bottom() - d + shift, d, d);
        painter->setPen(Qt::NoPen);
        painter->setBrush(DS::accent().color());
        painter->drawEllipse(badge);
        DSIcon::paint(painter, badge, QStringLiteral("camera.fill"), std::max(size * 0.14, 8.0),
                      DS::accentText().color());
        painter->setPen(QPen(DS::surface().color(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(badge);
    }
    painter->restore();
}

// Runs on each paint and refresh and relies on the store to answer repeated requests from its kept
// entries. After the view has grown, the call may start another decode for the larger side.
AvatarDecodedPictures::Picture AccountAvatar::decodedData() const {
    if (!m_avatarData || m_avatarData->isEmpty())
        return {};
    // Views of the same bytes share one decode; a large picture is decoded off the GUI thread.
    return AvatarDecodedPictures::shared().picture(*m_avatarData,
                                                   AvatarPictureDecoder::neededSide(m_size));
}

// The signal does not say whose bytes are done, so any view with bytes repaints. A waiting refresh
// runs again and goes on waiting if its own bytes are still being decoded.
void AccountAvatar::bytesDecoded() {
    if (!m_avatarData || m_avatarData->isEmpty())
        return;
    update();
    if (m_refreshRunning && m_waitingForData)
        refreshAvatar();
}

// The caller's bytes win over the remote picture. Null from both makes paint() draw the initial.
QImage AccountAvatar::shownPicture() const {
    // While the bytes are being decoded the view goes on drawing what the loader shows.
    const QImage decoded = decodedData().image;
    if (!decoded.isNull())
        return decoded;
    return m_loader->imageFor(resolvedAvatarURL());
}

// Rounded up so that no fraction is cut off: size 40 with the badge gives 44.2 and so 45.
QSize AccountAvatar::sizeHint() const {
    const qreal side = m_size + (m_showsChangeBadge ? badgeOverhang(m_size) : 0);
    const int s = int(std::ceil(side));
    return {s, s};
}

void AccountAvatar::updateSize() {
    setFixedSize(sizeHint());
    update();
}

void AccountAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(&painter, QPointF(0, 0), m_size, m_username, m_role, shownPicture(), m_square,
          m_showsChangeBadge);
}

// Name and role matter only to drawing and are not part of the load ID, so no refresh is needed.
void AccountAvatar::setUsername(const QString& username) {
    m_username = username;
    update();
}

void AccountAvatar::setRole(const QString& role) {
    m_role = role;
    update();
}

void AccountAvatar::setAvatarURL(const std::optional<QString>& avatarURL) {
    m_avatarURL = avatarURL;
    identityMayHaveChanged();
}

void AccountAvatar::setAvatarData(const std::optional<QByteArray>& avatarData) {
    m_avatarData = avatarData;
    update();
    identityMayHaveChanged();
}

// No refresh here: the repaint asks for the bytes at the new size, and while a larger decode runs
// the loader still supplies the picture of the last refresh.
void AccountAvatar::setAvatarSize(qreal size) {
    m_size = size;
    updateSize();
}

void AccountAvatar::setShowsChangeBadge(bool shows) {
    m_showsChangeBadge = shows;
    updateSize();
}

void AccountAvatar::setSquare(bool square) {
    m_square = square;
    update();
}

void AccountAvatar::identityMayHaveChanged() {
    update();
    // A hidden view only keeps the new values; showEvent() refreshes with them later.
    if (!m_refreshRunning || avatarLoadID() == m_runningID)
        return;
    // A new identity cancels the refresh of the old one and starts its own.
    m_loader->cancel();
    // Has to follow cancel(), which would otherwise drop the new download as well.
    refreshAvatar();
}

void AccountAvatar::refreshAvatar() {
    m_refreshRunning = true;
    // Recorded before the early returns, so a setter called while the decode runs compares against
    // this refresh.
    m_runningID = avatarLoadID();
    const std::optional<QUrl> url = resolvedAvatarURL();
    const AvatarDecodedPictures::Picture picture = decodedData();
    // Ends here for now; bytesDecoded() runs the refresh again once the decode is done.
    m_waitingForData = picture.decoding;
    if (picture.decoding)
        return;
    if (!picture.image.isNull()) {
        // The loader holds the picture under the URL, so if the bytes are dropped later, load()
        // finds it and starts no download. The shared cache offers it to other views of that URL.
        m_loader->show(url, picture.image);
        if (url)
            AvatarImageMemoryCache::shared().insert(*url, picture.image);
        return;
    }
    // Reached without bytes or when they are no picture. Without a URL the loader clears what it
    // holds.
    m_loader->load(url);
}

void AccountAvatar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshAvatar();
}

// The loader keeps a picture it already has, but a stopped download starts over at the next show.
// A decode of the bytes goes on in the shared store, and bytesDecoded() then only schedules a
// repaint.
void AccountAvatar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_refreshRunning = false;
    m_waitingForData = false;
    m_loader->cancel();
}
