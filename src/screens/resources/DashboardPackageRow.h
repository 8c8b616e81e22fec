#pragma once

#include "AdminPackage.h"
#include "DSButton.h"
#include "SkeletonItem.h"

// A package in the dashboard's package card: symbol, name over its key and device counts, and
// the "Maintenance" or "Active" dot. The whole row takes the click.
class DashboardPackageRow : public DSButton, public SkeletonItem {
    Q_OBJECT

public:
    explicit DashboardPackageRow(const AdminPackage& package, QWidget* parent = nullptr);

    const AdminPackage& package() const { return m_package; }
    QString countsText() const;
    QString badgeText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void paintSkeleton(QPainter* painter) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF textColumn() const;
    QRectF badgeRect() const;

    AdminPackage m_package;
};
