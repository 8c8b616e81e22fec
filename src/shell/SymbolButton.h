#pragma once

#include "AdaptiveColor.h"

#include <QAbstractButton>
#include <optional>

// A plain button showing a symbol in a token colour, optionally on a circular token fill with a
// 1-point outline; dimmed while disabled. Its accessible name is set by its owner.
class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(const QString& symbol, qreal symbolSize, const AdaptiveColor& color,
                 QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    // Circle behind the symbol, with `padding` around it.
    void setCircle(const AdaptiveColor& fill, const AdaptiveColor& outline, int padding);
    // A text after the symbol, as in a labelled toolbar button.
    void setLabel(const QString& label);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_symbolSize;
    AdaptiveColor m_color;
    std::optional<AdaptiveColor> m_fill;
    std::optional<AdaptiveColor> m_outline;
    int m_padding = 4;
    QString m_label;
};
