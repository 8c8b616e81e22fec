/*
 * Picks a key's word by testing the lock before the expiry, so a locked key past its expiry reads
 * "Locked", and gives unlisted words the "Active" colour.
 */
#include "KeyStatus.h"

#include "DS.h"

namespace KeyStatus {

QString word(const LicenseKey& key, qint64 nowMSecs) {
    if (key.isLocked)
        return QStringLiteral("Locked");
    if (key.expiresAt && key.expiresAt->toMSecsSinceEpoch() < nowMSecs)
        return QStringLiteral("Expired");
    return QStringLiteral("Active");
}

const AdaptiveColor& color(const QString& word) {
    if (word == u"Locked")
        return DS::danger();
    if (word == u"Expired")
        return DS::warning();
    return DS::accentAlt();
}

} // namespace KeyStatus
