#pragma once

#include <QListView>

#include <optional>

// The list of a list card: a QListView of uniform rows painted by a delegate, no frame, no
// background of its own, no drag, scrolling by pixel. Its model is a ResourceListModel.
//
// A row opens once per click, or with Enter, Return or Space on the current row: rowActivated()
// is the only signal a screen connects (never both clicked and activated, which would open two
// sheets on styles that activate on a single click). Across a model reset (a refresh or a new
// filter) the item that was the top row stays at the top when it is still shown, found by id.
//
// Tabbing into the list makes a row current at once (the first one shown, unless one already
// is), so the keyboard user sees where Enter and the arrow keys will act.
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

Q_SIGNALS:
    void rowActivated(const QModelIndex& index);
    // The number of rows may have changed (a new model or a model reset).
    void rowsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void rememberTop();
    void restoreTop();

    std::optional<qint64> m_topId;
    int m_topOffset = 0;
    std::optional<qint64> m_currentId;
};
