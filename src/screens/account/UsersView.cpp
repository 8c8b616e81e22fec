/*
 * Builds the users screen and runs its two sheets. Accounts flow from setUsers() into the list
 * model, whose resets decide between the list and a placeholder. The creation sheet writes each
 * edit into m_form, which gates the create button and is copied when the request starts; an
 * activated row opens a sheet around a copy of its account. Requests are coroutines that can
 * outlast a sheet, so sheets and their controls are held through QPointer and may be null whenever
 * they are used.
 */
#include "UsersView.h"

#include "AccessibleName.h"
#include "AccountText.h"
#include "AppLocalizer.h"
#include "AppState.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSAlignedCaptions.h"
#include "DSFont.h"
#include "DSInputFrame.h"
#include "DSSegmentedControl.h"
#include "DSText.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "SheetFlow.h"
#include "SidebarSection.h"
#include "UserListModel.h"
#include "UserQuotaRow.h"
#include "UserRowDelegate.h"
#include "UserRules.h"
#include "WorkspaceField.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSearch.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using AccountText::key;

// A caption beside its control, as a labelled picker or stepper.
QWidget* labelled(const char* title, QWidget* control) {
    // Adding the control to the layout makes this row its parent. presentCreate() relies on that
    // and on the object name "caption" to find the caption again from the control.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* caption = new DSText(key(title), DSText::Lookup::localized,
                               DSFont::style(DSFont::TextStyle::body), DS::textPrimary());
    caption->setObjectName(QStringLiteral("caption"));
    AccessibleName::follow(control, key(title));
    layout->addWidget(caption);
    layout->addWidget(control);
    layout->addStretch(1);
    return row;
}

QSpinBox* stepper(qint64 value) {
    auto* spin = new QSpinBox;
    // The range has to be set before the value: a new QSpinBox runs from 0 to 99 and clamps, so a
    // stored 500 set first would become 99.
    spin->setRange(0, int(UserRules::maximumLimit));
    spin->setSingleStep(1);
    spin->setValue(int(value));
    spin->setMinimumWidth(110);
    return spin;
}

} // namespace

