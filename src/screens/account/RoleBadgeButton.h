#pragma once

#include <QAbstractButton>

// The quota editor's role badge: the capitalized role as a badge caption, pressed to toggle it.
class RoleBadgeButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit RoleBadgeButton(const QString& text, QWidget* parent = nullptr);

    // The badge text (looked up when drawn).
    void setBadgeText(const QString& text);
    QString badgeText() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString m_text;
};
