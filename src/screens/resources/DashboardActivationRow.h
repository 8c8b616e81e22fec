#pragma once

#include "DeviceRecord.h"
#include "SkeletonItem.h"

#include <QWidget>

// A device in the dashboard's activations card: symbol, name over package, and the status dot
// over the activation date. Not a control.
class DashboardActivationRow : public QWidget, public SkeletonItem {
    Q_OBJECT

public:
    explicit DashboardActivationRow(const DeviceRecord& device, QWidget* parent = nullptr);

    const DeviceRecord& device() const { return m_device; }
    // The device's name, or the looked-up "Device" when it has none.
    QString shownName() const;
    QString dateText() const { return m_dateText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void paintSkeleton(QPainter* painter) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF textColumn() const;
    QRectF statusRect() const;

    DeviceRecord m_device;
    QString m_dateText;
};
