#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QList>

class QPainter;

// The base of the custom-painted buttons. It does once what every such button shares, so that a
// button keeps only its own painting and size:
// - the pointing-hand cursor, the focus policy (Tab by default) and hover tracking;
// - the title: a fixed text looked up in the chosen language, again after every change of
//   language, reported as the button's text and accessible name (a button that shows a symbol
//   instead reports it as its accessible name and, unless turned off, its tool tip);
// - the state look: how far the button fades while disabled or pressed, when it shows the focus
//   and the ring it draws then.
// A change of language or scheme runs refresh(), which looks the title up again and repaints.
class DSButton : public QAbstractButton {
    Q_OBJECT

public:
    // When the focus shows: only when it came from the keyboard (a click that focuses the button
    // draws no ring), or whenever the button has it.
    enum class FocusCue { keyboard, always };
    // The ring drawn around the focused button's shape, just inside it.
    enum class FocusRing {
        accent,     // 2-point DS.accent, the design's keyboard ring
        onAccent,   // 2-point white, 3 points inside an accent fill
        halfAccent, // 2-point DS.accent at 50 %
        faint,      // 1.5-point DS.accent at 60 %
        neutral     // 1.5-point DS.textPrimary at 50 %
    };
    // What the looked-up title is: the words the button shows, or, for a button that shows a
    // symbol, only its name (for assistive tools, and as a tool tip unless turned off).
    enum class TitleUse { text, name, nameAndToolTip };

    explicit DSButton(const QString& title = QString(), QWidget* parent = nullptr);

    // The fixed text (the key of the look-up), not the looked-up words; see text().
    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Keys that do what a click does, named after the title in the tool tip.
    void setShortcutHint(const QList<QKeySequence>& keys);
    QList<QKeySequence> shortcutHint() const { return m_shortcutHint; }

    // Whether the button shows the focus now, as its focus cue says.
    bool showsFocus() const;
    // Whether the pointer is over the enabled button.
    bool isHovered() const { return underMouse() && isEnabled(); }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void setTitleUse(TitleUse use);
    void setFocusCue(FocusCue cue) { m_focusCue = cue; }
    void setFocusRing(FocusRing ring) { m_focusRing = ring; }
    // How far the whole button fades while disabled and while pressed (1: not at all).
    void setStateOpacity(qreal disabled, qreal pressed);
    // The opacity to paint with in the present state.
    qreal stateOpacity() const;
    // Draws the focus ring just inside `shape`, at full opacity, when the button shows the focus.
    void paintFocusRing(QPainter* painter, const QRectF& shape, qreal radius) const;

    // `text` followed by the keys of the shortcut hint, "Reload (F5, Ctrl+R)"; `text` alone
    // without a hint.
    QString withShortcutHint(const QString& text) const;

    // The title in the words shown; a button may look it up in another language.
    virtual QString lookUp(const QString& title) const;
    // Looks the title up again, asks for a new size and repaints; runs on every change of
    // language or scheme.
    virtual void refresh();

private:
    void applyTitle(const QString& shown);

    QString m_title;
    QList<QKeySequence> m_shortcutHint;
    TitleUse m_titleUse = TitleUse::text;
    FocusCue m_focusCue = FocusCue::keyboard;
    FocusRing m_focusRing = FocusRing::accent;
    qreal m_disabledOpacity = 1.0;
    qreal m_pressedOpacity = 1.0;
};
