#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in one row when the row's ideal width fits, otherwise in a fallback: a
// column or a grid. The ideal width of an item is its size hint (for wrapping text, the width of
// one line). Stretches are flexible spacers of the row and vanish in the fallback.
//
// In the row, extra width goes first to items whose size policy expands horizontally, else to
// the stretches, else it stays at the trailing end. In the column, items that may grow take the
// whole width and others keep their ideal width at the column's alignment.
class DSFitLayout : public QLayout {
    Q_OBJECT

public:
    enum class Fallback { column, grid };

    explicit DSFitLayout(QWidget* parent = nullptr);
    ~DSFitLayout() override;

    void addStretch(int minimumLength = 8);
    void setRowSpacing(int spacing);
    void setColumnSpacing(int spacing);
    // Vertical alignment of the items of the row (default centred).
    void setRowAlignment(Qt::Alignment alignment);
    // Horizontal alignment of items that keep their width in the column (default leading).
    void setColumnAlignment(Qt::Alignment alignment);
    // The row counts as fitting only from this width on.
    void setRowMinimumWidth(int width);
    void setFallback(Fallback fallback, int gridColumns = 2);

    // Whether the last geometry was laid out as the row.
    bool isRow() const { return m_isRow; }
    // The width from which the row fits.
    int rowIdealWidth() const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void invalidate() override;

private:
    struct Entry {
        QLayoutItem* item;
        bool stretch;
        int minimumLength;
    };

    // Lays out within `rect` (margins already removed) and returns the height used; moves the
    // items only when `apply` is set.
    int arrange(const QRect& rect, bool apply) const;
    int arrangeRow(const QRect& rect, bool apply) const;
    int arrangeColumn(const QRect& rect, bool apply) const;
    int arrangeGrid(const QRect& rect, bool apply) const;

    QList<Entry> m_items;
    int m_rowSpacing = 8;
    int m_columnSpacing = 8;
    Qt::Alignment m_rowAlignment = Qt::AlignVCenter;
    Qt::Alignment m_columnAlignment = Qt::AlignLeft;
    int m_rowMinimumWidth = 0;
    Fallback m_fallback = Fallback::column;
    int m_gridColumns = 2;
    bool m_isRow = true;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};
