/*
 * Keeps one byte count for the running turn: use() adds to it and arms the zero timer that clears
 * it, while room() gives what is left, never below zero.
 */
#include "SliceTurn.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

SliceTurn* SliceTurn::instance() {
    static QPointer<SliceTurn> turn;
    if (!turn)
        turn = new SliceTurn(QCoreApplication::instance());
    return turn;
}

qint64 SliceTurn::room() const {
    return std::max<qint64>(bytesPerTurn - m_bytes, 0);
}

void SliceTurn::use(qint64 bytes) {
    m_bytes += bytes;
    // A timer already running is left alone, so later calls in a turn do not put its end off.
    if (!m_end.isActive())
        m_end.start();
}

SliceTurn::SliceTurn(QObject* parent)
    : QObject(parent) {
    m_end.setSingleShot(true);
    m_end.setInterval(0);
    connect(&m_end, &QTimer::timeout, this, [this] { m_bytes = 0; });
}
