#pragma once

#include <QAbstractButton>

// A small bordered button with a looked-up title in 13-point medium on DS.elevated, for the
// toolbar items of sheets ("Hủy", "Xong").
class DSTextButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit DSTextButton(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString m_title;
};
