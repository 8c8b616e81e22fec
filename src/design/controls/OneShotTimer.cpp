/*
 * Wraps a QTimer set to fire once per start and passes its timeout on as this object's own signal.
 */
#include "OneShotTimer.h"

OneShotTimer::OneShotTimer(QObject* parent)
    : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OneShotTimer::timeout);
}

void OneShotTimer::start(int milliseconds) {
    m_timer.start(milliseconds);
}

void OneShotTimer::stop() {
    m_timer.stop();
}

bool OneShotTimer::isActive() const {
    return m_timer.isActive();
}
