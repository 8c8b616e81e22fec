#pragma once

#include <QWidget>

// A 1-point line in DS.border across the width it is given.
class AccountDivider : public QWidget {
    Q_OBJECT

public:
    explicit AccountDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
