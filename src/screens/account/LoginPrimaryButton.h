#pragma once

#include "DSButton.h"

class QTimer;

// The full-width primary button of the sign-in screen: its title on the accent colour, or a
// small spinner while the store is busy. Dimmed while its input is not ready, whatever the busy
// state.
class LoginPrimaryButton : public DSButton {
    Q_OBJECT

public:
    explicit LoginPrimaryButton(QWidget* parent = nullptr);

    // A key looked up in the sign-in screen's language, again after every change of language.
    void setTitleKey(const QString& key) { setTitle(key); }
    // The title in the words shown (where other buttons answer the key).
    QString title() const { return lookUp(DSButton::title()); }
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    void setReady(bool ready);
    double drawnOpacity() const { return m_opacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QAbstractButton::minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_loading = false;
    double m_opacity = 1.0;
    int m_spinnerPhase = 0;
    QTimer* m_spinnerTimer;
};
