#pragma once

#include "AdaptiveColor.h"
#include "LicenseKey.h"
#include "StatusFilter.h"

#include <QString>

// The status of a key at an instant (ms since the epoch): "Locked" when locked, else "Expired"
// when its expiry lies strictly before now, else "Active". The words are the badge texts.
namespace KeyStatus {
QString word(const LicenseKey& key, qint64 nowMSecs);
// The colour handed to the badge with the word.
const AdaptiveColor& color(const QString& word);

// The status filter: all keeps every key; locked the locked ones; active the unlocked keys with
// no expiry or one strictly after now (so a key that expires exactly now reads "Active" but is
// not kept by this filter).
bool passesStatus(const LicenseKey& key, StatusFilter status, qint64 nowMSecs);
} // namespace KeyStatus
