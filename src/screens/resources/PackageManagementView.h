#pragma once

#include "AdminPackage.h"
#include "PackageFormData.h"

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
// and each package's detail sheet. It never talks to the service: every action is a callback,
// bound by the shell to a store action, that resolves to whether its request went through.
class PackageManagementView : public QWidget {
    Q_OBJECT

public:
    using CreateCallback = std::function<QCoro::Task<bool>(PackageFormData form)>;
    using UpdateCallback = std::function<QCoro::Task<bool>(
        AdminPackage package, QString name, QString contactLink, bool maintenanceEnabled,
        bool guestModeEnabled, std::optional<qint64> addDays)>;
    using DeleteCallback = std::function<QCoro::Task<bool>(AdminPackage package)>;

    // `form` is the shell's draft of the creation form; it must outlive the screen's sheets'
    // actions (the shell owns it for the window's lifetime).
    PackageManagementView(AppState* appState, PackageFormData* form, CreateCallback onCreate,
                          UpdateCallback onUpdate, DeleteCallback onDelete,
                          QWidget* parent = nullptr);
    ~PackageManagementView() override;

    void setPackages(const QList<AdminPackage>& packages);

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

    QPointer<AppState> m_appState;
    PackageFormData* m_form;
    CreateCallback m_onCreate;
    UpdateCallback m_onUpdate;
    DeleteCallback m_onDelete;

    PackageListModel* m_model;
    WorkspaceHeading* m_heading;
    DSText* m_packageCount;
    DSText* m_maintenanceCount;
    WorkspaceSearch* m_search;
    ResourceListPanel* m_panel;
    QPointer<WorkspaceForm> m_createSheet;
    QPointer<PackageDetailSheet> m_detailSheet;
};
