/*
 * Draws push buttons, combo boxes, spin boxes and scroll bars in the design's look and leaves the
 * rest to Qt's Fusion style. sizeFromContents() reserves the room that subControlRect() later
 * divides into parts, and the drawing code asks subControlRect() for the same rectangles Qt uses
 * for mouse hits, so a part is drawn where it reacts. Colours are taken from the DS tokens at each
 * paint and not kept, so a repaint is enough after a switch of scheme. polish() prepares each
 * widget with the hover tracking, font and list delegate that the drawing relies on.
 */
#include "DSControlStyle.h"

#include "DS.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "DSPopupItemDelegate.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Sizes in pixels. The combo box's arrow width and the field padding are used both to size the
// control and to divide it, so a change here moves both together.
constexpr int comboArrowWidth = 28;
constexpr int spinButtonWidth = 24;
constexpr int fieldPadding = 12;
constexpr int scrollBarSliderMin = 28;
constexpr int buttonHeight = 32;

bool isEnabled(const QStyleOption* option) {
    return option->state & QStyle::State_Enabled;
}

// The input-row look of a field control, faded when disabled.
void paintField(QPainter* painter, const QStyleOption* option) {
    painter->save();
    if (!isEnabled(option))
        painter->setOpacity(0.55);
    DSPaint::roundedBox(painter, QRectF(option->rect), DSControlStyle::fieldRadius,
                        DS::elevated().color(), DS::border().color());
    painter->restore();
    // Drawn after restore(), so the ring does not take on the faded opacity of the box.
    if (DSControlStyle::showsFocusRing(option))
        DSPaint::focusRing(painter, QRectF(option->rect), DSControlStyle::fieldRadius);
}

// Whether a field control draws its own input row; a frameless one sits in an input row of
// its own. Asked of the widget where there is one: not every option a field fills says it.
bool isFramed(const QStyleOption* option, const QWidget* widget) {
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->hasFrame();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->hasFrame();
    // Reached when the widget is missing or is neither kind of field; the option's own flag then
    // decides.
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option))
        return spin->frame;
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
        return combo->frame;
    // Neither widget nor option tells, so the control counts as framed.
    return true;
}

// The role is the dynamic property "dsRole". Without a widget or the property it is empty, which
// buttonColours() turns into the neutral look. Setting the property does not repaint a button by
// itself, so a later change of role needs an update().
QString buttonRole(const QWidget* widget) {
    return widget ? widget->property("dsRole").toString() : QString();
}

// Fill, outline and text of a push button of the given role.
struct ButtonColours {
    QColor fill;
    QColor outline;
    QColor text;
};

ButtonColours buttonColours(const QString& role) {
    // The fill and outline are the danger colour at 10 and 25 percent opacity, so the background
    // shows through them; the text has it in full.
    if (role == u"destructive")
        return {DS::danger().color(0.1), DS::danger().color(0.25), DS::danger().color()};
    if (role == u"primary")
        return {DS::accent().color(), Qt::transparent, DS::accentText().color()};
    return {DS::elevated().color(), DS::border().color(), DS::textPrimary().color()};
}

// The slider of a scroll bar without arrow buttons: the whole bar is the groove.
QRect scrollBarSliderRect(const QStyleOptionSlider* bar) {
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? bar->rect.width() : bar->rect.height();
    // With nothing to scroll the slider fills the whole bar.
    int sliderLength = length;
    if (bar->maximum != bar->minimum) {
        // Widened before subtracting, since the span between two int limits may not fit an int.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        // The slider takes the share of the bar that one page has of the whole content. With
        // values 0 to 300, a page step of 100 and a bar of 200 pixels, that is 100 * 200 / 400 =
        // 50 pixels.
        sliderLength = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
        // Long content would leave a slider too small to grab: a range of 9900 with the same page
        // and bar gives 2 pixels, raised to 28. Huge ranges take the minimum directly.
        if (sliderLength < scrollBarSliderMin || range > INT_MAX / 2)
            sliderLength = scrollBarSliderMin;
        // On a bar shorter than the minimum the slider must not stick out, or the travel computed
        // next would be negative.
        sliderLength = std::min(sliderLength, length);
    }
    // The slider travels over what is left of the bar. In the example of 50 out of 200 pixels,
    // position 150 of 300 puts its start at 75 of the 150 free pixels.
    const int start = QStyle::sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, length - sliderLength, bar->upsideDown);
    return horizontal
               ? QRect(bar->rect.left() + start, bar->rect.top(), sliderLength, bar->rect.height())
               : QRect(bar->rect.left(), bar->rect.top() + start, bar->rect.width(), sliderLength);
}

} // namespace

