#include "TurnQueue.h"

#include <QCoreApplication>

TurnQueue* TurnQueue::instance() {
    static QPointer<TurnQueue> queue;
    if (!queue)
        queue = new TurnQueue(QCoreApplication::instance());
    return queue;
}

TurnQueue::TurnQueue(QObject* parent)
    : QObject(parent) {
    // A timer, not a posted call: the events a piece posts (layouts, paints) and other timers
    // get their turn before the next piece, which a chain of posted calls would keep waiting.
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &TurnQueue::runNext);
}

void TurnQueue::enqueue(QObject* context, std::function<void()> work) {
    m_pieces.push_back({context, std::move(work)});
    if (!m_next.isActive())
        m_next.start();
}

void TurnQueue::runNext() {
    while (!m_pieces.empty()) {
        Piece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        if (!piece.context)
            continue;
        piece.work();
        break;
    }
    if (!m_pieces.empty())
        m_next.start();
}
