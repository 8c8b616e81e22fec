#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

class QPainter;
class QRectF;
class QColor;

// The console names its symbols with the system symbol names the screens were designed with
// ("eye", "lock.fill", …) and draws them from the Material Icons font of the Debian package
// fonts-material-design-icons-iconfont (Apache 2.0), loaded from the system font folder at run
// time. The table in DSIcon.cpp is the one place that maps a name to a glyph.
namespace DSIcon {

// Registers the icon font with the application; safe to call more than once.
bool loadFont();

// The glyph of a symbol name; empty for a name the table does not know.
QString glyph(const QString& symbol);
bool isKnown(const QString& symbol);
QStringList knownSymbols();

// The icon font for a symbol drawn at the given text size (in points of the design).
QFont font(qreal symbolSize);

// The height of a line of the icon font at the given text size: the box a symbol is centred in.
qreal lineHeight(qreal symbolSize);

// Draws the symbol centred in `rect` at the given text size.
void paint(QPainter* painter, const QRectF& rect, const QString& symbol, qreal symbolSize,
           const QColor& color);

// A QIcon of the symbol, for actions and tool buttons.
QIcon icon(const QString& symbol, const QColor& color, int pixelSize = 16);

} // namespace DSIcon
