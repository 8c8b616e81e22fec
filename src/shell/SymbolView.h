#pragma once

#include "AdaptiveColor.h"

#include <QWidget>
#include <optional>

// A symbol drawn in a token colour inside a fixed frame, optionally on a rounded token fill (a
// radius of half the side gives a circle). Without a symbol it is just the fill, as a dot.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    SymbolView(const QString& symbol, qreal symbolSize, const AdaptiveColor& color, QSize frame,
               QWidget* parent = nullptr);

    void setFill(const AdaptiveColor& fill, qreal radius);
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_symbolSize;
    AdaptiveColor m_color;
    std::optional<AdaptiveColor> m_fill;
    qreal m_radius = 0;
    QSize m_frame;
};
