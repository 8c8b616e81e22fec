/*
 * Places items in one row, or in a column or grid when the width falls below the row's ideal
 * width. Measuring and placing share the same arrange functions: a dry run returns the height, and
 * setGeometry() repeats the run with `apply` set, so both reach the same result for the same
 * width. Changes to settings or items go through invalidate(), which drops the remembered height.
 * Empty items, such as hidden widgets, take neither space nor spacing.
 */
#include "DSFitLayout.h"

#include <QWidget>

namespace {

// The larger of hint and minimum, so that the row never counts on less than an item needs: hint 40
// and minimum 60 give 60.
int idealWidth(QLayoutItem* item) {
    return std::max(item->sizeHint().width(), item->minimumSize().width());
}

int heightAt(QLayoutItem* item, int width) {
    if (item->hasHeightForWidth())
        return std::max(item->heightForWidth(width), item->minimumSize().height());
    return std::max(item->sizeHint().height(), item->minimumSize().height());
}

// Broader than the test in the row: a widget counts here even if its policy merely permits growth,
// as Preferred does, while Fixed and Maximum do not. Items without a widget have only their
// expanding directions to go by.
bool mayGrow(QLayoutItem* item) {
    if (item->expandingDirections() & Qt::Horizontal)
        return true;
    if (QWidget* widget = item->widget())
        return widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    return false;
}

} // namespace

DSFitLayout::DSFitLayout(QWidget* parent)
    : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

DSFitLayout::~DSFitLayout() {
    // The layout owns its items; takeAt(0) returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void DSFitLayout::addStretch(int minimumLength) {
    // The spacer item only fills the slot. The row takes the stretch's width from minimumLength
    // and the fallbacks skip it by its flag, so the item's own size is not consulted.
    m_items.append(
        {new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), true, minimumLength});
    invalidate();
}

void DSFitLayout::setRowSpacing(int spacing) {
    m_rowSpacing = spacing;
    invalidate();
}

void DSFitLayout::setColumnSpacing(int spacing) {
    m_columnSpacing = spacing;
    invalidate();
}

void DSFitLayout::setRowAlignment(Qt::Alignment alignment) {
    m_rowAlignment = alignment;
    invalidate();
}

void DSFitLayout::setColumnAlignment(Qt::Alignment alignment) {
    m_columnAlignment = alignment;
    invalidate();
}

void DSFitLayout::setRowMinimumWidth(int width) {
    m_rowMinimumWidth = width;
    invalidate();
}

void DSFitLayout::setFallback(Fallback fallback, int gridColumns) {
    m_fallback = fallback;
    // At least one column, because arrangeGrid() divides by this number and steps by it.
    m_gridColumns = std::max(1, gridColumns);
    invalidate();
}

void DSFitLayout::addItem(QLayoutItem* item) {
    m_items.append({item, false, 0});
    invalidate();
}

QLayoutItem* DSFitLayout::itemAt(int index) const {
    // Qt walks a layout by rising index until it gets null, so an index out of range must not
    // fail.
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem* DSFitLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index).item;
    invalidate();
    return item;
}

void DSFitLayout::invalidate() {
    // Marks the remembered height as stale, so that the next heightForWidth() measures again.
    m_cachedWidth = -1;
    QLayout::invalidate();
}

// A stretch counts as an entry and so has spacing on both sides. Items of 50 and 70 with a stretch
// of 8 between them and a spacing of 8 need 128 + 2 * 8 = 144; a row minimum of 200 would raise
// that to 200.
int DSFitLayout::rowIdealWidth() const {
    int width = 0;
    int shown = 0;
    for (const Entry& entry : m_items) {
        if (!entry.stretch && entry.item->isEmpty())
            continue;
        width += entry.stretch ? entry.minimumLength : idealWidth(entry.item);
        ++shown;
    }
    width += std::max(0, shown - 1) * m_rowSpacing;
    return std::max(width, m_rowMinimumWidth);
}

QSize DSFitLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const int width = rowIdealWidth();
    return {width + m.left() + m.right(),
            arrangeRow(QRect(0, 0, width, 0), false) + m.top() + m.bottom()};
}

QSize DSFitLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    int width = 0;
    for (const Entry& entry : m_items)
        if (!entry.stretch && !entry.item->isEmpty())
            width = std::max(width, entry.item->minimumSize().width());
    // The grid keeps its column count however narrow it gets, so each column must hold the widest
    // minimum: 60 in two columns with a spacing of 8 gives 128.
    if (m_fallback == Fallback::grid)
        width = width * m_gridColumns + (m_gridColumns - 1) * m_columnSpacing;
    // The least height is the row's; narrower widths ask for more through heightForWidth().
    return {width + m.left() + m.right(), sizeHint().height()};
}

int DSFitLayout::heightForWidth(int width) const {
    if (width == m_cachedWidth)
        return m_cachedHeight;
    const QMargins m = contentsMargins();
    const QRect inner(0, 0, width - m.left() - m.right(), 0);
    m_cachedWidth = width;
    m_cachedHeight = arrange(inner, false) + m.top() + m.bottom();
    return m_cachedHeight;
}

void DSFitLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int DSFitLayout::arrange(const QRect& rect, bool apply) const {
    // The width is compared without margins, as rowIdealWidth() leaves them out too; an exact fit
    // is still a row.
    const bool row = rect.width() >= rowIdealWidth();
    // Recorded only when items are really placed, so that measuring some other width does not
    // change what isRow() reports.
    if (apply)
        const_cast<DSFitLayout*>(this)->m_isRow = row;
    if (row)
        return arrangeRow(rect, apply);
    return m_fallback == Fallback::grid ? arrangeGrid(rect, apply) : arrangeColumn(rect, apply);
}

