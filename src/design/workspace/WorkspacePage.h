#pragma once

#include <QScrollArea>

class QVBoxLayout;

// The scrolling page of a section screen: its content as one leading-aligned column with
// spacing 18, at most 1180 wide and centred, with margins of 16 when the page is narrower than
// 600 and 24 otherwise, on DS.bg.
//
// A page that hosts a list view of its own (which scrolls itself) turns its own scrolling off
// with setScrollable(false); the column then fills the page's height and children added with a
// stretch take the rest of it. Only when the window is too short for even the least its
// children need does such a page scroll, with its scroll bar shown.
class WorkspacePage : public QScrollArea {
    Q_OBJECT

public:
    explicit WorkspacePage(QWidget* parent = nullptr);

    // Children that cannot grow (size policy Fixed or Maximum) keep their ideal width at the
    // leading edge; others take the column's width.
    void addWidget(QWidget* widget, int stretch = 0);
    QVBoxLayout* contentLayout() const { return m_column; }
    QWidget* columnWidget() const { return m_columnWidget; }

    void setScrollable(bool scrollable);
    int pageMargin() const;

    static constexpr int maximumColumnWidth = 1180;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMargins();
    void fitToHeight();

    QWidget* m_canvas;
    QWidget* m_columnWidget;
    QVBoxLayout* m_outer;
    QVBoxLayout* m_column;
    bool m_scrollable = true;
};
