/*
 * Measures and paints one sample string in each font of the workspace list, with every font queued
 * as a separate task so that the cost is spread out.
 */
#include "FontWarmUp.h"

#include "DSFont.h"
#include "TurnQueue.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace FontWarmUp {

namespace {

// Letters, digits and the Vietnamese marks the screens show most.
const QString& sample() {
    static const QString text = QStringLiteral(
        "Workspace Packages Keys Devices Users 0123456789 Tài khoản Gói Thiết bị Người dùng");
    return text;
}

void warm(const QFont& font) {
    QFontMetrics(font).horizontalAdvance(sample());
    // The image is only a target for the draw and is dropped afterwards. Most of the sample falls
    // outside its 8 by 8 pixels, which is fine because the pixels are never read.
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(0, 6, sample());
}

} // namespace

QList<QFont> workspaceFonts() {
    QList<QFont> fonts;
    for (DSFont::TextStyle style :
         {DSFont::TextStyle::largeTitle, DSFont::TextStyle::title, DSFont::TextStyle::title2,
          DSFont::TextStyle::title3, DSFont::TextStyle::headline, DSFont::TextStyle::body,
          DSFont::TextStyle::callout, DSFont::TextStyle::subheadline, DSFont::TextStyle::caption})
        fonts.append(DSFont::style(style));
    fonts.append(DSFont::system(19, QFont::DemiBold));
    fonts.append(DSFont::system(13, QFont::DemiBold));
    fonts.append(DSFont::system(11, QFont::Medium));
    fonts.append(DSFont::system(11, QFont::Normal, DSFont::Design::monospaced));
    return fonts;
}

void enqueue(QObject* context) {
    // The lambda holds its own copy of the font, since the list lasts only as long as this loop.
    for (const QFont& font : workspaceFonts())
        TurnQueue::instance()->enqueue(context, [font] { warm(font); });
}

} // namespace FontWarmUp