// Works in passes: ideal widths, then the sharing of extra width, then heights, then placement.
// The width and height lists keep one entry for each item, zero for empty ones, so that their
// indices match m_items.
int DSFitLayout::arrangeRow(const QRect& rect, bool apply) const {
    QList<int> widths;
    int growing = 0;
    int stretches = 0;
    for (const Entry& entry : m_items) {
        if (entry.stretch) {
            widths.append(entry.minimumLength);
            ++stretches;
        } else if (entry.item->isEmpty()) {
            widths.append(0);
        } else {
            widths.append(idealWidth(entry.item));
            if (entry.item->expandingDirections() & Qt::Horizontal)
                ++growing;
        }
    }
    int total = 0;
    int shown = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).stretch || !m_items.at(i).item->isEmpty()) {
            total += widths[i];
            ++shown;
        }
    }
    total += std::max(0, shown - 1) * m_rowSpacing;
    const int extra = std::max(0, rect.width() - total);
    // Share the extra width among expanding items, else among stretches.
    const bool toItems = growing > 0;
    const int receivers = toItems ? growing : stretches;
    for (int i = 0; i < m_items.size() && receivers > 0; ++i) {
        const Entry& entry = m_items.at(i);
        const bool receives = toItems ? (!entry.stretch && !entry.item->isEmpty() &&
                                         (entry.item->expandingDirections() & Qt::Horizontal))
                                      : entry.stretch;
        if (receives) {
            // Whole-number division leaves the remainder unused: 100 among three receivers gives
            // 33 each. What an item cannot take because of its maximum width is not passed on to
            // the others.
            int share = extra / receivers;
            if (!entry.stretch)
                share = std::min(share, entry.item->maximumSize().width() - widths[i]);
            // An item already at or above its maximum would get a negative share; it keeps its
            // width instead.
            widths[i] += std::max(0, share);
        }
    }

    int height = 0;
    QList<int> heights;
    for (int i = 0; i < m_items.size(); ++i) {
        const Entry& entry = m_items.at(i);
        // Heights wait until the widths are final, since wrapping text may need fewer lines after
        // it has grown.
        const int h = entry.stretch || entry.item->isEmpty() ? 0 : heightAt(entry.item, widths[i]);
        heights.append(h);
        height = std::max(height, h);
    }
    if (apply) {
        int x = rect.left();
        bool first = true;
        for (int i = 0; i < m_items.size(); ++i) {
            const Entry& entry = m_items.at(i);
            if (!entry.stretch && entry.item->isEmpty())
                continue;
            if (!first)
                x += m_rowSpacing;
            first = false;
            if (!entry.stretch) {
                int y = rect.top();
                // With neither flag set, items sit at the top. An item 20 high in a row 30 high
                // moves down 5 when centred and 10 at the bottom.
                if (m_rowAlignment & Qt::AlignVCenter)
                    y += (height - heights[i]) / 2;
                else if (m_rowAlignment & Qt::AlignBottom)
                    y += height - heights[i];
                entry.item->setGeometry(QRect(x, y, widths[i], heights[i]));
            }
            x += widths[i];
        }
    }
    return height;
}

int DSFitLayout::arrangeColumn(const QRect& rect, bool apply) const {
    int y = rect.top();
    bool first = true;
    for (const Entry& entry : m_items) {
        if (entry.stretch || entry.item->isEmpty())
            continue;
        if (!first)
            y += m_columnSpacing;
        first = false;
        // In a column 200 wide, an item with an ideal width of 80 that may not grow stays at 80;
        // centring then shifts it by 60 and right alignment by 120. No item gets wider than the
        // column.
        const int width = mayGrow(entry.item)
                              ? std::min(rect.width(), entry.item->maximumSize().width())
                              : std::min(rect.width(), idealWidth(entry.item));
        const int height = heightAt(entry.item, width);
        if (apply) {
            int x = rect.left();
            if (m_columnAlignment & Qt::AlignHCenter)
                x += (rect.width() - width) / 2;
            else if (m_columnAlignment & Qt::AlignRight)
                x += rect.width() - width;
            entry.item->setGeometry(QRect(x, y, width, height));
        }
        y += height;
    }
    return y - rect.top();
}

int DSFitLayout::arrangeGrid(const QRect& rect, bool apply) const {
    const int columns = m_gridColumns;
    // With a width of 300, three columns and a spacing of 8, a cell is (300 - 16) / 3 = 94 wide
    // and the 2 left over stay at the right. The lower bound keeps a very narrow rectangle from
    // giving negative widths.
    const int cell = std::max(0, (rect.width() - (columns - 1) * m_columnSpacing) / columns);
    // Shown items are collected first, so that an empty one leaves no hole among the cells.
    QList<QLayoutItem*> shown;
    for (const Entry& entry : m_items)
        if (!entry.stretch && !entry.item->isEmpty())
            shown.append(entry.item);
    int y = rect.top();
    for (int start = 0; start < shown.size(); start += columns) {
        if (start > 0)
            y += m_columnSpacing;
        int rowHeight = 0;
        for (int i = start; i < std::min<int>(start + columns, shown.size()); ++i)
            rowHeight = std::max(rowHeight, heightAt(shown[i], cell));
        // Items keep their own height and sit at the top of their grid row; the tallest sets where
        // the next row starts.
        if (apply)
            for (int i = start; i < std::min<int>(start + columns, shown.size()); ++i)
                shown[i]->setGeometry(QRect(rect.left() + (i - start) * (cell + m_columnSpacing), y,
                                            cell, heightAt(shown[i], cell)));
        y += rowHeight;
    }
    return y - rect.top();
}