// The base style is named outright, so the parts not drawn here do not vary with the desktop's
// default style. The proxy owns it.
DSControlStyle::DSControlStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Focus alone is not enough: a control clicked with the mouse has it too. The second flag limits
// the ring to focus reached by keyboard. A null option gives false.
bool DSControlStyle::showsFocusRing(const QStyleOption* option) {
    return option && (option->state & State_HasFocus) &&
           (option->state & State_KeyboardFocusChange);
}

int DSControlStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ComboBox_Popup:
        // A list under the field that keeps to maxVisibleItems, never a menu as tall as the
        // screen.
        return 0;
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    // Transient bars would lie over the content and fade out; these keep a strip of their own.
    case SH_ScrollBar_Transient:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

int DSControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    // The same minimum that scrollBarSliderRect() applies, so code asking the style for it agrees
    // with what is drawn.
    case PM_ScrollBarSliderMin:
        return scrollBarSliderMin;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize DSControlStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const {
    // The base style's size comes first and is then adjusted, so types not listed below keep it as
    // it is.
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    switch (type) {
    case CT_ComboBox:
    case CT_SpinBox:
        // A frameless field takes the height of its text; its input row gives the room.
        if (!isFramed(option, widget))
            break;
        // Built from the bare content width, not the base style's result: content of 100 pixels
        // gives 100 + 24 + 28 = 152. The edit field later takes off 12 on the left and 28 on the
        // right, which leaves 112 for the text.
        if (type == CT_ComboBox)
            result.setWidth(size.width() + 2 * fieldPadding + comboArrowWidth);
        result.setHeight(std::max(result.height(), fieldHeight));
        break;
    case CT_PushButton:
        // Adds room at the sides but keeps short labels from making tiny buttons: a base width of
        // 50 becomes 72, and one of 80 becomes 92.
        result.setWidth(std::max(result.width() + 12, 72));
        result.setHeight(std::max(result.height(), buttonHeight));
        break;
    default:
        break;
    }
    return result;
}

