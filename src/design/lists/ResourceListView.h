#pragma once

#include <QListView>

#include <optional>

// The list of a list card: a QListView of uniform rows painted by a delegate, no frame, no
// background of its own, no drag, scrolling by pixel. Its model is a ResourceListModel.
//
// Rows are one height (the delegate's size hint for the first row), so where a row lies is worked
// out from its number: the view lays out, paints, hit-tests and scrolls without walking the rows,
// and a reset of 300,000 rows costs what the visible ones do. It stays a QListView for the
// accessibility and the conventions of one.
//
// A row opens once per click, or with Enter, Return or Space on the current row: rowActivated()
// is the only signal a screen connects (never both clicked and activated, which would open two
// sheets on styles that activate on a single click). Across a model reset (a refresh or a new
// filter) the item that was the top row stays at the top when it is still shown, found by id.
//
// Tabbing into the list makes a row current at once (the first one shown, unless one already
// is), so the keyboard user sees where Enter and the arrow keys will act.
//
// Assistive tools see a list of rows (ResourceListAccessible): each named by what it shows, and
// opened by its press action as by a click.
class ResourceListView : public QListView {
    Q_OBJECT

public:
    explicit ResourceListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The height the shown rows need, at most `maximumRows` rows.
    int contentHeight(int maximumRows = 12) const;
    // The height of all rows (a short list's card ends with its last row).
    int fullContentHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;

    // What a click on a row does: makes it the current, selected row and opens it.
    void openRow(const QModelIndex& index);
    // Makes a row the current, selected one without opening it.
    void makeCurrent(const QModelIndex& index);

Q_SIGNALS:
    void rowActivated(const QModelIndex& index);
    // The number of rows may have changed (a new model or a model reset).
    void rowsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QSize viewportSizeHint() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    // Tell assistive technology the row by its number: QListView's own would look it up in the
    // row-by-row layout this view does not make.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void rememberTop();
    void restoreTop();
    int rowCount() const;
    // The height of every row; 1 at least once there are rows.
    int rowHeight() const;
    // The row under the viewport's y; may lie outside the rows.
    int rowAtY(int y) const;
    void setHoverRow(int row);

    mutable int m_rowHeight = 0;
    int m_hoverRow = -1;

    std::optional<qint64> m_topId;
    int m_topOffset = 0;
    std::optional<qint64> m_currentId;
};
