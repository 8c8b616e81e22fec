#pragma once

#include <QObject>
#include <QTimer>

// What all answers together have copied on the GUI thread in this turn of the event loop: the
// answers of a refresh arrive side by side, and a slice each would add up. A zero timer ends the
// turn; it fires once per pass of the loop, unlike a posted call, which runs in the same pass as
// the replies' own queued chunks and so would end no turn at all.
class SliceTurn final : public QObject {
public:
    // At most this much of an answer is copied on the GUI thread per turn of the event loop; the
    // rest waits in the reply (which then holds the network thread back) until the next turn.
    static constexpr qint64 bytesPerTurn = 512 * 1024;

    static SliceTurn* instance();

    qint64 room() const;
    void use(qint64 bytes);

private:
    explicit SliceTurn(QObject* parent);

    QTimer m_end;
    qint64 m_bytes = 0;
};
