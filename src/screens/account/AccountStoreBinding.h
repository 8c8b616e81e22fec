#pragma once

#include "AccountActions.h"
#include "AccountDetailView.h"
#include "LoginView.h"
#include "UsersView.h"

class AppState;

// The account screens (sign-in, users, the own account) bound to the store: each callback of
// their Actions is one store action, and their data follows the store's. The shell builds its
// screens with these, and the screens' tests use them too, so a fault in the wiring fails them.
namespace AccountStoreBinding {

LoginView::Actions loginActions(AppState* store);
UsersView::Actions usersActions(AppState* store);
AccountActions accountActions(AppState* store);

// The signed-in account as the account screen shows it.
AccountDetailView::Data accountData(const AppState& store);

// Keeps a screen's data in step with the store for as long as the screen lives.
void follow(AccountDetailView* view, const AppState* store);
void follow(UsersView* view, const AppState* store);

} // namespace AccountStoreBinding
