#include "ZoneWallClock.h"

namespace ZoneWallClock {

QTimeZone newYork() {
    const QTimeZone zone(QByteArrayLiteral("America/New_York"));
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QDateTime instant(const QDateTime& wallClock, const QTimeZone& zone) {
    // The wall clock read as if it were UTC; an offset o turns it into the instant wall - o.
    const QDateTime asUtc(wallClock.date(), wallClock.time(), QTimeZone::utc());
    if (!asUtc.isValid())
        return {};
    constexpr qint64 day = 86'400;
    // The zone's offsets a day before and after: its transitions are further apart than that.
    const int before = zone.offsetFromUtc(asUtc.addSecs(-day));
    const int after = zone.offsetFromUtc(asUtc.addSecs(day));
    QDateTime chosen;
    for (int offset : {before, after}) {
        const QDateTime candidate = asUtc.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) != offset)
            continue;
        if (!chosen.isValid() || candidate < chosen)
            chosen = candidate;
    }
    // In the gap no offset reproduces the wall clock: read it with the offset before the jump.
    if (!chosen.isValid())
        chosen = asUtc.addSecs(-before);
    return chosen.toTimeZone(zone);
}

QDateTime wallClock(const QDateTime& instant, const QTimeZone& zone) {
    if (!instant.isValid())
        return {};
    const QDateTime local = instant.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

} // namespace ZoneWallClock
