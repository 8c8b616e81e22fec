#pragma once

#include <QMutex>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

// Writes every page of a freshly reserved answer buffer on a worker thread, ahead of the GUI
// thread that copies the answer into them: the first write to fresh memory (a page fault per
// 4 KiB, tens of milliseconds for a large answer) then happens off the GUI thread. Pages only
// mapped ahead (MADV_POPULATE_WRITE) still cost the copy nearly as much as fresh ones on a
// virtual machine; written ones cost it nothing. The GUI thread copies only into the part already
// written (written()); when it has to wait, `wake` runs on the thread of `context` once the
// worker has written more. The buffer's owner, `context` or a member of it, calls stop() before
// it writes past written(), lets go of the memory or goes away; stop() waits for at most one
// step.
class BufferWriteAhead {
public:
    // None for a buffer small enough to be written where it is copied.
    static std::shared_ptr<BufferWriteAhead> start(char* begin, qint64 size, QObject* context,
                                                   std::function<void()> wake);

    // How much of the buffer, from its beginning, may be written now. When less than `needed`,
    // the caller is woken once there is more.
    qint64 written(qint64 needed);

    void stop();

private:
    BufferWriteAhead(char* begin, qint64 size, QObject* context, std::function<void()> wake);

    void run();

    static constexpr qint64 stepBytes = 256 * 1024;
    static constexpr qint64 minimumBytes = 1024 * 1024;
    char* const m_begin;
    const qint64 m_size;
    QObject* const m_context;
    const std::function<void()> m_wake;
    std::atomic<qint64> m_written{0};
    std::atomic<bool> m_waiting{false};
    QMutex m_mutex;
    bool m_stopped = false;
};
