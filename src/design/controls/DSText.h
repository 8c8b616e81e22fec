#pragma once

#include "AdaptiveColor.h"

#include <QWidget>

// A line or paragraph of text drawn in a token colour. A localised text is a fixed text looked
// up in the chosen language (again whenever the language changes); a verbatim text is data and
// shown as given, always as plain text. Its ideal width is the single-line width; when it wraps
// it takes the height its width needs.
class DSText : public QWidget {
    Q_OBJECT

public:
    enum class Lookup { localized, verbatim };

    DSText(const QString& text, Lookup lookup, const QFont& font, const AdaptiveColor& color,
           QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The text as shown: looked up or verbatim, upper-cased if asked.
    QString shownText() const { return m_shown; }

    void setColor(const AdaptiveColor& color);
    void setOpacity(qreal opacity);
    void setWraps(bool wraps);
    void setAlignment(Qt::Alignment alignment);
    void setUppercase(bool uppercase);
    // Cuts a text that does not fit with "…" instead of asking for more width.
    void setElides(bool elides);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    int flags() const;

    QString m_text;
    QString m_shown;
    Lookup m_lookup;
    AdaptiveColor m_color;
    qreal m_opacity = 1.0;
    bool m_wraps = false;
    bool m_uppercase = false;
    bool m_elides = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
