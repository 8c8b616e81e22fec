#pragma once

#include "AdaptiveColor.h"

#include <QPalette>

class QApplication;

// The application-wide look: the Fusion style dressed by DSControlStyle (the design system's look
// of the stock controls), a palette made of the DS tokens for the current scheme (so standard
// widgets — text fields, menus, dialogs — match the components), and the keyboard conventions of
// KeyboardNavigation. Call install() once, right after creating the QApplication; afterwards a
// change of scheme re-applies the palette and repaints every widget.
namespace DSStyle {

void install(QApplication& app);
QPalette palette(ColorScheme scheme);

} // namespace DSStyle
