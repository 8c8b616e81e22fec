#pragma once

#include "AdaptiveColor.h"

#include <QWidget>

// One symbol (see DSIcon) drawn in a token colour at a text size, centred in its box.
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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_symbolSize;
    AdaptiveColor m_color;
    QSize m_box;
};
