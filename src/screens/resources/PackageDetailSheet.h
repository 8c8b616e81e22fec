#pragma once

#include "AdminPackage.h"
#include "DetailSheet.h"
#include "PackageUpdate.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class DSActionButton;
class DSText;
class QLineEdit;
class SwitchPill;

// One package: its name, contact link, maintenance and guest-mode switches and days to add,
// saved together; its project token behind a revealable field; its statistics as opened; and
// its deletion after a confirmation. It holds the package as it was when its row was clicked and
// never closes itself after an action: the presenter does, when the action went through.
class PackageDetailSheet : public DetailSheet {
    Q_OBJECT

public:
    // Every value of the sheet, with the days only when some were typed.
    using SaveAction = std::function<QCoro::Task<>(PackageUpdate update)>;
    using Action = std::function<QCoro::Task<>()>;

    PackageDetailSheet(const AdminPackage& package, SaveAction onSave, Action onDelete,
                       QWidget* parent = nullptr);

    const AdminPackage& package() const { return m_package; }

    // The days text read for a save: no value when empty after trimming; a whole number
    // otherwise. std::nullopt inside means the text is not a whole number.
    struct Days {
        bool valid = true;
        std::optional<qint64> value;
    };
    static Days parseDays(const QString& text);

    // The message shown under the days field; empty when none.
    QString daysMessage() const;

    void save();
    void requestDelete();

private:
    AdminPackage m_package;
    SaveAction m_onSave;
    Action m_onDelete;
    QLineEdit* m_name;
    QLineEdit* m_contactLink;
    SwitchPill* m_maintenance;
    SwitchPill* m_guest;
    QLineEdit* m_addDays;
    DSText* m_daysMessage;
    DSActionButton* m_saveButton;
    DSActionButton* m_deleteButton;
};
