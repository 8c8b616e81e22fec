#pragma once

#include <QWidget>

class DSText;

// One detail of the account: the looked-up label at the leading edge and the value, shown as
// given, at the trailing edge, on a DS.elevated row with rounded corners. A value too long for
// the row is cut with "…" and shown whole in its tooltip.
class AccountInfoRow : public QWidget {
    Q_OBJECT

public:
    AccountInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    // The label as shown in the chosen language.
    QString shownLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_value;
    DSText* m_labelText;
    DSText* m_valueText;
};
