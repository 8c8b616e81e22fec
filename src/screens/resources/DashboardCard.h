#pragma once

#include "DSCard.h"

// A dashboard card whose ideal width is fixed, so that the overview row fits from a known width
// whatever its rows hold (their long texts are cut short instead).
class DashboardCard : public DSCard {
    Q_OBJECT

public:
    explicit DashboardCard(int idealWidth = 0, QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    int m_idealWidth;
};
