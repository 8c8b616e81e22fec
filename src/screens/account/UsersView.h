#pragma once

#include "AdminUser.h"
#include "DSActionButton.h"
#include "DSSegmentedControl.h"
#include "ListArrival.h"
#include "UserFormData.h"
#include "UserQuotaRow.h"
#include "UserUpdate.h"
#include "WorkspaceForm.h"
#include "WorkspacePage.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <functional>

class AppState;
class ResourceListPanel;
class UserListModel;
class WorkspaceHeading;
class WorkspaceSearch;

// The users section (offered to administrators): the console's accounts, searched by user name
// and e-mail address; a creation form for a new account with its role and limits; and, for a
// chosen row, the "User" sheet holding the account's quota editor. It never changes the store:
// every action is a callback of its Actions, bound by the shell, that resolves to whether its
// request went through; a creation form resets and closes, and the "User" sheet closes, on that.
class UsersView : public WorkspacePage {
    Q_OBJECT

public:
    // Everything the screen asks of the store, bound by the shell.
    struct Actions {
        std::function<void()> clearMessages;
        std::function<QCoro::Task<bool>(UserFormData form)> create;
        std::function<QCoro::Task<bool>(AdminUser user, UserUpdate update)> update;
        std::function<QCoro::Task<bool>(AdminUser user)> remove;
    };

    // `appState` is read only, for the sheets' error line (may be null).
    UsersView(const QList<AdminUser>& users, Actions actions, const AppState* appState,
              QWidget* parent = nullptr);

    void setUsers(const QList<AdminUser>& users);
    // Whether the store's list has arrived: until it has, the screen shows that it is loading (or
    // that it could not be loaded) instead of an empty list. A screen starts as if it had.
    void setArrival(ListArrival arrival);

    UserListModel* model() const { return m_model; }
    WorkspaceHeading* heading() const { return m_heading; }
    WorkspaceSearch* search() const { return m_search; }
    ResourceListPanel* panel() const { return m_panel; }
    // The values of the creation form; they survive closing the form with "Hủy".
    const UserFormData& createForm() const { return m_form; }

    // The open sheets, null when closed.
    WorkspaceForm* createSheet() const { return m_createSheet; }
    DSActionButton* createButton() const { return m_createButton; }
    QLineEdit* usernameField() const { return m_usernameField; }
    QLineEdit* passwordField() const { return m_passwordField; }
    DSSegmentedControl* rolePicker() const { return m_rolePicker; }
    QSpinBox* packageStepper() const { return m_packageStepper; }
    QSpinBox* keyStepper() const { return m_keyStepper; }
    WorkspaceForm* editSheet() const { return m_editSheet; }
    UserQuotaRow* editor() const { return m_editor; }

private:
    void openCreate();
    void presentCreate();
    void updateCreateEnabled();
    void create();
    void openUser(int row);
    void updateEmptyState();

    WorkspaceForm* newSheet(const QString& title);

    Actions m_actions;
    QPointer<const AppState> m_appState;
    UserFormData m_form;
    ListArrival m_arrival = ListArrival::arrived;

    UserListModel* m_model;
    WorkspaceHeading* m_heading;
    WorkspaceSearch* m_search;
    ResourceListPanel* m_panel;

    QPointer<WorkspaceForm> m_createSheet;
    QPointer<DSActionButton> m_createButton;
    QPointer<QLineEdit> m_usernameField;
    QPointer<QLineEdit> m_passwordField;
    QPointer<DSSegmentedControl> m_rolePicker;
    QPointer<QSpinBox> m_packageStepper;
    QPointer<QSpinBox> m_keyStepper;
    QPointer<WorkspaceForm> m_editSheet;
    QPointer<UserQuotaRow> m_editor;
};
