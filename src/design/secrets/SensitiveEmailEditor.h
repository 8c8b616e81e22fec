#pragma once

#include <QWidget>

class DSIconButton;
class MaskedValue;
class QLineEdit;

// An e-mail input row that stays masked until its eye button reveals it; every edit goes out
// through emailChanged(). Like SensitiveField it masks itself again when the application stops
// being active or the editor is hidden, and while masked the address is in no widget text.
class SensitiveEmailEditor : public QWidget {
    Q_OBJECT

public:
    explicit SensitiveEmailEditor(const QString& email = {}, QWidget* parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    bool isRevealed() const { return m_revealed; }

Q_SIGNALS:
    void emailChanged(const QString& email);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setRevealed(bool revealed);
    void refresh();

    QString m_email;
    bool m_revealed = false;
    // The editor itself is filling or emptying the field.
    bool m_settingField = false;
    MaskedValue* m_mask;
    QLineEdit* m_edit;
    DSIconButton* m_revealButton;
};
