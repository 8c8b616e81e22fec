#include "MemoryRelease.h"

#include "APIClient.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int pollMs = 250;
// A refresh that keeps the workers busy for longer still gets its memory back then.
constexpr int maxPolls = 40;

bool& pending() {
    static bool scheduled = false;
    return scheduled;
}

void trimWhenIdle(int pollsLeft) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const bool busy =
        pool->activeThreadCount() > 0 || APIClient::decodingPool()->activeThreadCount() > 0;
    if (busy && pollsLeft > 0) {
        QTimer::singleShot(pollMs, QCoreApplication::instance(),
                           [pollsLeft] { trimWhenIdle(pollsLeft - 1); });
        return;
    }
    pending() = false;
#if defined(__GLIBC__)
    // Off the GUI thread: the walk over the heaps takes a few milliseconds.
    pool->start([] { malloc_trim(0); });
#endif
}

} // namespace

namespace MemoryRelease {

void configureAllocator() {
#if defined(__GLIBC__)
    static const bool configured = [] {
        // A fixed mapping limit also keeps the trim limit where it is set.
        mallopt(M_MMAP_THRESHOLD, mappedBlockBytes);
        mallopt(M_TRIM_THRESHOLD, mappedBlockBytes);
        // No fast lists: a small block freed goes back into its heap's bins at once. A worker
        // letting go of a list's small blocks would otherwise leave them on the fast lists of the
        // heap they came from, and the next larger allocation there sorts them all in one go,
        // the GUI thread's one included (tens of milliseconds for a million rows).
        mallopt(M_MXFAST, 0);
        return true;
    }();
    Q_UNUSED(configured);
#endif
}

void afterRefresh() {
    if (pending() || !QCoreApplication::instance())
        return;
    pending() = true;
    QTimer::singleShot(pollMs, QCoreApplication::instance(), [] { trimWhenIdle(maxPolls); });
}

} // namespace MemoryRelease
