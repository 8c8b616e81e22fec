#include "DSIcon.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QRectF>
#include <cmath>
#include <cstring>

namespace {

constexpr char fontFile[] =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
constexpr char fallbackFamily[] = "Material Icons";
// The name the application's own copy of the font goes by. The same font is installed three times
// (TrueType, WOFF, WOFF2) under its own name, and the font database may draw from the WOFF2 copy,
// which decompresses the whole font each time it is opened; under a name of its own the TrueType
// copy is the one drawn from. Same length as the original, so the name table keeps its layout.
constexpr char16_t privateFamily[] = u"Pelmar Symbols";

// A symbol at text size S looks about as large as a Material glyph at 1.2 × S pixels.
constexpr qreal glyphScale = 1.2;

const QHash<QString, char16_t>& table() {
    static const QHash<QString, char16_t> symbols = {
        {QStringLiteral("arrow.clockwise"), 0xe5d5},         // refresh
        {QStringLiteral("arrow.counterclockwise"), 0xe042},  // replay
        {QStringLiteral("calendar"), 0xe935},                // calendar_today
        {QStringLiteral("camera.fill"), 0xe412},             // photo_camera
        {QStringLiteral("chart.bar.xaxis"), 0xe26b},         // bar_chart
        {QStringLiteral("checkmark"), 0xe5ca},               // check
        {QStringLiteral("checkmark.shield.fill"), 0xe8e8},   // verified_user
        {QStringLiteral("chevron.down"), 0xe5cf},            // expand_more
        {QStringLiteral("chevron.right"), 0xe5cc},           // chevron_right
        {QStringLiteral("chevron.up"), 0xe5ce},              // expand_less
        {QStringLiteral("chevron.up.chevron.down"), 0xe5d7}, // unfold_more
        {QStringLiteral("clock"), 0xe8b5},                   // schedule
        {QStringLiteral("curlybraces"), 0xe86f},             // code
        {QStringLiteral("desktopcomputer"), 0xe30c},         // desktop_windows
        {QStringLiteral("doc.on.doc"), 0xe14d},              // content_copy
        {QStringLiteral("envelope"), 0xe0be},                // email
        {QStringLiteral("exclamationmark.circle"), 0xe001},  // error_outline
        {QStringLiteral("eye"), 0xe8f4},                     // visibility
        {QStringLiteral("eye.slash"), 0xe8f5},               // visibility_off
        {QStringLiteral("folder"), 0xe2c7},                  // folder
        {QStringLiteral("gearshape"), 0xe8b8},               // settings
        {QStringLiteral("iphone.gen3"), 0xe32c},             // smartphone
        {QStringLiteral("key.fill"), 0xe0da},                // vpn_key
        {QStringLiteral("key.horizontal"), 0xe0da},          // vpn_key
        {QStringLiteral("lock.fill"), 0xe897},               // lock
        {QStringLiteral("lock.open.fill"), 0xe898},          // lock_open
        {QStringLiteral("lock.shield"), 0xe32a},             // security
        {QStringLiteral("magnifyingglass"), 0xe8b6},         // search
        {QStringLiteral("number"), 0xe9ef},                  // tag
        {QStringLiteral("person"), 0xe7fd},                  // person
        {QStringLiteral("person.2"), 0xe7ef},                // group
        {QStringLiteral("person.crop.circle"), 0xe853},      // account_circle
        {QStringLiteral("plus"), 0xe145},                    // add
        {QStringLiteral("shield"), 0xe9e0},                  // shield
        {QStringLiteral("shippingbox"), 0xe1a1},             // inventory_2
        {QStringLiteral("shippingbox.fill"), 0xe1a1},        // inventory_2
        {QStringLiteral("sidebar.leading"), 0xf114},         // view_sidebar
        {QStringLiteral("slider.horizontal.3"), 0xe429},     // tune
        {QStringLiteral("square.grid.2x2"), 0xe9b0},         // grid_view
        {QStringLiteral("trash"), 0xe872},                   // delete
        {QStringLiteral("wrench.and.screwdriver"), 0xe869},  // build
        {QStringLiteral("xmark"), 0xe5cd},                   // close
        {QStringLiteral("xmark.circle.fill"), 0xe5c9},       // cancel
    };
    return symbols;
}

// Symbols drawn as the mirror image of their glyph: the font's sidebar glyph shows the panel on
// the right, where the leading side is the left.
bool isMirrored(const QString& symbol) {
    return symbol == u"sidebar.leading";
}

// The font's names as stored in its name table: UTF-16, big-endian.
QByteArray nameTableText(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
    return bytes;
}

// The font file's bytes under the private name, mapped once.
QByteArray privateCopy() {
    static const QByteArray bytes = [] {
        // Mapped privately: only the pages of the renamed names are copied, the others are read
        // from the file when the glyphs need them. The mapping lives as long as the application.
        static QFile file(QString::fromLatin1(fontFile));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        const qint64 size = file.size();
        uchar* data = file.map(0, size, QFileDevice::MapPrivateOption);
        if (!data)
            return QByteArray();
        static_assert(std::size(privateFamily) == std::size(fallbackFamily));
        const QByteArray from = nameTableText(QString::fromLatin1(fallbackFamily));
        const QByteArray to = nameTableText(privateFamily);
        const QByteArrayView font(data, size);
        for (qsizetype at = font.indexOf(from); at >= 0; at = font.indexOf(from, at + from.size()))
            std::memcpy(data + at, to.constData(), size_t(to.size()));
        return QByteArray::fromRawData(reinterpret_cast<const char*>(data), size);
    }();
    return bytes;
}

int addPrivateCopy() {
    static const int id =
        privateCopy().isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(privateCopy());
    return id;
}

QString& family() {
    static QString name;
    return name;
}

int pixelSize(qreal symbolSize) {
    return std::max(1, int(std::lround(symbolSize * glyphScale)));
}

// The symbol font at a pixel size, read straight from the font's bytes: drawing symbols needs no
// entry in the font database. Only the first size is opened through the font configuration (a
// full font match, the largest part of opening a font); every other size is a copy of it scaled,
// which keeps its rendering settings and costs no match. The sizes are the screens' own few
// constants.
QRawFont rawFont(qreal symbolSize) {
    static QHash<int, QRawFont> sizes;
    static const bool cleared = [] {
        // Fonts go with the application, not after it.
        qAddPostRoutine([] { sizes.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    constexpr qsizetype sizeLimit = 64;
    const int pixels = pixelSize(symbolSize);
    if (const auto it = sizes.constFind(pixels); it != sizes.cend())
        return *it;
    QRawFont raw;
    if (sizes.isEmpty()) {
        raw = QRawFont(privateCopy(), pixels);
        // Without the file, an icon font the system has under the original name.
        if (!raw.isValid())
            raw = QRawFont::fromFont(DSIcon::font(symbolSize));
    } else {
        raw = sizes.cbegin().value();
        raw.setPixelSize(pixels);
    }
    if (raw.isValid() && sizes.size() < sizeLimit)
        sizes.insert(pixels, raw);
    return raw;
}

} // namespace

namespace DSIcon {

bool loadFont() {
    if (!family().isEmpty())
        return true;
    const int id = addPrivateCopy();
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    if (!families.isEmpty())
        family() = families.first();
    else if (QFontDatabase::families().contains(QLatin1String(fallbackFamily)))
        family() = QLatin1String(fallbackFamily);
    return !family().isEmpty();
}

QString glyph(const QString& symbol) {
    const auto it = table().constFind(symbol);
    return it == table().cend() ? QString() : QString(QChar(*it));
}

bool isKnown(const QString& symbol) {
    return table().contains(symbol);
}

QStringList knownSymbols() {
    QStringList names = table().keys();
    names.sort();
    return names;
}

QFont font(qreal symbolSize) {
    loadFont();
    QFont f(family().isEmpty() ? QString::fromLatin1(fallbackFamily) : family());
    f.setPixelSize(pixelSize(symbolSize));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

qreal lineHeight(qreal symbolSize) {
    const QRawFont raw = rawFont(symbolSize);
    return raw.ascent() + raw.descent();
}

void paint(QPainter* painter, const QRectF& rect, const QString& symbol, qreal symbolSize,
           const QColor& color) {
    const QString g = glyph(symbol);
    if (g.isEmpty())
        return;
    painter->save();
    if (isMirrored(symbol)) {
        painter->translate(rect.center().x() * 2, 0);
        painter->scale(-1, 1);
    }
    // One glyph from the character map, centred as a line of text in the icon font would be; a
    // single symbol needs no text layout.
    const QRawFont raw = rawFont(symbolSize);
    const QList<quint32> indexes = raw.glyphIndexesForString(g);
    if (!indexes.isEmpty() && indexes.first() != 0) {
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(indexes);
        run.setPositions({QPointF(0, 0)});
        const QPointF baseline(rect.x() + (rect.width() - advances.first().x()) / 2,
                               rect.y() + (rect.height() - lineHeight(symbolSize)) / 2 +
                                   raw.ascent());
        painter->setPen(color);
        painter->drawGlyphRun(baseline, run);
    }
    painter->restore();
}

QIcon icon(const QString& symbol, const QColor& color, int pixelSize) {
    QIcon result;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(&painter, QRectF(0, 0, pixelSize, pixelSize), symbol, pixelSize / glyphScale, color);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace DSIcon
