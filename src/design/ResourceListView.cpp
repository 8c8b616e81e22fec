/*
 * Keeps the reader's place in a list whose model is reset as a whole. Before a reset the ids of
 * the top and current rows are noted, and afterwards both are looked up again and restored. Clicks
 * and keys are funnelled into rowActivated(). The height methods assume uniform rows, multiply the
 * row count by the height of row 0, and serve the layout of the surrounding card.
 */
#include "ResourceListView.h"

#include "ResourceListModel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>

ResourceListView::ResourceListView(QWidget* parent)
    : QListView(parent) {
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    verticalScrollBar()->setSingleStep(20);
    // The mouse's one route to rowActivated(); the keyboard's is keyPressEvent().
    connect(this, &QAbstractItemView::clicked, this, &ResourceListView::rowActivated);
}

void ResourceListView::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QListView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                &ResourceListView::rememberTop);
        // Connected after QListView::setModel(), because slots run in connection order: the base
        // view first drops its old state, then the position is restored, and then the listeners of
        // rowsChanged() resize.
        connect(model, &QAbstractItemModel::modelReset, this, &ResourceListView::restoreTop);
        connect(model, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
        connect(model, &QAbstractItemModel::modelReset, this, &ResourceListView::rowsChanged);
    }
    updateGeometry();
    Q_EMIT rowsChanged();
}

void ResourceListView::rememberTop() {
    m_topId.reset();
    m_currentId.reset();
    // One pixel inside the viewport's corner lies the top row, if there is one. Its offset is zero
    // or negative: a row scrolled 15 pixels out of sight gives -15.
    const QModelIndex top = indexAt(QPoint(1, 1));
    if (top.isValid()) {
        m_topId = top.data(ResourceListModel::IdRole).toLongLong();
        m_topOffset = visualRect(top).top();
    }
    const QModelIndex current = currentIndex();
    if (current.isValid())
        m_currentId = current.data(ResourceListModel::IdRole).toLongLong();
}

void ResourceListView::restoreTop() {
    auto* list = qobject_cast<ResourceListModel*>(model());
    if (!list)
        return;
    // The current row comes first, since making a row current can scroll the view; the scroll
    // position set below then has the last word. An item no longer shown simply leaves no current
    // row.
    if (m_currentId) {
        const int row = list->rowOfId(*m_currentId);
        if (row >= 0)
            selectionModel()->setCurrentIndex(list->index(row),
                                              QItemSelectionModel::ClearAndSelect);
    }
    if (!m_topId) {
        scrollToTop();
        return;
    }
    const int row = list->rowOfId(*m_topId);
    if (row < 0) {
        scrollToTop();
        return;
    }
    // Row heights are uniform: the old top row goes back to the same place.
    const int rowHeight = std::max(1, sizeHintForRow(0));
    // Row 12 at height 40 with an offset of -15 gives 480 + 15 = 495, so the row is again cut off
    // by 15 pixels.
    verticalScrollBar()->setValue(row * rowHeight - m_topOffset);
}

int ResourceListView::contentHeight(int maximumRows) const {
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return 0;
    // sizeHintForRow() can return -1, hence the floor of 1. Three rows of 40 with a maximum of 5
    // need 120; eight rows need 200.
    const int rowHeight = std::max(1, sizeHintForRow(0));
    return std::min(rows, maximumRows) * rowHeight;
}

int ResourceListView::fullContentHeight() const {
    const int rows = model() ? model()->rowCount() : 0;
    const int rowHeight = rows > 0 ? std::max(1, sizeHintForRow(0)) : 0;
    // The product is 64-bit, as many rows could overflow an int. Capping at half the widget limit
    // leaves a caller room to add its header and margins.
    return int(std::min<qint64>(qint64(rows) * rowHeight, QWIDGETSIZE_MAX / 2));
}

QSize ResourceListView::sizeHint() const {
    return {QListView::sizeHint().width(), contentHeight(5)};
}

QSize ResourceListView::minimumSizeHint() const {
    return {0, contentHeight(3)};
}

void ResourceListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // A click makes its own row current; the keyboard gets the current row, or the top one.
    if (event->reason() == Qt::MouseFocusReason || !model() || !selectionModel())
        return;
    QModelIndex current = currentIndex();
    if (!current.isValid())
        current = indexAt(QPoint(1, 1));
    // Reached when no row lies at the top corner; in an empty model this index is invalid too, and
    // nothing becomes current.
    if (!current.isValid())
        current = model()->index(0, 0);
    if (current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

void ResourceListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the numeric keypad carries KeypadModifier, so it must be let through as well.
        // Other combinations, such as Shift+Return, go to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            const QModelIndex current = currentIndex();
            if (current.isValid()) {
                event->accept();
                Q_EMIT rowActivated(current);
                // Returning here keeps the base view from handling the same key a second time.
                return;
            }
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}
