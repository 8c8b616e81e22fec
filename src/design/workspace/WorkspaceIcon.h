#pragma once

#include "AdaptiveColor.h"

#include <QWidget>

class QPainter;

// A symbol in 18-point medium, always DS.textSub, in a 30 × 30 box. The colour callers give is
// kept but not drawn.
class WorkspaceIcon : public QWidget {
    Q_OBJECT

public:
    WorkspaceIcon(const QString& symbol, const AdaptiveColor& color, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);

    static void paint(QPainter* painter, const QRectF& rect, const QString& symbol);
    static constexpr int side = 30;

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    AdaptiveColor m_color;
};
