#pragma once

#include "DSButton.h"

// The quota editor's role badge: the capitalized role as a badge caption, pressed to toggle it.
class RoleBadgeButton : public DSButton {
    Q_OBJECT

public:
    explicit RoleBadgeButton(const QString& text, QWidget* parent = nullptr);

    // The badge text (looked up when drawn); the button's title.
    void setBadgeText(const QString& text) { setTitle(text); }
    QString badgeText() const { return title(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
