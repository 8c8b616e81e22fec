#include "KeyStatus.h"

#include "DS.h"
#include "WorkspaceFilter.h"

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

QString allValue() {
    return WorkspaceFilter::allValue();
}

QString activeValue() {
    return WorkspaceFilter::activeValue();
}

QString lockedValue() {
    return WorkspaceFilter::lockedValue();
}

bool passesStatus(const LicenseKey& key, const QString& status, qint64 nowMSecs) {
    if (status == allValue())
        return true;
    if (status == lockedValue())
        return key.isLocked;
    return !key.isLocked && (!key.expiresAt || key.expiresAt->toMSecsSinceEpoch() > nowMSecs);
}

} // namespace KeyStatus
