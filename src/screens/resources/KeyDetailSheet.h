#pragma once

#include "DetailSheet.h"
#include "LicenseKey.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>

class DSActionButton;
class QDateTimeEdit;

// One licence key: its code behind a revealable field, its package and status, an editor of its
// expiry in the system's time zone (named under the picker), and lock or unlock, reset and
// delete (after a confirmation). It holds the key as it was when its row was clicked and never
// closes itself after an action: the presenter does, when the action went through.
class KeyDetailSheet : public DetailSheet {
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<>()>;
    using SaveTimeAction = std::function<QCoro::Task<>(QDateTime expiresAt)>;

    // `expiryDate` seeds the picker: the key's expiry, or the current time when it has none.
    KeyDetailSheet(const LicenseKey& key, const QDateTime& expiryDate, Action onToggleLock,
                   Action onResetKey, SaveTimeAction onSaveTime, Action onDelete,
                   QWidget* parent = nullptr);

    const LicenseKey& key() const { return m_key; }
    QDateTime expiryDate() const { return m_expiry; }
    QDateTimeEdit* expiryEditor() const { return m_editor; }
    // The status word shown, taken when the sheet was built.
    QString statusWord() const { return m_status; }

    void saveTime();
    void toggleLock();
    void resetKey();
    void requestDelete();

private:
    LicenseKey m_key;
    QDateTime m_expiry;
    QString m_status;
    Action m_onToggleLock;
    Action m_onResetKey;
    SaveTimeAction m_onSaveTime;
    Action m_onDelete;
    QDateTimeEdit* m_editor;
};
