/*
 * Builds the application's fonts from a pixel size, weight and design; the named text styles are
 * fixed calls into the same builder, so both routes give the same kind of font.
 */
#include "DSFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>

namespace DSFont {

QFont system(qreal size, QFont::Weight weight, Design design) {
    // Only monospaced picks another family; rounded gets the application font, just as standard
    // does.
    QFont font = design == Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                              : QGuiApplication::font();
    // Whole pixels, at least 1, because Qt rejects a pixel size of zero or less: 12.5 becomes 13,
    // 0.3 becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    if (design == Design::monospaced)
        font.setStyleHint(QFont::Monospace);
    return font;
}

QFont style(TextStyle textStyle) {
    switch (textStyle) {
    case TextStyle::largeTitle:
        return system(26);
    case TextStyle::title:
        return system(22);
    case TextStyle::title2:
        return system(17);
    case TextStyle::title3:
        return system(15);
    case TextStyle::headline:
        return system(13, QFont::Bold);
    case TextStyle::body:
        return system(13);
    case TextStyle::callout:
        return system(12);
    case TextStyle::subheadline:
        return system(11);
    case TextStyle::footnote:
    case TextStyle::caption:
    case TextStyle::caption2:
        return system(10);
    }
    // Reached only by a value outside the enumerators; it gets the body size.
    return system(13);
}

} // namespace DSFont
