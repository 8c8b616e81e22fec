#pragma once

#include "DSButton.h"
#include "SkeletonItem.h"

// One of the dashboard's four counts: the looked-up title over the value, the symbol on the
// trailing side, on a card that takes the click as a whole.
class DashboardMetricCard : public DSButton, public SkeletonItem {
    Q_OBJECT

public:
    DashboardMetricCard(const QString& title, qint64 value, const QString& symbol,
                        QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void paintSkeleton(QPainter* painter) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF titleRect() const;
    QRectF valueRect() const;
    QRectF symbolRect() const;

    qint64 m_value;
    QString m_symbol;
};
