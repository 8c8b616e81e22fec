#pragma once

#include <QWidget>

// The input-row look around one widget: padding 14 horizontally and 12 vertically, DS.elevated
// behind it, rounded corners of radius 12 and a 1-point DS.border outline. Line edits and spin
// boxes inside lose their own frame and background, so they draw as plain text on the row. While
// a widget inside has the keyboard focus the outline is the 2-point DS.accent focus ring.
class DSInputFrame : public QWidget {
    Q_OBJECT

public:
    explicit DSInputFrame(QWidget* content = nullptr, QWidget* parent = nullptr);

    // Makes the text fields inside `widget` (and `widget` itself) plain.
    static void makePlain(QWidget* widget);

    // Whether a widget inside the row has the focus.
    bool hasFocusWithin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Dresses `content` as an input row; the returned frame takes ownership of it.
DSInputFrame* dsInputStyle(QWidget* content, QWidget* parent = nullptr);
