#pragma once

#include <QObject>

class QAbstractButton;
class QApplication;

// Keyboard conventions the whole console shares, applied once for the application:
// - Enter or Return presses the focused button, as Space does. Push buttons keep Qt's own rule
//   (in a dialog Enter goes to the default button), and a button marked with
//   setEnterActivates(button, false) is left alone, so Enter never confirms a destructive choice.
// - A mouse press hides the keyboard-focus ring until the keyboard moves the focus again, so a
//   control focused earlier with the keyboard does not look chosen beside the one just clicked.
class KeyboardNavigation : public QObject {
    Q_OBJECT

public:
    static void install(QApplication& app);
    static void setEnterActivates(QAbstractButton* button, bool activates);

    // Hides the keyboard-focus ring in `window` until the next keyboard focus change.
    static void hideFocusRing(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
