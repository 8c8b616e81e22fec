/*
 * Builds the sets of callbacks that the account screens call, and carries store changes back into
 * the account and users screens. Every callback holds the store as a plain pointer, so the store
 * must outlive the views that keep them. Callbacks that start a request pass on what the store
 * returns, so the caller can wait for it. The follow overloads name the view as the connection's
 * context, so Qt drops the connections when the view is destroyed.
 */
#include "AccountStoreBinding.h"

#include "AppState.h"

namespace AccountStoreBinding {

LoginView::Actions loginActions(AppState* store) {
    LoginView::Actions actions;
    actions.setUsername = [store](QString username) { store->setUsername(username); };
    actions.setPassword = [store](QString password) { store->setPassword(password); };
    actions.clearMessages = [store] { store->clearMessages(); };
    actions.signIn = [store] { return store->authenticate(); };
    actions.registerAccount = [store](RegistrationForm form) {
        return store->registerAccount(form);
    };
    actions.submitCode = [store](QString code) { return store->submitAuthCode(code); };
    actions.resendCode = [store] { return store->resendVerification(); };
    actions.cancel = [store] { store->cancelAuthentication(); };
    return actions;
}

UsersView::Actions usersActions(AppState* store) {
    UsersView::Actions actions;
    actions.clearMessages = [store] { store->clearMessages(); };
    actions.create = [store](UserFormData form) { return store->createUser(form); };
    actions.update = [store](AdminUser user, UserUpdate update) {
        return store->updateUser(user, update);
    };
    actions.remove = [store](AdminUser user) { return store->deleteUser(user); };
    return actions;
}

AccountActions accountActions(AppState* store) {
    AccountActions actions;
    actions.updateAccount = [store](QString email, QString fullName) {
        return store->updateCurrentAccount(email, fullName);
    };
    actions.changePassword = [store](PasswordChange change) {
        return store->changeCurrentPassword(change);
    };
    actions.uploadAvatar = [store](AvatarUploadForm form) {
        // The form is the callback's own by-value parameter and is not read afterwards, so it can
        // be given up with a move.
        return store->updateCurrentAvatar(std::move(form));
    };
    actions.logout = [store] { store->logout(); };
    actions.reportError = [store](QString message) { store->setErrorMessage(message); };
    actions.loadSecurity = [store] { return store->loadSecurity(); };
    actions.beginSecurityChange = [store](bool enabled, QString password) {
        return store->beginSecurityChange(enabled, password);
    };
    actions.confirmSecurityChange = [store](QString code) {
        return store->confirmSecurityChange(code);
    };
    actions.dropSecurityChallenge = [store] { store->setSecurityChallenge(std::nullopt); };
    return actions;
}

AccountDetailView::Data accountData(const AppState& store) {
    AccountDetailView::Data data;
    data.session = store.session();
    // The account's details come from the first entry of users(); with an empty list data.user
    // keeps its default value.
    if (!store.users().isEmpty())
        data.user = store.users().first();
    data.avatarData = store.currentAvatarData();
    data.summary = store.dashboard();
    return data;
}

void follow(AccountDetailView* view, const AppState* store) {
    // One lambda serves all four signals: whichever part changed, the whole Data is read again. It
    // does not run at connection time, so the view keeps what it has until the first signal.
    const auto update = [view, store] { view->setData(accountData(*store)); };
    for (auto signal : {&AppState::sessionChanged, &AppState::usersChanged,
                        &AppState::currentAvatarDataChanged, &AppState::dashboardChanged})
        QObject::connect(store, signal, view, update);
}

void follow(UsersView* view, const AppState* store) {
    // Passes on later changes of the list; the rows present at the time of the call are not pushed
    // here.
    QObject::connect(store, &AppState::adminUsersChanged, view,
                     [view, store] { view->setUsers(store->adminUsers()); });
    const auto arrival = [view, store] {
        view->setArrival(store->listArrival(AppState::List::adminUsers));
    };
    // Run once by hand, because the signal reports only changes: a state reached before this call
    // would otherwise stay unseen until the next one.
    arrival();
    QObject::connect(store, &AppState::listArrivalChanged, view, arrival);
}

} // namespace AccountStoreBinding
