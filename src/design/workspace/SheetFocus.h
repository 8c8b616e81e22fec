#pragma once

class QWidget;

// Where the keyboard focus goes when a sheet opens: into its first field, so that text typed at
// once is not lost. A field is a control that takes typed input (a text field, a picker, a
// number or date field, a list); buttons are not fields, so a sheet without one opens with no
// button focused that Enter could press by mistake.
namespace SheetFocus {

// The first visible, enabled field inside `content`, in Tab order; none when it holds no field.
QWidget* firstField(QWidget* content);
// Gives the first field of `content` the focus; does nothing when there is none.
void focusFirstField(QWidget* content);
// Once the sheet shows: a text field (or an editable picker's text) that took the focus keeps
// its text unselected, with the caret at its end, so a first keystroke adds to the text instead
// of replacing it; a number or date field keeps its text unselected too.
void keepFieldText(QWidget* sheet);

} // namespace SheetFocus
