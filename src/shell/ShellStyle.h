#pragma once

#include "AdaptiveColor.h"

class QWidget;

// Token colours for the plain Qt widgets the shell lays out (page backgrounds, text buttons),
// kept in step with every change of scheme.
namespace ShellStyle {

// Fills the widget's background with `color`, now and after every change of scheme.
void setBackground(QWidget* widget, const AdaptiveColor& color);
// Draws the widget's text (labels, buttons, fields) in `color`, now and after every change.
void setForeground(QWidget* widget, const AdaptiveColor& color);

} // namespace ShellStyle
