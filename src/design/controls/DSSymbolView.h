#pragma once

#include "AdaptiveColor.h"

#include <QWidget>
#include <optional>

// One symbol (see DSIcon) drawn in a token colour at a text size, centred in its box, optionally
// on a rounded token fill. Without a symbol it is just the fill, as a dot.
class DSSymbolView : public QWidget {
    Q_OBJECT

public:
    DSSymbolView(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                 QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setColor(const AdaptiveColor& color);
    // A fixed box instead of one fitted to the symbol.
    void setBoxSize(const QSize& size);
    // A fill behind the symbol, rounded by `radius` (half the side gives a circle).
    void setFill(const AdaptiveColor& fill, qreal radius);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_symbolSize;
    AdaptiveColor m_color;
    QSize m_box;
    std::optional<AdaptiveColor> m_fill;
    qreal m_fillRadius = 0;
};
