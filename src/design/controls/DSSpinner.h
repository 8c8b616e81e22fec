#pragma once

#include "AdaptiveColor.h"

#include <QTimer>
#include <QWidget>

class QPainter;

// An indeterminate progress spinner: twelve spokes whose brightness runs round the circle. It
// animates only while shown.
class DSSpinner : public QWidget {
    Q_OBJECT

public:
    explicit DSSpinner(int diameter = 16, QWidget* parent = nullptr);

    void setColor(const AdaptiveColor& color);
    void setDiameter(int diameter);
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

    // Drawing shared with other widgets: `phase` counts steps of the animation.
    static void paint(QPainter* painter, const QRectF& rect, const QColor& color, int phase);
    static constexpr int stepMilliseconds = 80;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_phase = 0;
    int m_diameter;
    AdaptiveColor m_color;
};
