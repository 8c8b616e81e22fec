#pragma once

#include <QLineEdit>

// The code entry of the sign-in screen: a line edit with centred text whose placeholder stays
// visible while the field is empty, also when it has the focus (which it gets as soon as a code
// is asked for). A plain QLineEdit hides a centred placeholder while it has the focus.
class LoginCodeField : public QLineEdit {
    Q_OBJECT

public:
    explicit LoginCodeField(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
