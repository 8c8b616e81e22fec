#pragma once

#include "AdaptiveColor.h"

#include <QWidget>

class QPainter;

// A status badge. The four status words "Active", "Locked", "Expired" and "Maintenance" (exact
// spelling) draw as a 7-point dot in a box of at least 20 × 20 — DS.accentAlt for "Active",
// DS.danger for "Locked", DS.warning for "Expired", DS.textSub for "Maintenance" — with the
// looked-up word as tooltip and accessible name; any other text
// is drawn looked up as an 11-point medium caption in DS.textSub. The colour callers give is
// kept but never drawn: the look depends on the text alone.
class DSBadge : public QWidget {
    Q_OBJECT

public:
    DSBadge(const QString& text, const AdaptiveColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    AdaptiveColor color() const { return m_color; }
    void setColor(const AdaptiveColor& color) { m_color = color; }

    static bool isStatusWord(const QString& text);
    // The colour of a status word's dot.
    static AdaptiveColor dotColor(const QString& text);
    // Size, drawing and tooltip shared with list delegates.
    static QSize sizeFor(const QString& text);
    static void paint(QPainter* painter, const QRectF& rect, const QString& text,
                      Qt::Alignment alignment = Qt::AlignCenter);
    // The looked-up status word for a dot, empty for a caption.
    static QString toolTipFor(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();

    QString m_text;
    AdaptiveColor m_color;
};