QRect DSControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const QRect slider = scrollBarSliderRect(bar);
            const bool horizontal = bar->orientation == Qt::Horizontal;
            QRect rect;
            switch (subControl) {
            case SC_ScrollBarSlider:
                rect = slider;
                break;
            case SC_ScrollBarGroove:
                rect = bar->rect;
                break;
            // The two page areas are what remains before and after the slider. QRect's corner
            // points are inclusive, hence the steps of one: on a bar from 0 to 199 with the slider
            // at 75 to 124, they cover 0 to 74 and 125 to 199. With the slider at the very start,
            // this area is empty.
            case SC_ScrollBarSubPage:
                rect =
                    horizontal
                        ? QRect(bar->rect.topLeft(), QPoint(slider.left() - 1, bar->rect.bottom()))
                        : QRect(bar->rect.topLeft(), QPoint(bar->rect.right(), slider.top() - 1));
                break;
            case SC_ScrollBarAddPage:
                rect = horizontal ? QRect(QPoint(slider.right() + 1, bar->rect.top()),
                                          bar->rect.bottomRight())
                                  : QRect(QPoint(bar->rect.left(), slider.bottom() + 1),
                                          bar->rect.bottomRight());
                break;
            default: // no arrow buttons, no first and last buttons
                return {};
            }
            // The rectangles above are worked out left to right; this mirrors them for
            // right-to-left layouts. The combo box and spin box branches end the same way.
            return visualRect(bar->direction, bar->rect, rect);
        }
    }
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        QRect rect;
        switch (subControl) {
        case SC_ComboBoxFrame:
            rect = r;
            break;
        case SC_ComboBoxArrow:
            // right() is the last pixel inside the rectangle, so one is added back: in a box from
            // 0 to 99 the arrow covers 72 to 99, exactly 28 pixels.
            rect = QRect(r.right() - comboArrowWidth + 1, r.top(), comboArrowWidth, r.height());
            break;
        case SC_ComboBoxEditField: {
            // A frameless field sits in a frame of its own (an input row) that pads it already.
            rect = isFramed(option, widget) ? r.adjusted(fieldPadding, 2, -comboArrowWidth, -2)
                                            : r.adjusted(0, 0, -comboArrowWidth, 0);
            break;
        }
        default:
            // Other parts, such as the popup's rectangle, stay with the base style.
            return QProxyStyle::subControlRect(control, option, subControl, widget);
        }
        return visualRect(option->direction, r, rect);
    }
    if (control == CC_SpinBox) {
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            const QRect r = spin->rect;
            const bool buttons = spin->buttonSymbols != QAbstractSpinBox::NoButtons;
            const int buttonLeft = r.right() - spinButtonWidth;
            // Splits the buttons without overlap. In a field 40 pixels high starting at 0, the
            // upper one covers rows 3 to 19 and the lower one rows 20 to 36.
            const int middle = r.top() + r.height() / 2;
            QRect rect;
            switch (subControl) {
            case SC_SpinBoxFrame:
                rect = r;
                break;
            case SC_SpinBoxUp:
                // An empty rectangle means that a spin box without buttons has no spot that steps
                // its value.
                if (!buttons)
                    return {};
                rect = QRect(QPoint(buttonLeft, r.top() + 3), QPoint(r.right() - 3, middle - 1));
                break;
            case SC_SpinBoxDown:
                if (!buttons)
                    return {};
                rect = QRect(QPoint(buttonLeft, middle), QPoint(r.right() - 3, r.bottom() - 3));
                break;
            case SC_SpinBoxEditField:
                // The text ends short of the buttons when there are some. Without them a framed
                // field is padded equally on both sides, while a frameless one uses its full
                // width.
                rect = isFramed(spin, widget)
                           ? r.adjusted(fieldPadding, 2,
                                        buttons ? -spinButtonWidth - 2 : -fieldPadding, -2)
                           : r.adjusted(0, 0, buttons ? -spinButtonWidth - 2 : 0, 0);
                break;
            default:
                return QProxyStyle::subControlRect(control, option, subControl, widget);
            }
            return visualRect(spin->direction, r, rect);
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

void DSControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    switch (control) {
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // A bar with nothing to scroll is left blank, not drawn as a full-length slider. The
            // groove is not painted in either case.
            if (!(bar->subControls & SC_ScrollBarSlider) || bar->maximum == bar->minimum)
                return;
            // Hovering counts just over the slider itself, not over the rest of the bar; a press
            // counts wherever the bar is sunken.
            const bool active =
                (bar->state & State_Sunken) ||
                ((bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider));
            QRectF thumb(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget));
            thumb.adjust(2, 2, -2, -2);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // Half the shorter side rounds the ends fully, whichever way the bar lies.
            const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
            painter->fillPath(DSPaint::continuousRoundedRect(thumb, radius),
                              DS::textSub().color(active ? 0.7 : 0.45));
            painter->restore();
            return;
        }
        break;
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            if (isFramed(combo, widget))
                paintField(painter, combo);
            // Asked for through subControlRect() so that the arrow also changes sides in
            // right-to-left layouts. The current text is not drawn here; Qt requests it as a
            // separate control element.
            const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            QColor ink = DS::textSub().color();
            if (!isEnabled(combo))
                ink.setAlphaF(0.5f);
            // The symbol gets 22 of the arrow area's 28 pixels, which keeps it off the right edge.
            DSIcon::paint(painter, QRectF(arrow).adjusted(0, 0, -6, 0),
                          QStringLiteral("chevron.up.chevron.down"), 12, ink);
            painter->restore();
            return;
        }
        break;
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            if (isFramed(spin, widget))
                paintField(painter, spin);
            if (spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
                // Draws one arrow in a colour of its own state, so that at the maximum the upper
                // one fades while the lower one stays normal.
                const auto drawStep = [&](SubControl part, QAbstractSpinBox::StepEnabledFlag flag,
                                          const char* symbol) {
                    QColor ink = DS::textSub().color();
                    // Tested before the pressed state, so pressing an arrow that cannot step does
                    // not light it up.
                    if (!isEnabled(spin) || !(spin->stepEnabled & flag))
                        ink.setAlphaF(0.35f);
                    else if ((spin->activeSubControls & part) && (spin->state & State_Sunken))
                        ink = DS::textPrimary().color();
                    DSIcon::paint(painter, QRectF(subControlRect(CC_SpinBox, spin, part, widget)),
                                  QString::fromLatin1(symbol), 10, ink);
                };
                drawStep(SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, "chevron.up");
                drawStep(SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, "chevron.down");
            }
            painter->restore();
            return;
        }
        break;
    default:
        break;
    }
    // Also reached from the cases above when the option is not of the expected type, so such a
    // control is still drawn.
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void DSControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_PanelLineEdit:
        // The text field inside a combo box or spin box sits on the field's own fill.
        if (widget && widget->parentWidget() &&
            (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
             qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())))
            return;
        // Any other line edit keeps the base style's panel.
        break;
    case PE_FrameFocusRect:
        // Buttons draw the ring with their panel, item views mark their current row.
        if (qobject_cast<const QPushButton*>(widget) ||
            qobject_cast<const QAbstractItemView*>(widget))
            return;
        if (option->state & State_KeyboardFocusChange)
            DSPaint::focusRing(painter, QRectF(option->rect), 6);
        // Returns even when no ring was drawn; otherwise the base style would add its own focus
        // mark after a mouse click.
        return;
    case PE_PanelButtonCommand: {
        const ButtonColours colours = buttonColours(buttonRole(widget));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Fades the fill and outline together. The label is drawn later by drawControl() and is
        // not affected by this opacity.
        if (!isEnabled(option))
            painter->setOpacity(0.55);
        QColor fill = colours.fill;
        // Pressed or checked wins over hovered, so a button under the mouse still darkens when
        // pushed. A disabled button does not react to hovering.
        if (option->state & (State_Sunken | State_On))
            fill = fill.darker(112);
        else if ((option->state & State_MouseOver) && isEnabled(option))
            fill = fill.lighter(104);
        DSPaint::roundedBox(painter, QRectF(option->rect), buttonRadius, fill, colours.outline);
        painter->restore();
        // The painter has been restored by now, so the ring is not faded along with the panel.
        if (showsFocusRing(option)) {
            // A primary button is filled with the accent colour, so it takes the ring variant
            // meant for that background.
            if (buttonRole(widget) == u"primary")
                DSPaint::focusRingOnAccent(painter, QRectF(option->rect), buttonRadius);
            else
                DSPaint::focusRing(painter, QRectF(option->rect), buttonRadius);
        }
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void DSControlStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element == CE_PushButtonBevel) {
        // The panel only: no default-button frame or menu indicator of the base style.
        drawPrimitive(PE_PanelButtonCommand, option, painter, widget);
        return;
    }
    if (element == CE_PushButtonLabel) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The option is const and belongs to the caller, so the colour and state are changed
            // on a copy.
            QStyleOptionButton copy(*button);
            const QColor text = buttonColours(buttonRole(widget)).text;
            // The base style takes the label's colour from this palette entry. Setting it without
            // naming a colour group covers active, inactive and disabled alike.
            copy.palette.setColor(QPalette::ButtonText, text);
            // The focus is the ring; the label keeps its place when pressed.
            copy.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DSControlStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Hover tracking makes Qt repaint these widgets when the mouse enters or leaves. Without it
    // the hover looks drawn above could appear late or remain after the mouse has gone.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
        qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // Set here, ahead of layout, so that the button's size is measured with the same font its
    // label is drawn in.
    if (qobject_cast<QPushButton*>(widget))
        widget->setFont(DSFont::system(13, QFont::DemiBold));
    // A combo box's list draws its rows as the design's picker rows.
    if (auto* combo = qobject_cast<QComboBox*>(widget);
        combo && !qobject_cast<DSPopupItemDelegate*>(combo->itemDelegate()))
        combo->setItemDelegate(new DSPopupItemDelegate(combo));
}
