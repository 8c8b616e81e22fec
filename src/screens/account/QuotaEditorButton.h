#pragma once

#include "DSButton.h"

// The quota editor's compact buttons: "Xóa" in DS.danger on a light danger fill with a faint
// outline, and "Lưu" in white on DS.accent; each a symbol and a looked-up title.
class QuotaEditorButton : public DSButton {
    Q_OBJECT

public:
    enum class Look { destructive, primary };

    QuotaEditorButton(const QString& title, const QString& symbol, Look look,
                      QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int horizontalPadding() const;

    QString m_symbol;
    Look m_look;
};
