#pragma once

#include <QWidget>

class QLineEdit;

// A labelled password field: the looked-up label as a caption over a hidden-text input whose
// placeholder is the same looked-up label. Edits are reported through textChanged().
class AccountSecureField : public QWidget {
    Q_OBJECT

public:
    explicit AccountSecureField(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }

Q_SIGNALS:
    void textChanged(const QString& text);
    void returnPressed();

private:
    void refresh();

    QString m_label;
    QLineEdit* m_edit;
};
