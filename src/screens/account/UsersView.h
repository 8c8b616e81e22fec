#pragma once

#include "AdminUser.h"
#include "AppState.h"
#include "DSActionButton.h"
#include "DSSegmentedControl.h"
#include "UserQuotaRow.h"
#include "WorkspaceForm.h"
#include "WorkspacePage.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <functional>

class ResourceListPanel;
class UserListModel;
class WorkspaceHeading;
class WorkspaceSearch;

// The users section (offered to administrators): the console's accounts, searched by user name
// and e-mail address; a creation form for a new account with its role and limits; and, for a
// chosen row, the "User" sheet holding the account's quota editor. Every callback resolves to
// whether its request went through: a creation form resets and closes, and the "User" sheet
// closes, on that.
class UsersView : public WorkspacePage {
    Q_OBJECT

public:
    using CreateAction =
        std::function<QCoro::Task<bool>(QString, QString, QString, qint64, qint64)>;
    using UpdateAction = std::function<QCoro::Task<bool>(AdminUser, QString, qint64, qint64)>;
    using DeleteAction = std::function<QCoro::Task<bool>(AdminUser)>;

    // The values of the creation form; they survive closing the form with "Hủy".
    struct CreateForm {
        QString username;
        QString password;
        QString role = QStringLiteral("user");
        qint64 maxPackages = 1;
        qint64 maxKeys = 5;
    };

    UsersView(const QList<AdminUser>& users, CreateAction onCreate, UpdateAction onUpdate,
              DeleteAction onDelete, AppState* appState, QWidget* parent = nullptr);

    void setUsers(const QList<AdminUser>& users);

    UserListModel* model() const { return m_model; }
    WorkspaceHeading* heading() const { return m_heading; }
    WorkspaceSearch* search() const { return m_search; }
    ResourceListPanel* panel() const { return m_panel; }
    const CreateForm& createForm() const { return m_form; }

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

    CreateAction m_onCreate;
    UpdateAction m_onUpdate;
    DeleteAction m_onDelete;
    QPointer<AppState> m_appState;
    CreateForm m_form;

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
