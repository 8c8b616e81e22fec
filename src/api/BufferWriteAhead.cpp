/*
 * Zeroes a large buffer in steps on the global thread pool and publishes its progress after each
 * one. The consumer polls that mark through written(), which leaves a wake request when it falls
 * short.
 */
#include "BufferWriteAhead.h"

#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <cstring>

std::shared_ptr<BufferWriteAhead>
BufferWriteAhead::start(char* begin, qint64 size, QObject* context, std::function<void()> wake) {
    if (size < minimumBytes)
        return nullptr;
    auto ahead = std::shared_ptr<BufferWriteAhead>(
        new BufferWriteAhead(begin, size, context, std::move(wake)));
    // The lambda's copy keeps this object alive until run() ends, but not the buffer, hence
    // stop().
    QThreadPool::globalInstance()->start([ahead] { ahead->run(); });
    return ahead;
}

qint64 BufferWriteAhead::written(qint64 needed) {
    qint64 done = m_written.load();
    if (done >= needed)
        return done;
    m_waiting.store(true);
    // Read again: the worker may have gone on before it could see the request to wake.
    done = m_written.load();
    if (done >= needed)
        m_waiting.store(false);
    return done;
}

void BufferWriteAhead::stop() {
    const QMutexLocker lock(&m_mutex);
    m_stopped = true;
}

BufferWriteAhead::BufferWriteAhead(char* begin, qint64 size, QObject* context,
                                   std::function<void()> wake)
    : m_begin(begin)
    , m_size(size)
    , m_context(context)
    , m_wake(std::move(wake)) {}

void BufferWriteAhead::run() {
    for (qint64 at = 0; at < m_size; at += stepBytes) {
        // Held while the buffer and the context are used: stop() waits for it.
        const QMutexLocker lock(&m_mutex);
        if (m_stopped)
            return;
        const qint64 count = std::min(stepBytes, m_size - at);
        std::memset(m_begin + at, 0, size_t(count));
        // Published after the memset: the consumer may copy into these bytes at once, and zeroing
        // them later would wipe the copy.
        m_written.store(at + count);
        // One wake per request, even if still short: with 600 KiB needed and none written, it
        // comes at 256 KiB and the caller asks again.
        if (m_waiting.exchange(false))
            QMetaObject::invokeMethod(m_context, m_wake, Qt::QueuedConnection);
    }
}
