#pragma once

#include "AdaptiveColor.h"

#include <QVariantAnimation>
#include <QWidget>
#include <optional>

// How much of one quota is used: the looked-up label and "used/limit" above a thin bar filled in
// proportion, coloured by how near the use comes to the limit. Without a limit the count ends in
// "/∞" and a translucent bar fills the track. When the filled fraction changes after the bar was
// first shown, the fill slides to its new width.
class UserQuotaBar : public QWidget {
    Q_OBJECT

public:
    // What the bar shows for one pair of values.
    struct Look {
        QString countText;
        AdaptiveColor color;
        // Share of the track filled, 0…1; an unlimited bar fills it all, translucent.
        qreal fraction;
        bool limited;
    };
    static Look look(qint64 used, std::optional<qint64> max);

    UserQuotaBar(const QString& label, qint64 used, std::optional<qint64> max,
                 QWidget* parent = nullptr);

    QString label() const { return m_label; }
    qint64 used() const { return m_used; }
    std::optional<qint64> max() const { return m_max; }
    void setValues(qint64 used, std::optional<qint64> max);

    // The fraction drawn at this moment (moves while the fill slides).
    qreal shownFraction() const { return m_shownFraction; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

    static constexpr int animationMilliseconds = 400;
    static constexpr int barHeight = 5;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QFont countFont() const;

    QString m_label;
    qint64 m_used;
    std::optional<qint64> m_max;
    qreal m_shownFraction = 0;
    QVariantAnimation m_animation;
};
