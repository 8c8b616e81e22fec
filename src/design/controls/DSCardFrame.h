#pragma once

#include <QWidget>

// The card look around one widget: DS.surface behind it, rounded corners of radius 10 and a
// 1-point DS.border outline. It adds no padding: the card is as large as what it dresses.
class DSCardFrame : public QWidget {
    Q_OBJECT

public:
    explicit DSCardFrame(QWidget* content = nullptr, QWidget* parent = nullptr);

    void setRadius(qreal radius);
    qreal radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius = 10;
};

// Dresses `content` as a card; the returned frame takes ownership of it.
DSCardFrame* dsCard(QWidget* content, QWidget* parent = nullptr);
