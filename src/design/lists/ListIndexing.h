#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// How the list models build the search index of a new list. A short list is indexed at once; a
// long one on a worker thread, from plain values (the implicitly shared copy of the list), so the
// GUI thread stays free while the model goes on showing its previous rows. The worker also runs
// the first filter pass, under the filters of the moment it started; the model swaps the finished
// index and its rows in on the GUI thread (filtering again only when the filters changed
// meanwhile), unless a newer list came.
namespace ListIndexing {

// Lists shorter than this are indexed on the spot: a few milliseconds at most.
constexpr qsizetype backgroundThreshold = 5000;

inline bool inBackground(qsizetype count) {
    return count >= backgroundThreshold;
}

// Runs `build` on the global thread pool and hands its result to `apply` on `context`'s thread.
// Nothing is applied once `context` is gone; the build itself then runs to its end and frees its
// result, touching no object.
template <typename Result, typename Build, typename Apply>
void run(QObject* context, Build build, Apply apply) {
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, apply = std::move(apply)]() mutable {
                         Result result = watcher->future().takeResult();
                         watcher->deleteLater();
                         apply(std::move(result));
                     });
    watcher->setFuture(QtConcurrent::run(std::move(build)));
}

// Lets go of a replaced index on a worker thread: freeing 100,000 records there keeps the event
// loop free.
template <typename Index> void release(Index index) {
    QThreadPool::globalInstance()->start([index = std::move(index)]() mutable { index = Index(); });
}

} // namespace ListIndexing
