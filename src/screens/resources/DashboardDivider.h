#pragma once

#include "SkeletonItem.h"

#include <QWidget>

// A 1-point line in DS.border across the width, with optional space above and below; it stays
// as it is under the placeholder.
class DashboardDivider : public QWidget, public SkeletonItem {
    Q_OBJECT

public:
    explicit DashboardDivider(int verticalPadding = 0, QWidget* parent = nullptr);

    void paintSkeleton(QPainter* painter) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_padding;
};
