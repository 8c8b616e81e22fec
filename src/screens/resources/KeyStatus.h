#pragma once

#include "AdaptiveColor.h"
#include "LicenseKey.h"
#include "StatusFilter.h"

#include <QString>

#include <limits>

// The status of a key at an instant (ms since the epoch): "Locked" when locked, else "Expired"
// when its expiry lies strictly before now, else "Active". The words are the badge texts.
namespace KeyStatus {
QString word(const LicenseKey& key, qint64 nowMSecs);
// The colour handed to the badge with the word.
const AdaptiveColor& color(const QString& word);

// The instant until which an unlocked key is kept by the "Active" filter: its expiry, or the
// largest instant when it has none. Lists work it out once per key.
inline qint64 activeUntil(const LicenseKey& key) {
    return key.expiresAt ? key.expiresAt->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
}

// The status filter: all keeps every key; locked the locked ones; active the unlocked keys with
// no expiry or one strictly after now (so a key that expires exactly now reads "Active" but is
// not kept by this filter). This form reads what the keys list keeps per key; it runs once per
// key and keystroke.
inline bool passesStatus(StatusFilter status, bool isLocked, qint64 activeUntilMSecs,
                         qint64 nowMSecs) {
    switch (status) {
    case StatusFilter::all:
        return true;
    case StatusFilter::locked:
        return isLocked;
    case StatusFilter::active:
        break;
    }
    return !isLocked && activeUntilMSecs > nowMSecs;
}
inline bool passesStatus(const LicenseKey& key, StatusFilter status, qint64 nowMSecs) {
    return passesStatus(status, key.isLocked, activeUntil(key), nowMSecs);
}
} // namespace KeyStatus
