#pragma once

#include "AdaptiveColor.h"
#include "DSButton.h"

#include <QFont>

// A text link: a fixed text looked up in the chosen language, drawn in `color` with no padding,
// so that it lines up with the text around it. Hovered or focused from the keyboard it is
// underlined, the keyboard focus in DS.accent with a 2-point line.
class DSLinkButton : public DSButton {
    Q_OBJECT

public:
    DSLinkButton(const QString& title, const QFont& font, const AdaptiveColor& color,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    AdaptiveColor m_color;
};
