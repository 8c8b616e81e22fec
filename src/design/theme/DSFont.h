#pragma once

#include <QFont>

// Fonts by size in points of the design (one point is one device-independent pixel), weight and
// design, plus the named text styles the screens use.
namespace DSFont {

enum class Design { standard, monospaced, rounded };
enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2
};

QFont system(qreal size, QFont::Weight weight = QFont::Normal, Design design = Design::standard);
QFont style(TextStyle textStyle);

} // namespace DSFont
