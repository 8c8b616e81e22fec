#pragma once

#include "AdaptiveColor.h"

#include <QWidget>

// One labelled fact of a detail sheet: a symbol in `tint` and the looked-up, upper-cased label
// above the value. The value is data and shown as given, except under the label "Status", where
// it is a status word: its badge dot followed by the looked-up word. The chip fills the width
// offered to it.
class DSInfoChip : public QWidget {
    Q_OBJECT

public:
    DSInfoChip(const QString& icon, const QString& label, const QString& value,
               const AdaptiveColor& tint, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    void setTint(const AdaptiveColor& tint);
    bool showsBadge() const { return m_label == u"Status"; }
    // What the value reads as shown: a status word looked up, any other value as given.
    QString shownValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    QRect valueRect() const;

    QString m_icon;
    QString m_label;
    QString m_value;
    AdaptiveColor m_tint;
};
