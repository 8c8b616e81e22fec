/*
 * Returns the system time unless a fixed time is set, which then stands until it is replaced.
 */
#include "ListClock.h"

#include <QDateTime>

namespace {
std::optional<qint64> fixedNow;
}

namespace ListClock {

qint64 nowMSecs() {
    return fixedNow ? *fixedNow : QDateTime::currentMSecsSinceEpoch();
}

void setNowForTesting(std::optional<qint64> msecsSinceEpoch) {
    fixedNow = msecsSinceEpoch;
}

} // namespace ListClock
