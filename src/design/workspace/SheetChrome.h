#pragma once

#include <QWidget>

// The chrome shared by the console's sheets: a toolbar strip on the surface colour with a line
// under it, and the page-coloured canvas their scrolled content sits on.
namespace SheetChrome {

constexpr int toolbarHeight = 48;

class Toolbar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Canvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace SheetChrome
