#pragma once

#include "AdaptiveColor.h"

#include <QTextEdit>

// Read-only, selectable plain text that wraps anywhere (long tokens have no spaces) and shows at
// most `maximumLines` lines; the rest scrolls with the selection. Text taken from it by hand
// carries the clipboard managers' secret marker.
class DSSelectableText : public QTextEdit {
    Q_OBJECT

public:
    DSSelectableText(const QFont& font, const AdaptiveColor& color, int maximumLines = 3,
                     QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return toPlainText(); }
    int shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    void applyColor();

    AdaptiveColor m_color;
    int m_maximumLines;
};
