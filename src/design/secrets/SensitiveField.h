#pragma once

#include <QWidget>

class DSIconButton;
class DSLabel;
class DSSelectableText;
class MaskedValue;
class OneShotTimer;

// A labelled secret (project token, key code, device UDID): masked until the eye button reveals
// it, with a copy button that confirms for 1.5 seconds. While masked the value is in no widget
// text, tooltip or accessible name. It masks itself again when the application stops being the
// active one and when the field is hidden (its page or sheet left the screen).
class SensitiveField : public QWidget {
    Q_OBJECT

public:
    SensitiveField(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    bool isRevealed() const { return m_revealed; }
    bool isCopied() const { return m_copied; }

    static constexpr int copiedMilliseconds = 1500;
    // Replaces the wait that ends the copy confirmation (tests drive one of their own); the field
    // takes it over. A confirmation under way runs its full time again on the new one.
    void setCopiedTimer(OneShotTimer* timer);

Q_SIGNALS:
    void revealedChanged(bool revealed);
    void copiedChanged(bool copied);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setRevealed(bool revealed);
    void setCopied(bool copied);
    void copy();
    void refresh();

    QString m_label;
    QString m_value;
    bool m_revealed = false;
    bool m_copied = false;
    OneShotTimer* m_copiedTimer = nullptr;
    DSLabel* m_caption;
    MaskedValue* m_mask;
    DSSelectableText* m_text;
    DSIconButton* m_revealButton;
    DSIconButton* m_copyButton;
};
