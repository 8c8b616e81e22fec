#pragma once

#include "AdminPackage.h"
#include "KeyCreateForm.h"
#include "KeyDetailSheet.h"
#include "KeyFormData.h"
#include "LicenseKey.h"
#include "ListArrival.h"
#include "WorkspaceForm.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;
class DSText;
class KeyListModel;
class PackageChoiceModel;
class PackagePicker;
class ResourceListPanel;
class WorkspaceFilter;
class WorkspaceHeading;
class WorkspaceSearch;

// The keys section: every key with its status, narrowed by a search, a status filter and a
// package filter; the creation form in a sheet; each key's detail sheet. It never talks to the
// service and never changes the store: every action is a callback of its Actions, bound by the
// shell to a store action, that resolves to whether its request went through.
class KeyManagementView : public QWidget {
    Q_OBJECT

public:
    // Everything the screen asks of the store, bound by the shell.
    struct Actions {
        std::function<void()> clearMessages;
        std::function<QCoro::Task<bool>(KeyFormData form)> create;
        std::function<QCoro::Task<bool>(LicenseKey key)> toggleLock;
        std::function<QCoro::Task<bool>(LicenseKey key)> resetDevice;
        std::function<QCoro::Task<bool>(LicenseKey key, QDateTime expiresAt)> updateExpiry;
        std::function<QCoro::Task<bool>(LicenseKey key)> remove;
    };
    using KeyCallback = std::function<QCoro::Task<bool>(LicenseKey key)>;

    // `appState` is read only, for the creation sheet's error line (may be null). `form` is the
    // shell's draft of the creation form, which outlives the screen.
    KeyManagementView(const AppState* appState, KeyFormData* form, Actions actions,
                      QWidget* parent = nullptr);
    ~KeyManagementView() override;

    void setKeys(const QList<LicenseKey>& keys);
    void setPackages(const QList<AdminPackage>& packages);
    // Whether the store's list has arrived: until it has, the screen shows that it is loading (or
    // that it could not be loaded) instead of an empty list. A screen starts as if it had.
    void setArrival(ListArrival arrival);

    KeyListModel* model() const { return m_model; }
    ResourceListPanel* listPanel() const { return m_panel; }
    WorkspaceSearch* searchField() const { return m_search; }
    WorkspaceFilter* statusFilter() const { return m_status; }
    PackagePicker* packageFilter() const { return m_packageFilter; }
    WorkspaceHeading* heading() const { return m_heading; }
    QString countText() const;
    WorkspaceForm* createSheet() const { return m_createSheet; }
    KeyCreateForm* createForm() const { return m_createForm; }
    KeyDetailSheet* detailSheet() const { return m_detailSheet; }

    // The header's create action and a row's click.
    void openCreate();
    void openDetail(int row);

private:
    void refreshList();
    WorkspaceForm* buildCreateSheet();
    // Finds the creation sheet open at the moment it is called (null: none), while the screen
    // lives.
    std::function<QDialog*()> openCreateSheet();

    QPointer<const AppState> m_appState;
    KeyFormData* m_form;
    Actions m_actions;

    QList<AdminPackage> m_packages;
    ListArrival m_arrival = ListArrival::arrived;
    KeyListModel* m_model;
    PackageChoiceModel* m_packageChoices;
    WorkspaceHeading* m_heading;
    WorkspaceSearch* m_search;
    WorkspaceFilter* m_status;
    PackagePicker* m_packageFilter;
    ResourceListPanel* m_panel;
    DSText* m_count;
    QPointer<WorkspaceForm> m_createSheet;
    QPointer<KeyCreateForm> m_createForm;
    QPointer<KeyDetailSheet> m_detailSheet;
};
