#pragma once

#include <QFont>
#include <QList>

class QObject;

// The faces and sizes the workspace draws its text in, set up while the window waits for the
// sign-in: the first text measured or drawn in a font loads its face and builds its glyphs, which
// would otherwise fall into the stall of building the first sidebar and screen.
namespace FontWarmUp {

// The design's text styles and the sidebar's own fonts.
QList<QFont> workspaceFonts();

// Sets the fonts up one a turn (TurnQueue), while `context` lives.
void enqueue(QObject* context);

} // namespace FontWarmUp
