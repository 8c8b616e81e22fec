#pragma once

#include <QCheckBox>

// A labelled switch of a creation form; its label is a fixed text, looked up again when the
// language changes.
class FormToggle : public QCheckBox {
    Q_OBJECT

public:
    explicit FormToggle(const QString& label, QWidget* parent = nullptr);

private:
    QString m_label;
};
