#pragma once

#include "DashboardView.h"
#include "DeviceManagementView.h"
#include "KeyManagementView.h"
#include "PackageManagementView.h"

class AppState;

// The resource screens (dashboard, packages, keys, devices) bound to the store: each callback of
// their Actions is one store action, and their data follows the store's. The shell builds its
// screens with these, and the screens' tests use them too, so a fault in the wiring fails them.
namespace ResourceStoreBinding {

PackageManagementView::Actions packagesActions(AppState* store);
KeyManagementView::Actions keysActions(AppState* store);
DeviceManagementView::Actions devicesActions(AppState* store);

// Each screen over the store's data, following it for as long as the screen lives. `form` is the
// creation form's draft, which must outlive the screen.
PackageManagementView* packagesScreen(AppState* store, PackageFormData* form);
KeyManagementView* keysScreen(AppState* store, KeyFormData* form);
DeviceManagementView* devicesScreen(AppState* store);
// Its requests to show another section are the caller's to connect.
DashboardView* dashboardScreen(const AppState* store);

} // namespace ResourceStoreBinding
