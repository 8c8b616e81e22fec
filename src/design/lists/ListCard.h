#pragma once

#include <QWidget>

class ListHeaderRow;
class ResourceListView;

// The list card: the header row above the rows of a ResourceListView, on DS.surface with
// corners of radius 10 and a 1-point DS.border outline. The card grows with the room it is given
// up to the height all its rows need (its maximum height); with less room the list scrolls
// inside it, down to minimumRows rows (the page around it scrolls when even that does not fit). Its
// size hint asks for a few rows only, so a page never takes its height from a list of 100 000 rows.
// While its list holds the keyboard focus the card draws the focus ring around its whole outline.
class ListCard : public QWidget {
    Q_OBJECT

public:
    ListCard(const QString& leading, const QString& trailing, QWidget* parent = nullptr);
    ListHeaderRow* header() const { return m_header; }
    ResourceListView* view() const { return m_view; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height every row needs, header and outline included.
    int fullHeight() const;
    // The rows the card keeps room for at least (all of them when it has fewer).
    static constexpr int minimumRows = 2;
    // Whether the card shows the keyboard focus ring now.
    bool showsFocusRing() const;

Q_SIGNALS:
    void fullHeightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FocusRing;

    ListHeaderRow* m_header;
    ResourceListView* m_view;
    FocusRing* m_ring;
};
