#pragma once

#include <QWidget>

class QTextLayout;

// One detail of the account: the looked-up label at the leading edge and the value, shown as
// given and as plain text, at the trailing edge, on a DS.elevated row with rounded corners. A
// value too long to stand beside its label goes under it, wrapping (anywhere if it has to).
class AccountInfoRow : public QWidget {
    Q_OBJECT

public:
    AccountInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    // The label as shown in the chosen language.
    QString shownLabel() const { return m_shownLabel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    // Lays the value out in `width` and returns its height.
    qreal layoutValue(QTextLayout& layout, qreal width) const;
    bool isStacked(int rowWidth) const;
    int valueWidth(int rowWidth) const;

    QString m_label;
    QString m_shownLabel;
    QString m_value;
};
