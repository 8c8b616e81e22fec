#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Editing an instant as the wall clock of one time zone (the key form edits expiries as New York
// time, whatever the system's zone). The editor holds a plain wall-clock value; these turn it
// into the instant and back.
namespace ZoneWallClock {
// America/New_York, or the system's zone when this system has no data for it.
QTimeZone newYork();

// The instant at which `zone`'s clocks show `wallClock` (its date and time; its own Qt::TimeSpec
// is ignored). A wall time skipped when the clocks go forward is read with the offset before the
// jump, so it lands as far after the jump as it was after the last valid minute (02:30 on the
// spring-forward night in New York gives 03:30 daylight time). A wall time that occurs twice when
// the clocks go back is the earlier of the two instants (still daylight time).
QDateTime instant(const QDateTime& wallClock, const QTimeZone& zone);

// What `zone`'s clocks show at `instant`, as a wall-clock value in UTC time (so that no local
// zone rule of the editor can shift it).
QDateTime wallClock(const QDateTime& instant, const QTimeZone& zone);
} // namespace ZoneWallClock
