#pragma once

#include <QWidget>

// The input-row look around one widget: padding 14 horizontally and 12 vertically, DS.elevated
// behind it, rounded corners of radius 12 and a 1-point DS.border outline. Line edits and spin
// boxes inside lose their own frame and background, so they draw as plain text on the row.
class DSInputFrame : public QWidget {
    Q_OBJECT

public:
    explicit DSInputFrame(QWidget* content = nullptr, QWidget* parent = nullptr);

    // Makes the text fields inside `widget` (and `widget` itself) plain.
    static void makePlain(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Dresses `content` as an input row; the returned frame takes ownership of it.
DSInputFrame* dsInputStyle(QWidget* content, QWidget* parent = nullptr);
