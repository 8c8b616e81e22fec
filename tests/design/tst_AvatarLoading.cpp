/*
 * Exercises avatar pictures end to end: how the address, load identity and initial are derived,
 * how a loader fetches from a local socket server, and how the bytes are bounded, decoded and
 * drawn. init() gives each test row a fresh PictureServer; routes are set first, then a loader,
 * source or view asks for a URL, and the test spins the event loop until the state settles.
 * Results pass through one shared in-memory cache keyed by URL, so paths are kept distinct. Tests
 * about threads close a gate on the picture threads first, and release it to let decoding go on.
 */
#include "AccountAvatar.h"
#include "AvatarImageLoader.h"
#include "AvatarImageMemoryCache.h"
#include "AvatarPictureBytes.h"
#include "AvatarPictureDecoder.h"
#include "AvatarPictureSource.h"
#include "DS.h"
#include "DesignTestSupport.h"
#include "LargePictures.h"
#include "PictureServer.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkReply>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Encodes an 8 x 8 picture of one colour. The buffer writes straight into the array it points to,
// so no copy is needed at the end. A format Qt has no writer for leaves the array empty, which
// matters for the WebP and TIFF rows further down.
QByteArray encoded(const QColor& color, const char* format) {
    QImage image(QSize(8, 8), QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray png(const QColor& color) {
    return encoded(color, "PNG");
}

// Uncompressed, so two colours give the same number of bytes.
QByteArray bmp(const QColor& color) {
    return encoded(color, "BMP");
}

// The delay counts on the server's side and holds the answer back, which lets a test act while the
// download is still open. Zero answers without holding back.
PictureServer::Route picture(const QColor& color, int delay = 0) {
    PictureServer::Route route;
    route.body = png(color);
    route.delayMilliseconds = delay;
    return route;
}

// Integer halves pick one real pixel: (4, 4) for the 8 x 8 pictures. A null image has no such
// pixel and gives an invalid colour, so comparing it with a real colour fails rather than crashes.
QColor centreOf(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QByteArray encodedPicture(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A photo-sized picture with four coloured quarters: red, blue / green, yellow.
QImage quarters(const QSize& size) {
    // The image starts with undefined pixels, so the four rectangles have to cover it completely.
    // The right and lower ones take size minus half, which picks up the odd column or row: a width
    // of 5 splits into 2 and 3.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::blue);
    painter.fillRect(0, h, w, size.height() - h, Qt::green);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// The colours at the centres of the four quarters.
QList<QColor> quarterColours(const QImage& image) {
    // Samples at one and three quarters of each side, in the order quarters() paints them. For
    // 3000 x 2000 the points are (750, 500), (2250, 500), (750, 1500) and (2250, 1500), far from
    // the edges that scaling and JPEG compression blur. Being relative, the same points serve a
    // scaled copy.
    QList<QColor> colours;
    for (const auto& [x, y] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}})
        colours.append(image.pixelColor(image.width() * x / 4, image.height() * y / 4));
    return colours;
}

// A JPEG whose metadata says "turn 90° clockwise to show".
QByteArray withRotationTag(QByteArray jpeg) {
    // The data holds NUL bytes, so its length is passed explicitly; otherwise the array would end
    // after "Exif". The sum lists the parts in order and comes to 32 bytes. It has to be changed
    // together with the literal.
    const QByteArray exif = QByteArray("Exif\0\0MM\0*\0\0\0\x08\0\x01"
                                       "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0",
                                       6 + 8 + 2 + 12 + 4);
    QByteArray segment("\xff\xe1", 2);
    // A JPEG segment states its length in two bytes, high byte first, and counts those two bytes
    // as well: 32 + 2 = 34 is written as 0x00 0x22.
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xff));
    // The first two bytes of a JPEG are its start marker, which has to stay in front, so the
    // segment goes in right behind it.
    jpeg.insert(2, segment + exif);
    return jpeg;
}

// Counts the events the GUI thread handles for network replies while it is installed on the
// application.
class ReplyEventCounter : public QObject {
public:
    // Read by the test after the filter is removed; zero means that the GUI thread took no part in
    // receiving.
    int events = 0;

protected:
    // A filter on the application object sees events only for objects that live in the
    // application's own thread. A reply living on a download thread therefore goes uncounted,
    // which is exactly the difference the test looks for.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<QNetworkReply*>(watched))
            ++events;
        // The base class returns false, so the event still reaches its receiver. Watching must not
        // change how the download behaves.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt Test calls the private slots by name: initTestCase() once, init() and cleanup() around every
// row, and each function ending in _data to supply the rows of its namesake.
class TestAvatarLoading : public QObject {
    Q_OBJECT

private:
    // Lives for one test row. Request counts and routes therefore start empty in each, and a test
    // can compare against exact totals.
    PictureServer* m_server = nullptr;

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() {
        resetDesignPreferences();
        // The time-out is a static setting that outlives a test, and silentServerTimesOut() lowers
        // it to 300 ms. Setting it back here keeps a test that stopped halfway from shortening the
        // downloads of the next.
        AvatarImageLoader::setTransferTimeout(std::chrono::milliseconds(60000));
        m_server = new PictureServer(this);
        QVERIFY(m_server->listen());
    }
    void cleanup() {
        // Runs after a failed test too. Deleting here, rather than leaving it to the parent,
        // closes the socket between rows; the parent covers only a server that was left over at
        // the end.
        delete m_server;
        m_server = nullptr;
    }

    // --- what the view derives from its fields ---

    void resolvesAvatarURLs_data() {
        // The expected addresses are built from the same site constant the view uses, so the rows
        // check the joining rule and do not depend on which site is configured.
        const QString site = AccountAvatar::serviceSiteURL();
        QTest::addColumn<QVariant>("avatarURL");
        QTest::addColumn<QString>("resolved");
        // An invalid variant stands for "no value at all", while a variant holding an empty string
        // is a value that is present but blank. Both must end without a URL, which the second
        // column writes as an empty string.
        QTest::newRow("absent") << QVariant() << QString();
        QTest::newRow("empty") << QVariant(QString()) << QString();
        QTest::newRow("spaces") << QVariant(QStringLiteral("   \n")) << QString();
        QTest::newRow("https") << QVariant(QStringLiteral("https://cdn.example.com/a.png"))
                               << QStringLiteral("https://cdn.example.com/a.png");
        QTest::newRow("http") << QVariant(QStringLiteral("http://cdn.example.com/a.png?v=2"))
                              << QStringLiteral("http://cdn.example.com/a.png?v=2");
        QTest::newRow("relative") << QVariant(QStringLiteral("uploads/a.png"))
                                  << site + QStringLiteral("/uploads/a.png");
        QTest::newRow("leading slash") << QVariant(QStringLiteral("/uploads/a.png"))
                                       << site + QStringLiteral("/uploads/a.png");
        // The scheme test is case-sensitive: only lower-case http and https count as complete
        // addresses, and anything else is joined to the site as a path.
        QTest::newRow("capital scheme is a path")
            << QVariant(QStringLiteral("HTTPS://cdn.example.com/a.png"))
            << site + QStringLiteral("/HTTPS://cdn.example.com/a.png");
        // It has a known scheme, so it is not joined to the site, but with no host there is
        // nothing to fetch and the result is empty.
        QTest::newRow("no host") << QVariant(QStringLiteral("https://")) << QString();
    }
    void resolvesAvatarURLs() {
        QFETCH(QVariant, avatarURL);
        QFETCH(QString, resolved);
        // Qt Test columns carry the optional as a variant; validity decides between nullopt and a
        // string, which keeps the "absent" and "empty" rows apart.
        const std::optional<QString> input =
            avatarURL.isValid() ? std::optional<QString>(avatarURL.toString()) : std::nullopt;
        const std::optional<QUrl> url = AccountAvatar::resolveAvatarURL(input);
        if (resolved.isEmpty()) {
            QVERIFY(!url);
        } else {
            QVERIFY(url);
            // Both sides go through QUrl and are compared fully encoded, so a difference in
            // escaping alone cannot fail the row.
            QCOMPARE(url->toString(QUrl::FullyEncoded),
                     QUrl(resolved).toString(QUrl::FullyEncoded));
            // One slash between site and path, never two.
            QVERIFY(!url->path().startsWith(QStringLiteral("//")));
        }
    }

    // The identity is the URL or "none", a bar, and the byte count or 0. A view restarts its
    // refresh when this string changes. Only the length of the bytes counts: 1234 bytes give
    // "|1234" whatever they hold, and bytesWinAndSeedTheCache() builds on that.
    void loadIdentity() {
        QCOMPARE(AccountAvatar::loadID(std::nullopt, std::nullopt), QStringLiteral("none|0"));
        const QUrl url(QStringLiteral("https://cdn.example.com/a.png"));
        QCOMPARE(AccountAvatar::loadID(url, std::nullopt),
                 QStringLiteral("https://cdn.example.com/a.png|0"));
        QCOMPARE(AccountAvatar::loadID(url, QByteArray(1234, 'x')),
                 QStringLiteral("https://cdn.example.com/a.png|1234"));
        QCOMPARE(AccountAvatar::loadID(std::nullopt, QByteArray(7, 'x')), QStringLiteral("none|7"));
        // A blank address must count as absent here as well; were the raw string used, the
        // identity would start with two spaces and a load would be tied to no real URL.
        AccountAvatar blank(QStringLiteral("a"), QStringLiteral("user"), QStringLiteral("  "));
        QCOMPARE(blank.avatarLoadID(), QStringLiteral("none|0"));
    }

    void initials_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << "minh"
                               << "M";
        QTest::newRow("leading spaces") << "  \tminh"
                                        << "M";
        // With no visible character to take, the initial falls back to "A", so the placeholder is
        // not left empty. A name of whitespace only is trimmed down to the same case.
        QTest::newRow("empty") << ""
                               << "A";
        QTest::newRow("blank") << " \n "
                               << "A";
        QTest::newRow("accented") << "ánh"
                                  << "Á";
        // The accent is a separate code unit after the letter. Taking just the first unit would
        // give a bare "E"; the expected result keeps both units, so the initial has to be cut at a
        // character boundary as the reader sees it.
        QTest::newRow("combining mark")
            << QStringLiteral("e\u0301lan") << QStringLiteral("E\u0301");
        QTest::newRow("digit") << "7up"
                               << "7";
    }
    void initials() {
        QFETCH(QString, username);
        QFETCH(QString, initial);
        QCOMPARE(AccountAvatar::initial(username), initial);
    }

    void shapesAndBadge() {
        // The flag chooses between a fixed radius of 10 and half the side. Half of 40 is 20, which
        // turns the shape into a circle.
        QCOMPARE(AccountAvatar::cornerRadius(112, true), 10.0);
        QCOMPARE(AccountAvatar::cornerRadius(40, false), 20.0);
        AccountAvatar plain(QStringLiteral("a"), QStringLiteral("user"), std::nullopt, std::nullopt,
                            34);
        QCOMPARE(plain.sizeHint(), QSize(34, 34));
        // The badge stands out past the square and must not be cut off.
        AccountAvatar badged(QStringLiteral("a"), QStringLiteral("user"), std::nullopt,
                             std::nullopt, 112, true, true);
        // The badge offset is 8% of the side: 112 + 8.96 + 1 = 121.96, so the hint has to be at
        // least 122 wide. The plain avatar above asks for exactly its side.
        QVERIFY(badged.sizeHint().width() >= 112 + 112 * 0.08 + 1);
        const QImage image = render(&badged);
        // Just outside the square at the bottom-trailing corner lies the badge's accent fill.
        const qreal d = 112 * 0.24;
        // With d = 26.88 the badge centre is 112 - 13.44 + 8.96 = 107.52, cut to 107. Going 8 down
        // gives (107, 115): below the square, which ends at 112, yet within the badge's radius of
        // 13.44. The shift also keeps the sample away from the very centre of the badge.
        const QPoint inBadge(int(112 - d / 2 + 112 * 0.08), int(112 - d / 2 + 112 * 0.08) + 8);
        QVERIFY(near(image.pixelColor(inBadge), DS::accent().color(), 12));
    }

    void fallbackGradientFollowsTheRole_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("admin") << "admin" << true;
        // The role is compared exactly, so a capital letter gives the colours of an ordinary
        // account.
        QTest::newRow("Admin") << "Admin" << false;
        QTest::newRow("user") << "user" << false;
    }
    void fallbackGradientFollowsTheRole() {
        QFETCH(QString, role);
        QFETCH(bool, admin);
        // No URL and no bytes are given, so nothing can cover the gradient and the drawing does
        // not depend on a download.
        AccountAvatar avatar(QString(), role, std::nullopt, std::nullopt, 112, false, true);
        const QImage image = render(&avatar);
        // The two samples mirror each other across the diagonal (14 + 97 = 111, the last pixel).
        // They lie inside the corners and clear of the initial in the middle. Being a little way
        // along the gradient, they differ slightly from its end colours, hence the wide tolerance
        // of 30.
        const QColor start = image.pixelColor(14, 14);
        const QColor end = image.pixelColor(97, 97);
        QVERIFY(near(start, admin ? DS::warning().color() : DS::accent().color(), 30));
        QVERIFY(near(end, admin ? DS::accent().color() : DS::accentAlt().color(), 30));
    }

    // --- the loader against a real socket ---

    void downloadsOnceWithoutCredentials() {
        m_server->setRoute(QStringLiteral("/a.png"), picture(Qt::red));
        AvatarImageLoader loader;
        const QUrl url = m_server->url(QStringLiteral("/a.png"));
        loader.load(url);
        // load() returns before the picture is there, but the URL is recorded at once. The later
        // check for a superseded answer needs to know what was asked for last.
        QVERIFY(loader.image().isNull());
        QCOMPARE(loader.loadedURL(), std::optional<QUrl>(url));
        QTRY_VERIFY(!loader.image().isNull());
        QCOMPARE(centreOf(loader.image()), QColor(Qt::red));
        QVERIFY(AvatarImageMemoryCache::shared().contains(url));
        // value(0) gives an empty request if none came in, so the next comparison fails cleanly
        // instead of reading past the list.
        const PictureServer::Request request = m_server->requests().value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(!request.headers.contains("authorization"));
        QVERIFY(!request.headers.contains("cookie"));

        // The same URL again makes no request; another loader is served from the cache.
        loader.load(url);
        AvatarImageLoader other;
        // Nothing runs the event loop between this call and the check below, so a cache hit has to
        // fill the image inside load() itself.
        other.load(url);
        QVERIFY(!other.image().isNull());
        QCOMPARE(m_server->requestCount(QStringLiteral("/a.png")), 1);
        QCOMPARE(other.imageFor(url), other.image());
        // imageFor() gives the picture only for the URL it belongs to. A view that has moved on to
        // another address thus cannot paint the old picture.
        QVERIFY(other.imageFor(m_server->url(QStringLiteral("/b.png"))).isNull());

        // No URL clears the loader.
        loader.load(std::nullopt);
        QVERIFY(loader.image().isNull());
        QVERIFY(!loader.loadedURL());
    }

    void queryMakesAnotherEntry() {
        m_server->setRoute(QStringLiteral("/q.png"), picture(Qt::green));
        AvatarImageLoader loader;
        loader.load(m_server->url(QStringLiteral("/q.png")));
        QTRY_VERIFY(!loader.image().isNull());
        const QUrl withQuery = m_server->url(QStringLiteral("/q.png?v=2"));
        // The query is part of the cache key: the same path with "?v=2" is another picture, which
        // lets an account change its picture by changing only the version.
        QVERIFY(!AvatarImageMemoryCache::shared().contains(withQuery));
        loader.load(withQuery);
        // Asking for another URL clears the old picture immediately instead of keeping it until
        // the new one arrives.
        QVERIFY(loader.image().isNull());
        QTRY_COMPARE(m_server->requests().size(), 2);
    }

    void slowFirstThenSecond() {
        m_server->setRoute(QStringLiteral("/slow.png"), picture(Qt::red, 400));
        m_server->setRoute(QStringLiteral("/fast.png"), picture(Qt::blue));
        // The spy is connected before the first request, so neither answer can slip by uncounted.
        QSignalSpy answered(m_server, &PictureServer::answered);
        AvatarImageLoader loader;
        const QUrl slow = m_server->url(QStringLiteral("/slow.png"));
        const QUrl fast = m_server->url(QStringLiteral("/fast.png"));
        loader.load(slow);
        // Replaces the slow request while its answer is held back for 400 ms. From here on, only
        // the answer for this URL may change the loader's image.
        loader.load(fast);
        QTRY_VERIFY(!loader.image().isNull());
        QCOMPARE(centreOf(loader.image()), QColor(Qt::blue));
        // Wait for the slow answer to arrive and be dropped.
        QTRY_COMPARE(answered.count(), 2);
        QTRY_VERIFY(!loader.isDownloading());
        QCOMPARE(centreOf(loader.image()), QColor(Qt::blue));
        // A superseded answer is kept out of the cache as well as off the loader, so a later
        // request for that URL would fetch it afresh.
        QVERIFY(!AvatarImageMemoryCache::shared().contains(slow));
        QVERIFY(AvatarImageMemoryCache::shared().contains(fast));
    }

    void failureAfterANewerLoadKeepsTheNewerPicture() {
        PictureServer::Route dropped;
        dropped.dropsConnection = true;
        // The connection breaks 300 ms after the start, while the good picture is not held back.
        // The error belongs to the older request and must not clear the image or put the loader
        // into its failed state.
        dropped.delayMilliseconds = 300;
        m_server->setRoute(QStringLiteral("/broken.png"), dropped);
        m_server->setRoute(QStringLiteral("/good.png"), picture(Qt::yellow));
        AvatarImageLoader loader;
        loader.load(m_server->url(QStringLiteral("/broken.png")));
        loader.load(m_server->url(QStringLiteral("/good.png")));
        QTRY_VERIFY(!loader.image().isNull());
        QTRY_VERIFY(!loader.isDownloading());
        QCOMPARE(centreOf(loader.image()), QColor(Qt::yellow));
    }

    void statusDoesNotMatterOnlyTheBody_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("shown");
        QTest::newRow("404 html") << 404 << false << false;
        // A body that decodes is shown even with an error status, while the rows on either side
        // have no picture in them and show nothing whether the status is 404 or 200.
        QTest::newRow("500 picture") << 500 << true << true;
        QTest::newRow("200 html") << 200 << false << false;
    }
    void statusDoesNotMatterOnlyTheBody() {
        QFETCH(int, status);
        QFETCH(bool, image);
        QFETCH(bool, shown);
        PictureServer::Route route;
        route.status = status;
        route.contentType = image ? "image/png" : "text/html";
        route.body = image ? png(Qt::magenta) : QByteArray("<html>not a picture</html>");
        // Status and kind are both part of the path, so each row has a URL of its own and cannot
        // be answered by what an earlier row put into the shared cache.
        const QString path = QStringLiteral("/status-%1-%2.png").arg(status).arg(image);
        m_server->setRoute(path, route);
        AvatarImageLoader loader;
        const QUrl url = m_server->url(path);
        loader.load(url);
        QTRY_VERIFY(m_server->requestCount(path) == 1);
        // The image is checked straight afterwards without another wait. This relies on
        // isDownloading() staying true until the received bytes have been decoded or refused, not
        // merely until the transfer ends.
        QTRY_VERIFY(!loader.isDownloading());
        QCOMPARE(!loader.image().isNull(), shown);
        QCOMPARE(AvatarImageMemoryCache::shared().contains(url), shown);
        // A failed load keeps its URL. AvatarPictureSource depends on this to tell a failed
        // picture from one that was not asked for yet.
        QCOMPARE(loader.loadedURL(), std::optional<QUrl>(url));
    }

    void silentServerTimesOut() {
        // Has to be set before load(), since the request is started there. The short value keeps
        // the wait for failure brief.
        AvatarImageLoader::setTransferTimeout(std::chrono::milliseconds(300));
        PictureServer::Route silent;
        silent.neverAnswers = true;
        m_server->setRoute(QStringLiteral("/silent.png"), silent);
        AvatarImageLoader loader;
        const QUrl url = m_server->url(QStringLiteral("/silent.png"));
        loader.load(url);
        QTRY_VERIFY(m_server->requestCount(QStringLiteral("/silent.png")) == 1);
        // Far longer than the 300 ms time-out, so a loaded machine does not fail the test; the
        // wait ends as soon as the loader gives up.
        QTRY_VERIFY_WITH_TIMEOUT(!loader.isDownloading(), 30000);
        QVERIFY(loader.image().isNull());
        QCOMPARE(loader.loadedURL(), std::optional<QUrl>(url));
        // From the failed state the same URL is fetched again, with the usual time-out: this
        // answer must arrive however busy the machine.
        AvatarImageLoader::setTransferTimeout(std::chrono::milliseconds(60000));
        m_server->setRoute(QStringLiteral("/silent.png"), picture(Qt::cyan));
        // After a success, the same URL makes no request, as downloadsOnceWithoutCredentials()
        // checks. After a failure, it must, or a short network fault would leave the avatar blank
        // for as long as the loader lives.
        loader.load(url);
        QTRY_VERIFY(!loader.image().isNull());
    }

    void cancelledDownloadIsDropped() {
        m_server->setRoute(QStringLiteral("/cancel.png"), picture(Qt::red, 300));
        AvatarImageLoader loader;
        const QUrl url = m_server->url(QStringLiteral("/cancel.png"));
        loader.load(url);
        // Waits until the server holds the request, so that cancel() meets a transfer that is
        // really under way. Cancelling earlier might stop it before anything was sent and would
        // prove less.
        QTRY_VERIFY(m_server->requestCount(QStringLiteral("/cancel.png")) == 1);
        loader.cancel();
        // Checked without running the event loop: cancel() must leave the downloading state by
        // itself, not when the reply reports back.
        QVERIFY(!loader.isDownloading());
        // A sentinel picture asked for afterwards, held back as long, is answered and decoded
        // after anything the cancelled download could still deliver.
        m_server->setRoute(QStringLiteral("/after-cancel.png"), picture(Qt::green, 300));
        AvatarImageLoader sentinel;
        sentinel.load(m_server->url(QStringLiteral("/after-cancel.png")));
        QTRY_VERIFY(!sentinel.image().isNull());
        QVERIFY(loader.image().isNull());
        QVERIFY(!AvatarImageMemoryCache::shared().contains(url));
    }

    // A picture is received on a thread of its own: the GUI thread handles no event of its
    // reply, however many pieces the body comes in, and gets the body whole.
    void downloadsAreReceivedOffTheGUIThread() {
        PictureServer::Route route;
        // A picture of a few bytes would arrive in one piece. Padding it to 8,388,608 bytes makes
        // the body come in many, so a reply handled on the GUI thread would be sure to produce
        // events there.
        route.body = LargePictures::paddedTo(png(Qt::red), 8 * 1024 * 1024);
        m_server->setRoute(QStringLiteral("/received.png"), route);
        ReplyEventCounter counter;
        // Installed before the loader exists, so the whole life of the reply is watched, from its
        // creation to the finished picture.
        qApp->installEventFilter(&counter);
        AvatarImageLoader loader;
        loader.load(m_server->url(QStringLiteral("/received.png")));
        QTRY_VERIFY(!loader.image().isNull());
        qApp->removeEventFilter(&counter);
        QCOMPARE(counter.events, 0);
        QCOMPARE(centreOf(loader.image()), QColor(Qt::red));
    }

    // A loader that goes while its picture is on the way takes the download with it: what the
    // server still sends is dropped on the download thread, and nothing is cached.
    void loaderGoingEndsItsDownload() {
        m_server->setRoute(QStringLiteral("/gone.png"), picture(Qt::red, 300));
        const QUrl url = m_server->url(QStringLiteral("/gone.png"));
        {
            // The inner block ends the loader's life during the 300 ms in which the server holds
            // the answer back. Waiting for the request first makes sure that there is a download
            // to end.
            AvatarImageLoader loader;
            loader.load(url);
            QTRY_VERIFY(m_server->requestCount(QStringLiteral("/gone.png")) == 1);
        }
        m_server->setRoute(QStringLiteral("/after-gone.png"), picture(Qt::green, 300));
        AvatarImageLoader sentinel;
        sentinel.load(m_server->url(QStringLiteral("/after-gone.png")));
        QTRY_VERIFY(!sentinel.image().isNull());
        QVERIFY(!AvatarImageMemoryCache::shared().contains(url));
    }

    void listRowsShareOneDownloadPerURL() {
        // The held-back answer is not what makes all fifty calls find nothing: the loop does not
        // return to the event loop, so no result could be delivered in between. Each call must
        // recognise the download already started for its URL.
        m_server->setRoute(QStringLiteral("/row.png"), picture(Qt::darkCyan, 100));
        AvatarPictureSource source;
        QSignalSpy ready(&source, &AvatarPictureSource::pictureReady);
        const QUrl url = m_server->url(QStringLiteral("/row.png"));
        // Every visible row asks while painting; one download serves them all.
        for (int row = 0; row < 50; ++row)
            QVERIFY(source.picture(url).isNull());
        // One signal for fifty requests. The rows repaint on it, so one per caller would multiply
        // the repainting of the list.
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(ready.first().at(0).toUrl(), url);
        QCOMPARE(centreOf(source.picture(url)), QColor(Qt::darkCyan));
        QCOMPARE(m_server->requestCount(QStringLiteral("/row.png")), 1);
        QVERIFY(source.picture(std::nullopt).isNull());

        // A failed URL is not asked for again on every paint.
        const QUrl missing = m_server->url(QStringLiteral("/missing.png"));
        source.picture(missing);
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/missing.png")), 1);
        // The source keeps its loaders as child objects, which makes them reachable here. The
        // right one is found by the URL that a failed load leaves behind.
        AvatarImageLoader* failing = nullptr;
        for (AvatarImageLoader* loader : source.findChildren<AvatarImageLoader*>())
            if (loader->loadedURL() == std::optional<QUrl>(missing))
                failing = loader;
        QVERIFY(failing);
        // The second request below must meet a failed loader. Asked any earlier, it would only
        // find a download still pending and would prove nothing about repeats.
        QTRY_VERIFY(!failing->isDownloading());
        QVERIFY(source.picture(missing).isNull());
        // A sentinel picture asked for afterwards goes out behind a repeated request, if any.
        m_server->setRoute(QStringLiteral("/after-missing.png"), picture(Qt::darkMagenta));
        const QUrl sentinel = m_server->url(QStringLiteral("/after-missing.png"));
        source.picture(sentinel);
        // The count goes from one straight to two, so the failed picture gave no ready signal in
        // between.
        QTRY_COMPARE(ready.count(), 2);
        QCOMPARE(ready.last().at(0).toUrl(), sentinel);
        QCOMPARE(m_server->requestCount(QStringLiteral("/missing.png")), 1);
        QCOMPARE(m_server->requests().last().path, QByteArray("/after-missing.png"));
    }

    // --- the view with its loader ---

    void viewShowsTheRemotePicture() {
        m_server->setRoute(QStringLiteral("/view.png"), picture(Qt::darkGreen));
        AccountAvatar avatar(QStringLiteral("lan"), QStringLiteral("user"),
                             m_server->url(QStringLiteral("/view.png")).toString(), std::nullopt,
                             40);
        // Nothing is fetched yet: the view has only been built. The refresh starts once it is
        // shown, so avatars that do not become visible cost no request.
        QVERIFY(avatar.shownPicture().isNull());
        avatar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avatar));
        QTRY_VERIFY(!avatar.shownPicture().isNull());
        QVERIFY(near(render(&avatar).pixelColor(20, 20), QColor(Qt::darkGreen), 4));

        // A new URL shows the fallback until its own picture arrives.
        m_server->setRoute(QStringLiteral("/view2.png"), picture(Qt::darkBlue, 200));
        avatar.setAvatarURL(m_server->url(QStringLiteral("/view2.png")).toString());
        // The old picture goes as soon as the address changes. Keeping it would show one account's
        // face beside another's name while the 200 ms pass.
        QVERIFY(avatar.shownPicture().isNull());
        QTRY_VERIFY(!avatar.shownPicture().isNull());
        QCOMPARE(centreOf(avatar.shownPicture()), QColor(Qt::darkBlue));
    }

    void bytesWinAndSeedTheCache() {
        const QUrl url = m_server->url(QStringLiteral("/seeded.png"));
        // The route serves red while the bytes are blue, so a needless download would show up in
        // the colour as well as in the request count.
        m_server->setRoute(QStringLiteral("/seeded.png"), picture(Qt::red));
        AccountAvatar avatar(QStringLiteral("lan"), QStringLiteral("user"), url.toString(),
                             bmp(Qt::blue), 40);
        // Drawn at once, before any refresh ran.
        QCOMPARE(centreOf(avatar.shownPicture()), QColor(Qt::blue));
        avatar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avatar));
        QVERIFY(AvatarImageMemoryCache::shared().contains(url));
        QCOMPARE(centreOf(AvatarImageMemoryCache::shared().image(url)), QColor(Qt::blue));
        // Another avatar of the same account finds it without a request.
        AccountAvatar sidebar(QStringLiteral("lan"), QStringLiteral("user"), url.toString());
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        // Read with no further wait: the cache is consulted while the view is being shown, so the
        // second avatar does not flash its placeholder.
        QCOMPARE(centreOf(sidebar.shownPicture()), QColor(Qt::blue));
        QCOMPARE(m_server->requestCount(QStringLiteral("/seeded.png")), 0);

        // New bytes of the same length restart nothing, yet are drawn.
        const QByteArray green = bmp(Qt::green);
        QCOMPARE(green.size(), bmp(Qt::blue).size());
        // Only the length enters the identity, so it stays the same while the colour changes.
        // Drawing must therefore follow the bytes themselves and not wait for a restarted refresh.
        const QString before = avatar.avatarLoadID();
        avatar.setAvatarData(green);
        QCOMPARE(avatar.avatarLoadID(), before);
        QCOMPARE(centreOf(avatar.shownPicture()), QColor(Qt::green));
    }

    void newBytesRestartTheRefresh() {
        // Two seconds leave ample time to replace the bytes while the request is open; the test
        // does not wait for this answer.
        m_server->setRoute(QStringLiteral("/pending.png"), picture(Qt::red, 2000));
        AccountAvatar avatar(QStringLiteral("lan"), QStringLiteral("user"),
                             m_server->url(QStringLiteral("/pending.png")).toString());
        avatar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avatar));
        QTRY_VERIFY(m_server->requestCount(QStringLiteral("/pending.png")) == 1);
        QVERIFY(avatar.loader()->isDownloading());
        // Uploaded bytes change the identity: the download is cancelled and the bytes shown.
        avatar.setAvatarData(png(Qt::blue));
        // The byte count moves the identity from "|0" to the size of the new picture. Everything
        // below is checked without running the event loop, so cancelling, decoding a small picture
        // and showing it must all happen inside setAvatarData().
        QVERIFY(!avatar.loader()->isDownloading());
        QCOMPARE(centreOf(avatar.loader()->image()), QColor(Qt::blue));
        QCOMPARE(centreOf(avatar.shownPicture()), QColor(Qt::blue));
    }

    // A photo is decoded no larger than drawn, yet drawn as before: same colours, same way up,
    // same aspect; the views of one upload share one decode.
    void largePicturesAreDrawnRight_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Drawn once and encoded several ways, so that the rows differ in their format and not in
        // their content.
        const QImage photo = quarters(QSize(3000, 2000));
        const QByteArray jpeg = encodedPicture(photo, "JPEG");
        QTest::newRow("jpeg") << jpeg;
        QTest::newRow("png") << encodedPicture(photo, "PNG");
        QTest::newRow("jpeg with rotation tag") << withRotationTag(jpeg);
        // Has 600 x 900 = 540,000 pixels, well over the 65,536 that are decoded at once, so this
        // row also takes the path through the picture threads. It is taller than wide, which makes
        // its width the side that is fitted.
        QTest::newRow("portrait bmp") << encodedPicture(quarters(QSize(600, 900)), "BMP");
    }
    void largePicturesAreDrawnRight() {
        QFETCH(QByteArray, bytes);
        // The reference is Qt's own decode at full size. The row with the rotation tag thus
        // expects the same way up as Qt gives for those bytes, with no second rule for orientation
        // in the test.
        const QImage whole = QImage::fromData(bytes);
        QVERIFY(!whole.isNull());
        const int side = AvatarPictureDecoder::neededSide();
        QVERIFY(side >= 112);

        AccountAvatar header(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, bytes,
                             26);
        AccountAvatar account(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, bytes,
                              112, true, true);
        // Decoded off the GUI thread.
        QTRY_VERIFY(!account.shownPicture().isNull());
        const QImage shown = account.shownPicture();
        // The shorter side is fitted and the longer follows from the aspect. Fitting the longer
        // one would leave too few pixels to fill a square avatar.
        QCOMPARE(std::min(shown.width(), shown.height()), side);
        QVERIFY(qAbs(qreal(shown.width()) / shown.height() -
                     qreal(whole.width()) / whole.height()) < 0.01);
        const QList<QColor> expected = quarterColours(whole);
        const QList<QColor> actual = quarterColours(shown);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(near(actual.at(i), expected.at(i), 12), qPrintable(actual.at(i).name()));
        // Equal cache keys mean the same image data, not just equal colours: the small avatar
        // reuses the decode made for the large one even though it is drawn at 26.
        QCOMPARE(header.shownPicture().cacheKey(), shown.cacheKey());

        // Drawn filling the square: the quarters meet at its centre.
        const QImage drawn = render(&account);
        // The points lie 16 pixels on either side of the centre at 56, one in each quarter. A
        // picture stretched off centre or cropped from one edge would move the meeting point and
        // fail at least one of them.
        for (const auto& [point, colour] : {std::pair{QPoint(40, 40), expected.at(0)},
                                            {QPoint(72, 40), expected.at(1)},
                                            {QPoint(40, 72), expected.at(2)},
                                            {QPoint(72, 72), expected.at(3)}})
            QVERIFY2(near(drawn.pixelColor(point), colour, 12),
                     qPrintable(drawn.pixelColor(point).name()));

        // A downloaded picture is kept at the same size.
        PictureServer::Route route;
        route.body = bytes;
        // The counter runs across the rows and gives each a path of its own, so the loader has to
        // download and cannot find an earlier row's picture in the cache.
        static int downloads = 0;
        const QString path = QStringLiteral("/large-%1").arg(++downloads);
        m_server->setRoute(path, route);
        AvatarImageLoader loader;
        loader.load(m_server->url(path));
        QTRY_VERIFY(!loader.image().isNull());
        QCOMPARE(loader.image().size(), shown.size());
        for (int i = 0; i < 4; ++i)
            QVERIFY(near(quarterColours(loader.image()).at(i), expected.at(i), 12));
    }

    // --- pictures that must not freeze the window ---

    // A downloaded picture is decoded on the picture threads: while they are busy the window goes
    // on handling events, and the picture arrives once they are free, no larger than drawn.
    void downloadsAreDecodedWhileTheWindowRuns() {
        PictureServer::Route route;
        route.body = LargePictures::redBluePng(4000, 3000);
        m_server->setRoute(QStringLiteral("/photo.png"), route);
        AccountAvatar avatar(QStringLiteral("lan"), QStringLiteral("user"),
                             m_server->url(QStringLiteral("/photo.png")).toString(), std::nullopt,
                             112, true, true);
        // Closed before the view is shown, so the decode cannot finish before the checks below
        // look for it.
        LargePictures::PictureThreadGate gate;
        avatar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avatar));
        QTRY_VERIFY(avatar.loader()->isDecoding());
        bool fired = false;
        // A timer of zero fires on the next turn of the event loop. If decoding were done on the
        // GUI thread, or waited for there, it could not fire while the gate is closed.
        QTimer::singleShot(0, &avatar, [&fired] { fired = true; });
        QTRY_VERIFY(fired);
        QVERIFY(avatar.loader()->isDecoding());
        QVERIFY(avatar.shownPicture().isNull());
        gate.release();
        QTRY_VERIFY(!avatar.shownPicture().isNull());
        const QImage shown = avatar.shownPicture();
        QCOMPARE(std::min(shown.width(), shown.height()), AvatarPictureDecoder::neededSide());
        // The left half is red and the right half blue, so samples at one and three quarters of
        // the width also show that the picture was not mirrored or cut.
        QVERIFY(near(shown.pixelColor(shown.width() / 4, shown.height() / 2), Qt::red, 8));
        QVERIFY(near(shown.pixelColor(shown.width() * 3 / 4, shown.height() / 2), Qt::blue, 8));
    }

    // Vector pictures, pictures too large to decode and bytes that are no picture are refused:
    // the view keeps its initial on the gradient, the window runs on, nothing is cached.
    void hostilePicturesShowThePlaceholder_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        // Says whether to check first that Qt would take the bytes. Where it is true, the refusal
        // that follows is the avatar decoder's own and not the lack of a Qt plugin.
        QTest::addColumn<bool>("qtWouldDecodeIt");
        const QByteArray smallSvg = LargePictures::circlesSvg(3);
        QTest::newRow("svg") << smallSvg << QByteArray("image/svg+xml") << true;
        // The declared type is of no help to the sender: the format is judged from the bytes, so
        // both SVG rows end alike.
        QTest::newRow("svg sent as png") << smallSvg << QByteArray("image/png") << true;
        QTest::newRow("svg of 100000 translucent circles")
            << LargePictures::circlesSvg(100000) << QByteArray("image/svg+xml") << true;
        // At one byte a pixel read and four converted, 8000 x 8000 needs 64,000,000 + 256,000,000
        // bytes, far over the decoder's limit of 134,217,728, although its pixel count is within
        // the 100,000,000 allowed.
        QTest::newRow("8000x8000 png")
            << LargePictures::greyPng(8000, 8000) << QByteArray("image/png") << true;
        QTest::newRow("garbage") << QByteArray(4096, '\x5a') << QByteArray("image/jpeg") << false;
        QTest::newRow("png cut after its header")
            << LargePictures::redBluePng(400, 300).left(60) << QByteArray("image/png") << false;
    }
    void hostilePicturesShowThePlaceholder() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, qtWouldDecodeIt);
        // As after a large photo was uploaded: the avatars keep their own, smaller limit.
        AvatarPictureDecoder::raiseReaderAllocationLimit(512);
        if (qtWouldDecodeIt) {
            // Qt itself would decode it, given the time and memory.
            QBuffer buffer(&body);
            buffer.open(QIODevice::ReadOnly);
            QVERIFY(QImageReader(&buffer).canRead());
        }
        static int served = 0;
        const QString path = QStringLiteral("/hostile-%1").arg(++served);
        PictureServer::Route route;
        route.body = body;
        route.contentType = contentType;
        m_server->setRoute(path, route);
        const QUrl url = m_server->url(path);
        AccountAvatar avatar(QStringLiteral("lan"), QStringLiteral("user"), url.toString(),
                             std::nullopt, 112, false, true);
        LargePictures::PictureThreadGate gate;
        avatar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avatar));
        // Even bytes that are no picture reach this state: they are judged on the picture threads,
        // not when the download arrives. The timer below then shows the window running while the
        // judgement is held up.
        QTRY_VERIFY(avatar.loader()->isDecoding());
        bool fired = false;
        QTimer::singleShot(0, &avatar, [&fired] { fired = true; });
        QTRY_VERIFY(fired);
        gate.release();
        QTRY_VERIFY(!avatar.loader()->isDownloading());
        QVERIFY(avatar.shownPicture().isNull());
        QVERIFY(!AvatarImageMemoryCache::shared().contains(url));
        const QImage drawn = render(&avatar);
        // These are the points fallbackGradientFollowsTheRole() uses, with the colours of an
        // ordinary account, so the placeholder is known to be drawn and not merely the picture
        // missing.
        QVERIFY(near(drawn.pixelColor(14, 14), DS::accent().color(), 30));
        QVERIFY(near(drawn.pixelColor(97, 97), DS::accentAlt().color(), 30));
    }

    void onlyRasterFormatsAreRecognised_data() {
        QTest::addColumn<QByteArray>("bytes");
        // An empty format means "not recognised", and the test expects such bytes to be refused by
        // the decoder too.
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << png(Qt::red) << QByteArray("png");
        QTest::newRow("jpeg") << encoded(Qt::red, "JPEG") << QByteArray("jpeg");
        // Qt writes no GIF: one red pixel, by hand.
        QTest::newRow("gif") << QByteArray::fromHex("474946383961010001008000"
                                                    "00ff0000000000"
                                                    "2c00000000010001000002024401003b")
                             << QByteArray("gif");
        // This row needs Qt's WebP plugin to write the picture; without it encoded() gives no
        // bytes and the format comes back empty.
        QTest::newRow("webp") << encoded(Qt::red, "WEBP") << QByteArray("webp");
        QTest::newRow("bmp") << bmp(Qt::red) << QByteArray("bmp");
        QTest::newRow("svg") << LargePictures::circlesSvg(1) << QByteArray();
        QTest::newRow("compressed svg") << QByteArray("\x1f\x8b\x08\x00", 4) << QByteArray();
        QTest::newRow("tiff") << encoded(Qt::red, "TIFF") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void onlyRasterFormatsAreRecognised() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QCOMPARE(AvatarPictureDecoder::rasterFormat(bytes), format);
        // Ties the two functions together: what is recognised has to decode, and what is not must
        // not be handed to any reader. A format added to one side alone fails here.
        QCOMPARE(!AvatarPictureDecoder::decode(bytes, 224).isNull(), !format.isEmpty());
    }

    // Bytes the caller holds that are too large to decode at once are decoded off the GUI thread;
    // the views of the same bytes share the one decode.
    void largeBytesAreDecodedWhileTheWindowRuns() {
        const QByteArray bytes = LargePictures::redBluePng(3000, 2000);
        // The gate is closed before the views are built because they receive their bytes in the
        // constructor; a decode started there could otherwise finish before the check for an empty
        // picture.
        LargePictures::PictureThreadGate gate;
        AccountAvatar account(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, bytes,
                              112, true, true);
        AccountAvatar header(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, bytes,
                             26);
        account.show();
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&account));
        bool fired = false;
        QTimer::singleShot(0, &account, [&fired] { fired = true; });
        QTRY_VERIFY(fired);
        QVERIFY(account.shownPicture().isNull());
        gate.release();
        // Both are waited for: the views share a decode, but each has to be told of its result.
        QTRY_VERIFY(!account.shownPicture().isNull() && !header.shownPicture().isNull());
        QCOMPARE(header.shownPicture().cacheKey(), account.shownPicture().cacheKey());
        // The point lies in the left half at mid height, where the picture is red. It is taken
        // from the drawn widget, which shows that the late picture also reaches the screen.
        QVERIFY(near(render(&account).pixelColor(30, 56), Qt::red, 12));
    }

    // What a file can make the reader spend besides its pixels is bounded before the reader
    // sees it: the metadata it is given stays within the profile budget (one EXIF block aside),
    // and what is left is shown, or refused when its scans alone would take too long.
    void inflatingFilesAreBoundedBeforeReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        for (const LargePictures::HostileFile& file : LargePictures::inflatingFiles())
            QTest::newRow(file.name) << file.bytes << file.shown;
    }
    void inflatingFilesAreBoundedBeforeReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        const AvatarPictureBytes::Bounded bounded = AvatarPictureBytes::bound(bytes);
        // The extra 128 KiB leaves room for the one EXIF block that is kept outside the budget,
        // and for the picture data itself, which is small in these files.
        QVERIFY(bounded.bytes.size() <= AvatarPictureBytes::profileBudget + 128 * 1024);
        // Nothing may vanish unaccounted for: the bytes kept and the bytes dropped add up to the
        // input. A file refused as a whole gives no bytes and reports none dropped, hence the
        // zero.
        QCOMPARE(bounded.bytes.size() + bounded.droppedBytes,
                 bounded.bytes.isEmpty() ? 0 : bytes.size());
        // The view must not decode such a file at once, however few pixels it has, because its
        // cost lies elsewhere.
        QVERIFY(!AvatarPictureDecoder::isSmallPicture(bytes));
        const QImage picture = AvatarPictureDecoder::decode(bytes, 224);
        QCOMPARE(!picture.isNull(), shown);
        if (shown)
            QVERIFY(picture.width() <= 64 && picture.height() <= 64);
    }

    // Each budget holds exactly at its limit and drops or refuses one byte, scan or pixel past it.
    void budgetsHoldExactlyAtTheirLimit_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Names the text that must still be found after bounding. Empty means that the file has no
        // profile or that its profile has to be gone.
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<bool>("decoded");
        const qsizetype budget = AvatarPictureBytes::profileBudget;
        const auto pngProfile = [](qsizetype size) {
            return LargePictures::pngWithChunks("iCCP", QByteArray(size, 'p'), 1);
        };
        QTest::newRow("png profile at the budget")
            << pngProfile(budget) << QByteArray("iCCP") << true;
        // One byte too many costs the whole profile and not just the excess, since a cut profile
        // would be of no use. The picture itself is still decoded, only without it.
        QTest::newRow("png profile one byte over")
            << pngProfile(budget + 1) << QByteArray() << true;
        // Pieces of the most a JPEG segment holds, then one for the rest of the budget.
        const auto jpegProfile = [](qsizetype size) {
            QByteArray jpeg = LargePictures::greyJpeg(16, 16, false);
            const QByteArray tag("ICC_PROFILE\0", 12);
            // A segment's 16-bit length counts its own two bytes, so 65535 - 2 = 65533 are left
            // for content, and the 12-byte tag is taken out of that. A size of 70,000 would become
            // pieces of 65,533 and 4,467 bytes. The budget thus applies to the sum over all
            // segments.
            for (; size > 0; size -= 65533) {
                const qsizetype piece = std::min<qsizetype>(size, 65533);
                jpeg = LargePictures::jpegWithSegments(
                    jpeg, LargePictures::jpegSegment(0xe2, tag + QByteArray(piece - 12, 'p')), 1);
            }
            return jpeg;
        };
        QTest::newRow("jpeg profile at the budget")
            << jpegProfile(budget) << QByteArray("ICC_PROFILE") << true;
        QTest::newRow("jpeg profile one byte over")
            << jpegProfile(budget + 1) << QByteArray() << true;
        const int scans = AvatarPictureBytes::maximumJpegScans;
        QTest::newRow("jpeg of the most scans")
            << LargePictures::manyScansJpeg(64, 64, scans) << QByteArray() << true;
        QTest::newRow("jpeg of one scan more")
            << LargePictures::manyScansJpeg(64, 64, scans + 1) << QByteArray() << false;
        // Read at 8 bytes a pixel and premultiplied in place; its copy of 225 x 224 takes the
        // last 400 kB of the allocation limit.
        QTest::newRow("16-bit png taking the allocation limit")
            << LargePictures::deepRedBluePng(4096, 4083) << QByteArray() << true;
        QTest::newRow("16-bit png of one row more")
            << LargePictures::deepRedBluePng(4096, 4084) << QByteArray() << false;
        // Read at a byte a pixel, converted to 4 before it is scaled to 224 x 224.
        QTest::newRow("grey png taking the allocation limit")
            << LargePictures::greyPng(5176, 5176) << QByteArray() << true;
        QTest::newRow("grey png of one pixel more each way")
            << LargePictures::greyPng(5177, 5177) << QByteArray() << false;
        // A small JPEG is made to claim a huge size, which spares the test from producing one.
        // 10000 x 10000 is exactly the most pixels allowed; one more column makes 100,010,000.
        const QByteArray jpeg = LargePictures::greyJpeg(64, 64, false);
        QTest::newRow("jpeg of the most pixels")
            << LargePictures::jpegClaiming(jpeg, 10000, 10000) << QByteArray() << true;
        QTest::newRow("jpeg of one column more")
            << LargePictures::jpegClaiming(jpeg, 10001, 10000) << QByteArray() << false;
    }
    void budgetsHoldExactlyAtTheirLimit() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, kept);
        QFETCH(bool, decoded);
        // The sizes in the rows were worked out from these two constants. Pinning them makes a
        // changed limit fail here, with a plain message, instead of in rows whose numbers no
        // longer sit on the edge.
        QCOMPARE(AvatarPictureDecoder::allocationLimitBytes, 4096LL * 4096 * 8);
        QCOMPARE(AvatarPictureDecoder::maximumStoredPixels, 10000LL * 10000);
        const AvatarPictureBytes::Bounded bounded = AvatarPictureBytes::bound(bytes);
        // Files without a profile pass neither branch and are judged by the decode alone. Looking
        // into the input tells a dropped profile from one that was not there.
        if (!kept.isEmpty())
            QVERIFY(bounded.bytes.contains(kept));
        else if (bytes.contains("iCCP") || bytes.contains("ICC_PROFILE"))
            QVERIFY(!bounded.bytes.contains("iCCP") && !bounded.bytes.contains("ICC_PROFILE"));
        QCOMPARE(!AvatarPictureDecoder::decode(bytes, 224).isNull(), decoded);
    }

    // What reading and scaling a picture holds at once counts against the allocation limit: the
    // picture as its reader reads it (16-bit channels at 8 bytes a pixel), its conversion for
    // the scaler and the scaled copy; a picture its reader scales while reading costs little.
    void everyCopyCountsAgainstTheAllocationLimit_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        // At 8 bytes a pixel, this picture alone fills the limit to the last byte, leaving nothing
        // for the scaled copy. The next row, at 2896, takes 67,094,528 bytes, about half.
        QTest::newRow("16-bit png of 4096x4096")
            << LargePictures::deepRedBluePng(4096, 4096) << false;
        QTest::newRow("16-bit png of 2896x2896")
            << LargePictures::deepRedBluePng(2896, 2896) << true;
        QTest::newRow("16 MB run-length bmp of 4096x4000")
            << LargePictures::runLengthBmp(4096, 4000, true) << true;
        // Run-length coding makes the file small, but the conversion to four bytes a pixel alone
        // would take 144,000,000 bytes. What counts is the memory and not the length of the file.
        QTest::newRow("run-length bmp of 6000x6000")
            << LargePictures::runLengthBmp(6000, 6000, false) << false;
        // At 8 bytes a pixel this size would pass the limit, but it is read at one bit a pixel, so
        // the limit must follow the format read and not assume the worst case.
        QTest::newRow("1-bit png of 4096x4097")
            << LargePictures::blackBitmapPng(4096, 4097) << true;
        // Scaled by its reader row by row.
        QTest::newRow("8-bit png of 6000x4000") << LargePictures::redBluePng(6000, 4000) << true;
    }
    void everyCopyCountsAgainstTheAllocationLimit() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        // Rules out the simpler reason for a refusal: every file here could have been downloaded,
        // so the memory limit alone decides.
        QVERIFY(bytes.size() <= AvatarImageLoader::maximumPictureBytes);
        const QImage picture = AvatarPictureDecoder::decode(bytes, 224);
        QCOMPARE(!picture.isNull(), shown);
        if (shown)
            QCOMPARE(std::min(picture.width(), picture.height()), 224);
    }

    // Bytes the views hold are decoded at once only when they are small in pixels and in bytes;
    // anything more waits for the picture threads.
    void onlySmallBytesAreDecodedAtOnce_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("atOnce");
        const int side = 256;
        QCOMPARE(AvatarPictureDecoder::smallPicturePixels, qint64(side) * side);
        QTest::newRow("256x256") << LargePictures::redBluePng(side, side) << true;
        // One more column gives 65,792 pixels against a limit of 65,536. The file is still small
        // in bytes, so this row tests the pixel limit alone; the padded rows below test the byte
        // limit alone.
        QTest::newRow("257x256") << LargePictures::redBluePng(side + 1, side) << false;
        const qsizetype bytes = AvatarPictureDecoder::smallPictureBytes;
        QTest::newRow("64 KiB") << LargePictures::paddedTo(LargePictures::redBluePng(16, 16), bytes)
                                << true;
        QTest::newRow("one byte more")
            << LargePictures::paddedTo(LargePictures::redBluePng(16, 16), bytes + 1) << false;
        QTest::newRow("gif of 10000 frames") << LargePictures::manyFramesGif(10'000) << false;
        // Its profile inflates to 7.9 MB.
        QTest::newRow("1x1 png with a colour profile")
            << LargePictures::pngWithChunks(
                   "iCCP",
                   QByteArray("icc\0\0", 5) +
                       LargePictures::zlib(LargePictures::iccProfile(7'900'000)),
                   1)
            << false;
    }
    void onlySmallBytesAreDecodedAtOnce() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, atOnce);
        QCOMPARE(AvatarPictureDecoder::isSmallPicture(bytes), atOnce);
        // With the picture threads held up, a picture that is there at once can only have been
        // decoded by the calling thread. That makes the check below a real test of where the work
        // was done.
        LargePictures::PictureThreadGate gate;
        AccountAvatar avatar(QStringLiteral("an"), QStringLiteral("admin"), std::nullopt, bytes,
                             112, true, true);
        QCOMPARE(!avatar.shownPicture().isNull(), atOnce);
        gate.release();
        // The larger files are delayed and not refused: once the gate opens they have to appear
        // too.
        QTRY_VERIFY(!avatar.shownPicture().isNull());
    }

    // A download of exactly the most bytes a picture may have is shown; one byte more is
    // aborted and the view keeps its initial.
    void downloadsUpToTheByteLimitAreShown_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("shown");
        QTest::newRow("at the limit") << qsizetype(AvatarImageLoader::maximumPictureBytes) << true;
        QTest::newRow("one byte over")
            << qsizetype(AvatarImageLoader::maximumPictureBytes + 1) << false;
    }
    void downloadsUpToTheByteLimitAreShown() {
        QFETCH(qsizetype, size);
        QFETCH(bool, shown);
        PictureServer::Route route;
        // Padding gives the body an exact length while the picture stays the same small red one,
        // so the two rows differ by a single byte and the byte limit is the only thing that can
        // tell them apart.
        route.body = LargePictures::paddedTo(png(Qt::red), size);
        static int served = 0;
        const QString path = QStringLiteral("/sized-%1").arg(++served);
        m_server->setRoute(path, route);
        AvatarImageLoader loader;
        loader.load(m_server->url(path));
        // Waits for the request as well as the end of the download, so a loader that refused to
        // start would not pass for one that was aborted.
        QTRY_VERIFY(m_server->requestCount(path) == 1 && !loader.isDownloading());
        QCOMPARE(!loader.image().isNull(), shown);
        if (shown)
            QCOMPARE(centreOf(loader.image()), QColor(Qt::red));
    }

    void decodedSizes_data() {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("decoded");
        // The shorter side becomes the wanted side and the other is rounded up: 4000 x 112 / 3000
        // = 149.33 gives 150. Rounding down could leave the picture a fraction short of the square
        // it has to fill.
        QTest::newRow("landscape") << QSize(4000, 3000) << 112 << QSize(150, 112);
        QTest::newRow("portrait") << QSize(3000, 4000) << 224 << QSize(224, 299);
        QTest::newRow("square") << QSize(1000, 1000) << 112 << QSize(112, 112);
        // The shorter side, 80, is already below 112, so the size is left alone: decoding does not
        // enlarge.
        QTest::newRow("already small") << QSize(100, 80) << 112 << QSize(100, 80);
        // The long side has no cap of its own: 5000 x 112 / 120 = 4666.67 becomes 4667. Limiting
        // it would push the short side below what is drawn.
        QTest::newRow("a thin strip keeps its side") << QSize(5000, 120) << 112 << QSize(4667, 112);
        QTest::newRow("empty") << QSize() << 112 << QSize();
    }
    void decodedSizes() {
        QFETCH(QSize, stored);
        QFETCH(int, side);
        QFETCH(QSize, decoded);
        QCOMPARE(AvatarPictureDecoder::decodedSize(stored, side), decoded);
    }

    void undecodableBytesFallBackToTheURL() {
        m_server->setRoute(QStringLiteral("/remote.png"), picture(Qt::darkRed));
        AccountAvatar avatar(QStringLiteral("lan"), QStringLiteral("user"),
                             m_server->url(QStringLiteral("/remote.png")).toString(),
                             QByteArray("not a picture"), 40);
        // The text is 13 bytes long, and they count in the identity even though they do not
        // decode. The identity is built before anything is known about the content, and the fall
        // back to the URL is decided later, in the refresh.
        QCOMPARE(avatar.avatarLoadID().section(QLatin1Char('|'), 1), QStringLiteral("13"));
        avatar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avatar));
        QTRY_VERIFY(!avatar.shownPicture().isNull());
        QCOMPARE(centreOf(avatar.shownPicture()), QColor(Qt::darkRed));
    }
};

// Supplies main() with an application object, which the widgets and the event loop need. The
// include after it pulls in the generated code for the Q_OBJECT class defined in this source,
// without which the slots would not be found.
QTEST_MAIN(TestAvatarLoading)
#include "tst_AvatarLoading.moc"
