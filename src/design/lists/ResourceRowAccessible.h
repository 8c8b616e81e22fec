#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class ResourceListView;

// What assistive tools see of one row of a ResourceListView: a list item named by the model's
// accessible text (its description is the row's secondary line), whose press action opens the
// row as a click does and whose focus action only makes it current.
class ResourceRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ResourceRowAccessible(ResourceListView* view, const QModelIndex& index);

    QModelIndex index() const { return m_index; }
    ResourceListView* view() const { return m_view; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<ResourceListView> m_view;
    // Persistent, so that a row asked about after a reset is no longer valid.
    QPersistentModelIndex m_index;
};
