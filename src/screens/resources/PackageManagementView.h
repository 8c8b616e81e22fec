#pragma once

#include "AdminPackage.h"
#include "ListArrival.h"
#include "PackageFormData.h"
#include "PackageUpdate.h"

#include "PackageDetailSheet.h"
#include "WorkspaceForm.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class DSActionButton;
class DSText;

class PackageListModel;
class ResourceListPanel;

class WorkspaceHeading;
class WorkspaceSearch;

// The packages section: the packages with their counts, a search, the creation form in a sheet
// and each package's detail sheet. It never talks to the service and never changes the store:
// every action is a callback of its Actions, bound by the shell to a store action, that resolves
// to whether its request went through.
class PackageManagementView : public QWidget {
    Q_OBJECT

public:
    // Everything the screen asks of the store, bound by the shell.
    struct Actions {
        std::function<void()> clearMessages;
        std::function<QCoro::Task<bool>(PackageFormData form)> create;
        std::function<QCoro::Task<bool>(AdminPackage package, PackageUpdate update)> update;
        std::function<QCoro::Task<bool>(AdminPackage package)> remove;
    };

    // `appState` is read only, for the creation sheet's error line (may be null). `form` is the
    // shell's draft of the creation form; it must outlive the screen's sheets' actions (the shell
    // owns it for the window's lifetime).
    PackageManagementView(const AppState* appState, PackageFormData* form, Actions actions,
                          QWidget* parent = nullptr);
    ~PackageManagementView() override;

    void setPackages(const QList<AdminPackage>& packages);
    // Whether the store's list has arrived: until it has, the screen shows that it is loading (or
    // that it could not be loaded) instead of an empty list. A screen starts as if it had.
    void setArrival(ListArrival arrival);

    PackageListModel* model() const { return m_model; }
    ResourceListPanel* listPanel() const { return m_panel; }
    WorkspaceSearch* searchField() const { return m_search; }
    WorkspaceHeading* heading() const { return m_heading; }
    QString countsText() const;
    WorkspaceForm* createSheet() const { return m_createSheet; }
    PackageDetailSheet* detailSheet() const { return m_detailSheet; }

    // The header's create action and a row's click.
    void openCreate();
    void openDetail(int row);

private:
    void refreshList();
    void refreshCounts();
    WorkspaceForm* buildCreateSheet();
    // Finds the creation sheet open at the moment it is called (null: none), while the screen
    // lives.
    std::function<QDialog*()> openCreateSheet();

    QPointer<const AppState> m_appState;
    PackageFormData* m_form;
    Actions m_actions;

    ListArrival m_arrival = ListArrival::arrived;
    PackageListModel* m_model;
    WorkspaceHeading* m_heading;
    QWidget* m_counts;
    DSText* m_packageCount;
    DSText* m_maintenanceCount;
    WorkspaceSearch* m_search;
    ResourceListPanel* m_panel;
    QPointer<WorkspaceForm> m_createSheet;
    QPointer<PackageDetailSheet> m_detailSheet;
};
