/*
 * Paints the button itself from three pieces of state: the loading flag, the opacity and the
 * spinner phase. The setters change that state and request a repaint; while loading, a timer
 * advances the phase and repaints at each step. Text and accessible name are set again from the
 * title key whenever the key or a watched preference changes.
 */
#include "LoginPrimaryButton.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSSpinner.h"
#include "LoginRules.h"
#include "PreferenceNotifier.h"
#include "ShellPreferences.h"

#include <QPainter>
#include <QTimer>

LoginPrimaryButton::LoginPrimaryButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_spinnerTimer(new QTimer(this)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(DSFont::system(15, QFont::Bold));
    m_spinnerTimer->setInterval(DSSpinner::stepMilliseconds);
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        ++m_spinnerPhase;
        update();
    });
    PreferenceNotifier::watch(this, [this] {
        setText(title());
        setAccessibleName(title());
        update();
    });
}

void LoginPrimaryButton::setTitleKey(const QString& key) {
    m_titleKey = key;
    setText(title());
    setAccessibleName(title());
    update();
}

QString LoginPrimaryButton::title() const {
    return AppLocalizer::localized(m_titleKey, ShellPreferences::viewLanguage());
}

void LoginPrimaryButton::setLoading(bool loading) {
    // A repeated call must not restart the running timer, which would delay the next spinner step.
    if (loading == m_loading)
        return;
    m_loading = loading;
    if (loading)
        m_spinnerTimer->start();
    else
        m_spinnerTimer->stop();
    update();
}

void LoginPrimaryButton::setReady(bool ready) {
    // Changes only how the button is drawn; whether it is enabled is left alone.
    m_opacity = LoginRules::primaryButtonOpacity(ready);
    update();
}

QSize LoginPrimaryButton::sizeHint() const {
    // Leaves 20 pixels on each side and 14 above and below. The title is measured even while the
    // spinner replaces it, so the size hint stays the same.
    return {fontMetrics().horizontalAdvance(title()) + 40, fontMetrics().height() + 28};
}

void LoginPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF box(rect());
    painter.fillPath(DSPaint::continuousRoundedRect(box, 12), DS::accent().color());
    if (isDown())
        painter.fillPath(DSPaint::continuousRoundedRect(box, 12), QColor(0, 0, 0, 40));
    painter.setPen(DS::accentText().color());
    if (m_loading) {
        const qreal side = 16;
        // Centres the square: in a 200 by 48 button it starts at (92, 16).
        const QRectF spinner(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        DSSpinner::paint(&painter, spinner, DS::accentText().color(), m_spinnerPhase);
    } else {
        painter.drawText(box, Qt::AlignCenter, title());
    }
    if (DSPaint::showsFocus(this))
        DSPaint::focusRingOnAccent(&painter, box, 12);
}
