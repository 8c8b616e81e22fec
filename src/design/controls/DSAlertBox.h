#pragma once

#include <QMessageBox>

class QPushButton;

// The console's alert and confirmation in the design system's look: no stock icon, the title
// always shown in the body as a headline (not only in the window's title bar), the message under
// it in DS.textSub, and buttons drawn as action buttons (DSControlStyle): a destructive button
// in the danger colour, a primary one on the accent, others secondary. Texts are plain text.
// Open it with open(), never exec().
class DSAlertBox : public QMessageBox {
    Q_OBJECT

public:
    explicit DSAlertBox(QWidget* parent = nullptr);

    // The headline (also the window title) and the message under it; both shown as given.
    void setTexts(const QString& title, const QString& message);
    QString title() const { return text(); }
    QString message() const { return informativeText(); }

    // A button of the given look ("destructive", "primary" or empty for secondary).
    QPushButton* addStyledButton(const QString& text, ButtonRole role, const QString& look);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshLook();
};
