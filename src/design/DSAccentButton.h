#pragma once

#include <QAbstractButton>

// A compact filled button: a symbol and the looked-up title in 13-point semibold, white on
// DS.accent, padded 14 × 9, rounded with radius 9. The heading's primary action.
class DSAccentButton : public QAbstractButton {
    Q_OBJECT

public:
    DSAccentButton(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString m_title;
    QString m_symbol;
};
