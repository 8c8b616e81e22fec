#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

// Work done one piece per turn of the event loop, in the order it was queued, shared by every
// window: what would be one long stall (a sign-in building the workspace of every window at once)
// becomes several short ones, between which the windows lay out, draw and take input. A piece
// whose context has gone is dropped.
class TurnQueue : public QObject {
    Q_OBJECT

public:
    static TurnQueue* instance();

    void enqueue(QObject* context, std::function<void()> work);

private:
    explicit TurnQueue(QObject* parent);
    void runNext();

    struct Piece {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    std::deque<Piece> m_pieces;
    QTimer m_next;
};
