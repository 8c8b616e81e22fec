#pragma once

#include <QWidget>

class ListHeaderRow;
class ResourceListView;

// The list card: the header row above the rows of a ResourceListView, on DS.surface with
// corners of radius 10 and a 1-point DS.border outline. The card is as tall as its rows need and
// never taller than the page gives it; then the list scrolls inside it.
class ListCard : public QWidget {
    Q_OBJECT

public:
    ListCard(const QString& leading, const QString& trailing, QWidget* parent = nullptr);
    ListHeaderRow* header() const { return m_header; }
    ResourceListView* view() const { return m_view; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ListHeaderRow* m_header;
    ResourceListView* m_view;
};