UsersView::UsersView(const QList<AdminUser>& users, Actions actions, const AppState* appState,
                     QWidget* parent)
    : WorkspacePage(parent)
    , m_actions(std::move(actions))
    , m_appState(appState)
    , m_model(new UserListModel(this)) {
    setObjectName(QStringLiteral("usersView"));
    setScrollable(false);
    m_heading = new WorkspaceHeading(
        key(QT_TRANSLATE_NOOP("AppLocalizer", "Users")),
        key(QT_TRANSLATE_NOOP("AppLocalizer", "Manage roles and account limits.")));
    m_heading->setAction(key(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo User")),
                         [this] { openCreate(); });
    addWidget(m_heading);
    m_search = new WorkspaceSearch(key(QT_TRANSLATE_NOOP("AppLocalizer", "Search users")));
    m_search->setObjectName(QStringLiteral("userSearch"));
    addWidget(m_search);
    m_panel = new ResourceListPanel(key(QT_TRANSLATE_NOOP("AppLocalizer", "User")),
                                    key(QT_TRANSLATE_NOOP("AppLocalizer", "Usage & access")),
                                    QStringLiteral("person.2"));
    m_panel->setObjectName(QStringLiteral("userPanel"));
    m_panel->view()->setModel(m_model);
    // The list is named by the section it lists.
    AccessibleName::follow(m_panel->view(), SidebarSection(SidebarSection::users).titleKey());
    // setItemDelegate does not take ownership; the delegate is freed because its constructor makes
    // the view its parent.
    m_panel->view()->setItemDelegate(new UserRowDelegate(m_panel->view()));
    addWidget(m_panel, 1000);
    contentLayout()->addStretch(1);

    connect(m_search, &WorkspaceSearch::textChanged, m_model, &UserListModel::setSearch);
    // A new user list and a new search can both change whether rows are left. This connection
    // covers the changes the model announces by a reset; other signals leave the panel as it is.
    connect(m_model, &QAbstractItemModel::modelReset, this, &UsersView::updateEmptyState);
    connect(m_panel->view(), &ResourceListView::rowActivated, this,
            [this](const QModelIndex& index) { openUser(index.row()); });
    m_model->setUsers(users);
    // Called directly as well, so the panel's first state does not depend on setUsers() having
    // caused a reset.
    updateEmptyState();
}

void UsersView::setUsers(const QList<AdminUser>& users) {
    // An open "User" sheet is left alone: its editor works on the account copied when the sheet
    // was opened.
    m_model->setUsers(users);
}

void UsersView::setArrival(ListArrival arrival) {
    if (arrival == m_arrival)
        return;
    m_arrival = arrival;
    updateEmptyState();
}

void UsersView::updateEmptyState() {
    // Rows come first, so accounts already present stay visible whatever the arrival state says.
    // With no rows, showPending() gets the next say, and the "no users" text appears when it
    // returns false. That text also serves a search without matches.
    if (m_model->rowCount() > 0)
        m_panel->showList();
    else if (!m_panel->showPending(m_arrival))
        m_panel->showEmpty(key(QT_TRANSLATE_NOOP("AppLocalizer", "Chưa có user nào.")),
                           key(QT_TRANSLATE_NOOP("AppLocalizer", "Try another search.")));
}

void UsersView::openCreate() {
    SheetFlow::openCreate(m_actions.clearMessages, {}, [this] { presentCreate(); });
}

// A sheet whose error line follows the store's error message while both live.
WorkspaceForm* UsersView::newSheet(const QString& title) {
    auto* sheet = new WorkspaceForm(title, this);
    if (const AppState* appState = m_appState) {
        // The current message is set by hand because the signal reports later changes only. The
        // sheet is the connection's context, so the connection ends when either the sheet or the
        // store is destroyed, and the raw pointers in the lambda are not used after that.
        sheet->setErrorMessage(appState->errorMessage());
        connect(appState, &AppState::errorMessageChanged, sheet,
                [sheet, appState] { sheet->setErrorMessage(appState->errorMessage()); });
    }
    return sheet;
}

void UsersView::presentCreate() {
    auto* sheet = newSheet(key(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo User")));
    sheet->setObjectName(QStringLiteral("createUserSheet"));
    // Closing deletes the sheet with its fields, which turns the QPointer members null. The typed
    // values survive in m_form, and the next sheet is filled from there.
    sheet->setAttribute(Qt::WA_DeleteOnClose);

    auto* username = new QLineEdit(m_form.username);
    username->setObjectName(QStringLiteral("createUsername"));
    username->setPlaceholderText(AppLocalizer::localized("Username"));
    sheet->addWidget(new WorkspaceField(key(QT_TRANSLATE_NOOP("AppLocalizer", "Username")),
                                        dsInputStyle(username)));
    auto* password = new QLineEdit(m_form.password);
    password->setObjectName(QStringLiteral("createPassword"));
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(AppLocalizer::localized("Password"));
    sheet->addWidget(new WorkspaceField(key(QT_TRANSLATE_NOOP("AppLocalizer", "Password")),
                                        dsInputStyle(password)));

    auto* role = new DSSegmentedControl;
    role->setObjectName(QStringLiteral("createRole"));
    // The segment ids are the role strings themselves: they go unchanged into m_form.role and from
    // there into the request. "admin" must stay spelled as UserRules compares it.
    role->addSegment(QStringLiteral("user"), key(QT_TRANSLATE_NOOP("AppLocalizer", "User")));
    role->addSegment(QStringLiteral("admin"), key(QT_TRANSLATE_NOOP("AppLocalizer", "Admin")));
    role->setSelection(m_form.role);
    sheet->addWidget(labelled(QT_TRANSLATE_NOOP("AppLocalizer", "Role"), role));

    auto* packages = stepper(m_form.maxPackages);
    packages->setObjectName(QStringLiteral("createMaxPackages"));
    sheet->addWidget(labelled(QT_TRANSLATE_NOOP("AppLocalizer", "Max Packages:"), packages));
    auto* keys = stepper(m_form.maxKeys);
    keys->setObjectName(QStringLiteral("createMaxKeys"));
    sheet->addWidget(labelled(QT_TRANSLATE_NOOP("AppLocalizer", "Max Keys:"), keys));
    // The role picker and both steppers start at the same x.
    const auto captionOf = [](QWidget* control) {
        // Works for controls wrapped by labelled(); for others the search finds no caption and
        // gives null.
        return control->parentWidget()->findChild<QWidget*>(QStringLiteral("caption"));
    };
    DSAlignedCaptions::align({captionOf(role), captionOf(packages), captionOf(keys)});
    sheet->addWidget(new DSText(key(QT_TRANSLATE_NOOP("AppLocalizer", "0 = không giới hạn")),
                                DSText::Lookup::localized,
                                DSFont::style(DSFont::TextStyle::caption), DS::textSub()));

    auto* button = new DSActionButton(key(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo User")),
                                      QStringLiteral("plus"), DSActionButton::Style::primary);
    button->setObjectName(QStringLiteral("createUserButton"));
    sheet->addWidget(button);

    // Every edit goes into the screen's form values, which outlive the sheet.
    connect(username, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.username = text;
        updateCreateEnabled();
    });
    connect(password, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.password = text;
        updateCreateEnabled();
    });
    // Role and limits do not affect canCreate(), so these handlers store the value without
    // refreshing the button.
    connect(role, &DSSegmentedControl::selectionChanged, this,
            [this](const QString& value) { m_form.role = value; });
    connect(packages, &QSpinBox::valueChanged, this,
            [this](int value) { m_form.maxPackages = value; });
    connect(keys, &QSpinBox::valueChanged, this, [this](int value) { m_form.maxKeys = value; });
    connect(button, &QAbstractButton::clicked, this, &UsersView::create);

    // The members must be set before updateCreateEnabled(), which reaches the button through
    // m_createButton and does nothing while that is null. The call is needed even before any edit:
    // a form kept from an earlier sheet may already hold a name and password, and an empty one
    // must start disabled.
    m_createSheet = sheet;
    m_createButton = button;
    m_usernameField = username;
    m_passwordField = password;
    m_rolePicker = role;
    m_packageStepper = packages;
    m_keyStepper = keys;
    updateCreateEnabled();
    sheet->open();
}

void UsersView::updateCreateEnabled() {
    if (m_createButton)
        m_createButton->setEnabled(UserRules::canCreate(m_form.username, m_form.password));
}

// The order matters: interpretText() can emit valueChanged, whose handler writes m_form, so both
// steppers are read before the form is copied for the request.
void UsersView::create() {
    // A number typed into a stepper counts even before it loses the focus.
    for (QSpinBox* spin : {m_packageStepper.data(), m_keyStepper.data()})
        if (spin)
            spin->interpretText();
    if (!UserRules::canCreate(m_form.username, m_form.password))
        return;
    // A snapshot: edits made while the request runs change m_form but not what is sent.
    const UserFormData form = m_form;
    QPointer<UsersView> self(this);
    // The sheet is passed as a function, not a pointer, so it is looked up when SheetFlow asks for
    // it. The callbacks that touch the screen go through `self`, since the screen may be destroyed
    // while the request is pending; the request itself needs only its own copies of the action and
    // the form.
    SheetFlow::runCreate(
        m_actions.clearMessages, m_createButton,
        [self]() -> QDialog* {
            // The creation sheet open when the request ends, also one opened again meanwhile.
            if (!self || !self->m_createSheet || !self->m_createSheet->isVisible())
                return nullptr;
            return self->m_createSheet;
        },
        [onCreate = m_actions.create, form]() -> QCoro::Task<bool> {
            // An action that was not bound counts as a request that did not go through.
            if (!onCreate)
                co_return false;
            auto task = onCreate(form);
            co_return co_await std::move(task);
        },
        [self] {
            if (self)
                self->m_form = UserFormData{};
        });
}

void UsersView::openUser(int row) {
    // With three rows shown, 0 to 2 pass. The row counts within the model's current, possibly
    // searched, list.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied by value, so a list that is replaced while the sheet is open does not change the
    // account being edited.
    const AdminUser user = m_model->userAt(row);
    auto* sheet = newSheet(key(QT_TRANSLATE_NOOP("AppLocalizer", "User")));
    sheet->setObjectName(QStringLiteral("userSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> started(sheet);
    // Each action closes this sheet, not another one opened meanwhile, once its request went
    // through.
    auto onUpdate = [started, action = m_actions.update](AdminUser account,
                                                         UserUpdate update) -> QCoro::Task<> {
        // The editor expects a task without a result, so the action's bool ends here:
        // closeOnSuccess() uses it to decide about the sheet. The inner lambda takes its own
        // copies of the action, account and update. Nothing after the co_await uses this lambda's
        // captures, which matters because closing the sheet can delete the editor that stores it.
        auto task = SheetFlow::closeOnSuccess(
            started, [action, account, update] { return action(account, update); });
        co_await std::move(task);
    };
    auto onDelete = [started, action = m_actions.remove](AdminUser account) -> QCoro::Task<> {
        auto task =
            SheetFlow::closeOnSuccess(started, [action, account] { return action(account); });
        // The same pattern as for an update: the result decides about the sheet and is not passed
        // on to the editor.
        co_await std::move(task);
    };
    auto* editor = new UserQuotaRow(user, onUpdate, onDelete, UserRules::quotaText(user));
    sheet->addWidget(editor);
    m_editSheet = sheet;
    m_editor = editor;
    sheet->open();
}
