#pragma once

#include "DSButton.h"
#include "SkeletonItem.h"

// A plain text button of the dashboard in DS.accent: "View all" on its own, or, filled, the
// account card's wide "Account security" button with its symbol on a light accent fill.
class DashboardLinkButton : public DSButton, public SkeletonItem {
    Q_OBJECT

public:
    enum class Look { plain, filled };

    DashboardLinkButton(const QString& title, Look look = Look::plain,
                        const QString& symbol = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    void paintSkeleton(QPainter* painter) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    Look m_look;
    QString m_symbol;
};
