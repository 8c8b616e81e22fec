#pragma once

#include <QString>

class QWidget;

// Names a control for assistive tools with a fixed text looked up in the chosen language, again
// after every change of language: for a control whose caption is drawn apart from it, or that
// shows no words at all. A picker (QComboBox) also gets a label that names it, which is what
// assistive tools on Linux read for it.
namespace AccessibleName {

void follow(QWidget* control, const QString& text);

} // namespace AccessibleName
