#pragma once

#include <QAccessibleWidget>
#include <QHash>

class ResourceListView;

// What assistive tools see of a ResourceListView: a list whose children are its rows
// (ResourceRowAccessible), made when asked for and kept until the rows change, so a long list
// costs what is read of it.
class ResourceListAccessible : public QAccessibleWidget {
public:
    explicit ResourceListAccessible(ResourceListView* view);
    ~ResourceListAccessible() override;

    // Registers these interfaces with Qt; later calls do nothing.
    static void install();
    // Drops the rows made so far, once the rows they stand for may be others.
    static void forgetRows(ResourceListView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    ResourceListView* view() const;
    void clearRows();

    mutable QHash<int, QAccessible::Id> m_rows;
};
