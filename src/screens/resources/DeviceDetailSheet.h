#pragma once

#include "DetailSheet.h"
#include "DeviceRecord.h"

#include <QCoro/QCoroTask>
#include <functional>

class DSActionButton;
class DSInfoChip;
class SensitiveField;

// One device activation: its UDID and key code behind revealable secret fields, its package, id,
// status and activation date, and the lock (or unlock) and delete actions. It shows the record as
// it was when opened and never closes itself after an action: its screen does that.
class DeviceDetailSheet : public DetailSheet {
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<>()>;

    DeviceDetailSheet(const DeviceRecord& device, Action onToggleLock, Action onDelete,
                      QWidget* parent = nullptr);

    const DeviceRecord& device() const { return m_device; }
    DSActionButton* lockButton() const { return m_lock; }
    DSActionButton* deleteButton() const { return m_delete; }
    SensitiveField* udidField() const { return m_udid; }
    SensitiveField* keyCodeField() const { return m_keyCode; }
    QList<DSInfoChip*> chips() const { return m_chips; }
    // The symbol on the tile's status badge.
    QString badgeSymbol() const;

private:
    DeviceRecord m_device;
    Action m_onToggleLock;
    Action m_onDelete;
    DSActionButton* m_lock;
    DSActionButton* m_delete;
    SensitiveField* m_udid;
    SensitiveField* m_keyCode;
    QList<DSInfoChip*> m_chips;
};
