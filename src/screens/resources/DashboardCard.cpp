/*
 * Replaces the card's hinted width with a fixed one; zero or less keeps it.
 */
#include "DashboardCard.h"

DashboardCard::DashboardCard(int idealWidth, QWidget* parent)
    : DSCard(parent)
    , m_idealWidth(idealWidth) {}

QSize DashboardCard::sizeHint() const {
    QSize hint = DSCard::sizeHint();
    if (m_idealWidth > 0)
        hint.setWidth(m_idealWidth);
    return hint;
}
