/*
 * Draws a row of blurred bullets from a cached image, so that the slow per-pixel blur runs once
 * for each colour and pixel ratio. Both the widget's own painting and outside callers go through
 * the static paint(), which fetches the image from maskImage() and places it. naturalSize() fixes
 * the image's size as well as the widget's size hints, so text and blur margin fit in both.
 */
#include "MaskedValue.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "PreferenceNotifier.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

QFont bulletFont() {
    return DSFont::system(12, QFont::Normal, DSFont::Design::monospaced);
}

// A small box blur, run twice, approximates a Gaussian blur of the given radius.
void blur(QImage& image, int radius) {
    if (radius < 1)
        return;
    const int w = image.width(), h = image.height();
    QImage scratch(image.size(), image.format());
    for (int pass = 0; pass < 2; ++pass) {
        // One horizontal and one vertical run per pass give a square box blur at far less cost
        // than averaging the whole square for each pixel.
        for (int horizontal = 1; horizontal >= 0; --horizontal) {
            const QImage& src = image;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    int sum[4] = {0, 0, 0, 0};
                    int count = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        const int sx = horizontal ? x + k : x;
                        const int sy = horizontal ? y : y + k;
                        // Samples beyond the edge are left out and not counted, so border pixels
                        // are not dimmed. At x = 0 with radius 1, count is 2; the pixel itself
                        // always counts, so it never reaches 0.
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                            continue;
                        const QRgb p = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
                        sum[0] += qAlpha(p);
                        sum[1] += qRed(p);
                        sum[2] += qGreen(p);
                        sum[3] += qBlue(p);
                        ++count;
                    }
                    reinterpret_cast<QRgb*>(scratch.scanLine(y))[x] =
                        qRgba(sum[1] / count, sum[2] / count, sum[3] / count, sum[0] / count);
                }
            }
            // The next run must read this run's result, and after the last one the result has to
            // be in the caller's image.
            image.swap(scratch);
        }
    }
}

// The blurred bullets for one colour and pixel ratio, drawn once and kept.
QImage maskImage(const QColor& color, qreal ratio) {
    static QHash<QString, QImage> cache;
    // The colour is part of the key, so a switch of scheme gets an image of its own instead of a
    // stale one.
    const QString key = color.name(QColor::HexArgb) + QString::number(ratio);
    const auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    const QSize size = MaskedValue::naturalSize();
    // Premultiplied pixels let the blur average the channels directly, without transparent
    // neighbours darkening the edges.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(bulletFont());
        painter.setPen(color);
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, MaskedValue::bullets());
    }
    // The blur works in device pixels, so its radius grows with the ratio: 1 at ratios 1 and 2,
    // then 2 at ratio 3 (2.16 rounded).
    blur(image, std::max(1, int(std::lround(1.2 * ratio * 0.6))));
    cache.insert(key, image);
    return image;
}

// Room left and right of the bullets for the blur to spread into.
constexpr int blurMargin = 3;

} // namespace

MaskedValue::MaskedValue(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void MaskedValue::setLabel(const QString& label) {
    m_label = label;
    refresh();
}

void MaskedValue::refresh() {
    setAccessibleName(accessibleNameFor(m_label));
    update();
}

QString MaskedValue::bullets() {
    return QStringLiteral("•••• •••• ••••");
}

QString MaskedValue::accessibleNameFor(const QString& label) {
    return AppLocalizer::localized(label) + QStringLiteral(": ") +
           AppLocalizer::localized("Hidden value");
}

QSize MaskedValue::naturalSize() {
    const QFontMetrics fm(bulletFont());
    return {fm.horizontalAdvance(bullets()) + 2 * blurMargin, fm.height()};
}

void MaskedValue::paint(QPainter* painter, const QRectF& rect) {
    const QSize size = naturalSize();
    const QImage image = maskImage(DS::textSub().color(), painter->device()->devicePixelRatioF());
    // The image starts one margin further left, so that the bullets, not their blur, line up with
    // the rectangle's left edge. paintEvent() shifts its rectangle right by the same margin to
    // keep the blur inside the widget.
    const QPointF origin(rect.left() - blurMargin,
                         rect.top() + (rect.height() - size.height()) / 2);
    painter->drawImage(origin, image);
}

void MaskedValue::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(&painter, QRectF(QPointF(blurMargin, 0), QSizeF(width() - blurMargin, height())));
}
