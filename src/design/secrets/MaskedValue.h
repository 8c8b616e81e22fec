#pragma once

#include <QWidget>

class QPainter;

// The placeholder drawn where a hidden value would be: "•••• •••• ••••" in 12-point monospace,
// DS.textSub, slightly blurred. It never holds the value; its accessible name is the looked-up
// label, ": " and the looked-up "Hidden value".
class MaskedValue : public QWidget {
    Q_OBJECT

public:
    explicit MaskedValue(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);

    static QString bullets();
    // The looked-up label, ": " and the looked-up "Hidden value".
    static QString accessibleNameFor(const QString& label);
    // Drawing shared with list delegates; left-aligned and vertically centred in `rect`.
    static void paint(QPainter* painter, const QRectF& rect);
    static QSize naturalSize();

    QSize sizeHint() const override { return naturalSize(); }
    QSize minimumSizeHint() const override { return naturalSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString m_label;
};
