#pragma once

#include <QtGlobal>

#include <optional>

// "Now" for the lists: a list model takes one snapshot per filter pass and keeps it, so the
// filter and the status it paints agree; instants are compared in milliseconds since the epoch.
namespace ListClock {
qint64 nowMSecs();
// Tests fix the clock; std::nullopt returns to the system clock.
void setNowForTesting(std::optional<qint64> msecsSinceEpoch);
} // namespace ListClock
