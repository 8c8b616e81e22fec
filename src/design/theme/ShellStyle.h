#pragma once

#include "AdaptiveColor.h"

class QAbstractScrollArea;
class QWidget;

// Token colours for the plain Qt widgets that the shell and the sign-in screen lay out (page
// backgrounds, text buttons), kept in step with every change of scheme.
namespace ShellStyle {

// Fills the widget's background with `color`, now and after every change of scheme.
void setBackground(QWidget* widget, const AdaptiveColor& color);
// Draws the widget's text (labels, buttons, fields) in `color`, now and after every change.
void setForeground(QWidget* widget, const AdaptiveColor& color);

constexpr int slimScrollBarWidth = 8;

// A slim vertical scroll bar without arrow buttons: a rounded DS.textSub thumb on no track, for
// columns too narrow for the standard one.
void setSlimScrollBar(QAbstractScrollArea* area);

} // namespace ShellStyle
