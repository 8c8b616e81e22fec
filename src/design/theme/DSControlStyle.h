#pragma once

#include <QProxyStyle>

// The design system's look for the stock Qt controls the screens use among the components: combo
// boxes (also editable ones), spin boxes, date fields, push buttons and scroll bars. It is the
// one place where they get it; no screen styles them itself.
//
// - Combo boxes, spin boxes and date fields are input rows: DS.elevated, 1-point DS.border
//   outline, rounded corners, a "chevron" symbol instead of arrow boxes; without a frame (inside
//   an input row of dsInputStyle()) only their text and chevrons. A combo box's list opens under
//   the field and shows at most its maxVisibleItems rows, drawn by DSPopupItemDelegate.
// - Push buttons are secondary action buttons; the dynamic property "dsRole" set to
//   "destructive" gives the destructive look (DS.danger on DS.danger at 10 %), "primary" the
//   accent fill.
// - Scroll bars are slim: a rounded DS.textSub thumb on no track, no arrow buttons.
// - Every focusable control draws the keyboard-focus ring of DSPaint::focusRing (2-point
//   DS.accent) when it was reached from the keyboard, instead of the base style's faint outline.
class DSControlStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Wraps the Fusion style.
    DSControlStyle();

    static constexpr int scrollBarExtent = 10;
    static constexpr int fieldHeight = 34;
    static constexpr int fieldRadius = 9;
    static constexpr int buttonRadius = 9;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    // Whether the control draws its focus ring now: it has the focus and its window was last
    // focused from the keyboard.
    static bool showsFocusRing(const QStyleOption* option);
};
