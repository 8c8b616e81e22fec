#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace {

long long clockNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

StartupProbe::StartupProbe(QObject* parent)
    : QObject(parent) {}

void StartupProbe::watch(QWidget* window) {
    if (qEnvironmentVariableIsEmpty(environmentVariable))
        return;
    // Every widget of the window paints itself; the window may have nothing of its own to paint.
    QCoreApplication::instance()->installEventFilter(new StartupProbe(window));
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_reported && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == parent()) {
        m_reported = true;
        // Reported once the paint, and the flush to the screen that follows it in the same pass,
        // are done.
        QMetaObject::invokeMethod(this, &StartupProbe::report, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void StartupProbe::report() {
    std::printf("startup-painted %lld %lld\n", clockNanoseconds(CLOCK_MONOTONIC),
                clockNanoseconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stdout);
    // Only the start is measured: no tear-down.
    std::_Exit(0);
}
