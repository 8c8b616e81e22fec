#pragma once

#include "DSButton.h"

#include <QTimer>

// A full-width action button: a symbol and the looked-up title in 14-point semibold, padded 12
// vertically, rounded with radius 12. While loading, a spinner takes the symbol's place and
// presses are ignored (the caller's own enabled state is kept apart). Presses emit clicked().
class DSActionButton : public DSButton {
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading WRITE setLoading)

public:
    enum class Style { primary, destructive, secondary };
    Q_ENUM(Style)

    DSActionButton(const QString& title, const QString& icon, Style style = Style::primary,
                   QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    void setIcon(const QString& icon);
    Style style() const { return m_style; }
    void setStyle(Style style);
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateSpinner();

    QString m_icon;
    Style m_style;
    bool m_loading = false;
    QTimer m_spinnerTimer;
    int m_spinnerPhase = 0;
};
