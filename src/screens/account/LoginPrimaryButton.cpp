/*
 * Paints the button from its loading flag, its opacity and its spinner phase. While loading, a
 * timer advances the phase and asks for a repaint, and paintEvent draws the spinner in place of
 * the title. Neither setter touches the enabled state, which the owner must set separately.
 */
#include "LoginPrimaryButton.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSSpinner.h"
#include "LoginRules.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr qreal loginButtonRadius = 12;
} // namespace

LoginPrimaryButton::LoginPrimaryButton(QWidget* parent)
    : DSButton(QString(), parent)
    , m_spinnerTimer(new QTimer(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(DSFont::system(15, QFont::Bold));
    setFocusRing(FocusRing::onAccent);
    m_spinnerTimer->setInterval(DSSpinner::stepMilliseconds);
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        ++m_spinnerPhase;
        update();
    });
}

void LoginPrimaryButton::setLoading(bool loading) {
    // A repeated call with the same value must not reach start(), which would begin the running
    // interval anew and hold back the next spinner step.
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
    m_opacity = LoginRules::primaryButtonOpacity(ready);
    update();
}

QSize LoginPrimaryButton::sizeHint() const {
    // Adds 20 pixels on each side of the title and 14 above and below. The title is measured even
    // while the spinner shows, so loading does not resize the button.
    return {fontMetrics().horizontalAdvance(text()) + 40, fontMetrics().height() + 28};
}

void LoginPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Readiness, not the enabled state, decides how far it is dimmed.
    painter.setOpacity(m_opacity);
    const QRectF box(rect());
    painter.fillPath(DSPaint::continuousRoundedRect(box, loginButtonRadius), DS::accent().color());
    if (isDown())
        painter.fillPath(DSPaint::continuousRoundedRect(box, loginButtonRadius),
                         QColor(0, 0, 0, 40));
    painter.setPen(DS::accentText().color());
    if (m_loading) {
        const qreal side = 16;
        const QRectF spinner(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        DSSpinner::paint(&painter, spinner, DS::accentText().color(), m_spinnerPhase);
    } else {
        painter.drawText(box, Qt::AlignCenter, text());
    }
    paintFocusRing(&painter, box, loginButtonRadius);
}
