#pragma once

#include <QWidget>

// Covers a page while it has nothing to show yet: the page background, the cards' chrome, and
// blocks in DS.elevated where texts, numbers and symbols will be. It follows the page's layout
// and lets every click through.
class DashboardPlaceholder : public QWidget {
    Q_OBJECT

public:
    // Covers `covered`, whose child it becomes.
    explicit DashboardPlaceholder(QWidget* covered);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintChildren(QPainter* painter, const QWidget* parent) const;
};
