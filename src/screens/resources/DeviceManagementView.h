#pragma once

#include "AdminPackage.h"
#include "DeviceDetailSheet.h"
#include "DeviceRecord.h"
#include "ListArrival.h"
#include "WorkspacePage.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>

class DSText;
class DeviceListModel;
class PackageChoiceModel;
class PackagePicker;
class ResourceListPanel;
class WorkspaceFilter;
class WorkspaceSearch;

// The devices section: the service's activations, newest first, narrowed by a search over name,
// UDID, key code and package, by lock status and by package; a row opens the device's sheet,
// whose lock and delete actions go through the screen's Actions, bound by the shell to the store.
// Each resolves to whether its request went through, which is when the sheet that started it
// closes.
class DeviceManagementView : public WorkspacePage {
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<bool>(DeviceRecord)>;
    // Everything the screen asks of the store, bound by the shell.
    struct Actions {
        Action toggleLock;
        Action remove;
    };

    DeviceManagementView(const QList<DeviceRecord>& devices, const QList<AdminPackage>& packages,
                         Actions actions, QWidget* parent = nullptr);

    void setDevices(const QList<DeviceRecord>& devices);
    void setPackages(const QList<AdminPackage>& packages);
    // Whether the store's list has arrived: until it has, the screen shows that it is loading (or
    // that it could not be loaded) instead of an empty list. A screen starts as if it had.
    void setArrival(ListArrival arrival);

    DeviceListModel* model() const { return m_model; }
    WorkspaceSearch* search() const { return m_search; }
    WorkspaceFilter* statusFilter() const { return m_status; }
    PackagePicker* packagePicker() const { return m_picker; }
    ResourceListPanel* panel() const { return m_panel; }
    DSText* countLine() const { return m_count; }
    DeviceDetailSheet* openSheet() const { return m_sheet; }
    qint64 selectedPackageID() const { return m_packageID; }

private:
    QWidget* buildFilterRow();
    void applyFilter();
    void updateState();
    void openDevice(int row);

    Actions m_actions;
    qint64 m_packageID = 0;
    ListArrival m_arrival = ListArrival::arrived;
    DeviceListModel* m_model;
    PackageChoiceModel* m_choices;
    WorkspaceSearch* m_search;
    WorkspaceFilter* m_status = nullptr;
    PackagePicker* m_picker = nullptr;
    ResourceListPanel* m_panel;
    DSText* m_count;
    QPointer<DeviceDetailSheet> m_sheet;
};
