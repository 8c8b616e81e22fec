#pragma once

#include "DSChoiceButton.h"
#include "SidebarSection.h"

#include <optional>

class DSSymbolView;
class DSText;

// One selectable section row of the sidebar: symbol, title and, for the list sections, the count.
// It is chosen while its section is the selected one: assistive tools see a page tab, selected.
class SidebarRow : public DSChoiceButton {
    Q_OBJECT

public:
    explicit SidebarRow(SidebarSection section, QWidget* parent = nullptr);

    SidebarSection section() const { return m_section; }
    void setSelected(bool selected);
    bool isSelected() const { return isChosen(); }
    void setCount(std::optional<int> count);
    // The count as shown; empty when the row shows none.
    QString countText() const;
    QString shownTitle() const;
    // The width at which the title reads whole even in the selected (semibold) weight, with the
    // count beside it; the second form for the same row with another title.
    int wholeWidth() const { return wholeWidth(text()); }
    int wholeWidth(const QString& title) const;
    // Whether the title is cut short at the row's current width (its tool tip then shows it).
    bool isTitleElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void refresh() override;

private:
    void refreshToolTip();

    SidebarSection m_section;
    DSSymbolView* m_icon;
    DSText* m_title;
    DSText* m_count;
    std::optional<int> m_countValue;
};
