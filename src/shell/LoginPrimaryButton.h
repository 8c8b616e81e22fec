#pragma once

#include <QAbstractButton>

class QTimer;

// The full-width primary button of the sign-in screen: its title on the accent colour, or a
// small spinner while the store is busy. Dimmed while its input is not ready, whatever the busy
// state.
class LoginPrimaryButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LoginPrimaryButton(QWidget* parent = nullptr);

    // A key looked up in the chosen language, again after every change of language.
    void setTitleKey(const QString& key);
    QString title() const;
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    void setReady(bool ready);
    double drawnOpacity() const { return m_opacity; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_titleKey;
    bool m_loading = false;
    double m_opacity = 1.0;
    int m_spinnerPhase = 0;
    QTimer* m_spinnerTimer;
};
