/*
 * Connects the store to the resource screens in both directions. User actions travel from a screen
 * through its Actions callbacks into store methods; data travels back when a store signal makes
 * the screen read the current value again. Each builder hands over the present data first and then
 * connects, because the signals report later changes only. The callbacks and connections hold
 * plain pointers to the store, so it must outlive the screens' use of them.
 */
#include "ResourceStoreBinding.h"

#include "AppState.h"

namespace {

// Keeps a list screen told whether the store's list has arrived, for as long as it lives.
template <typename Screen>
void followArrival(const AppState* store, Screen* screen, AppState::List list) {
    // Takes no signal arguments and reads its own list's state afresh, so it gives the right
    // answer whichever list changed.
    const auto update = [screen, store, list] { screen->setArrival(store->listArrival(list)); };
    update();
    // The screen is the context object: Qt drops the connection when the screen is destroyed, so
    // the captured pointer isn't used after that.
    QObject::connect(store, &AppState::listArrivalChanged, screen, update);
}

} // namespace

namespace ResourceStoreBinding {

PackageManagementView::Actions packagesActions(AppState* store) {
    PackageManagementView::Actions actions;
    actions.clearMessages = [store] { store->clearMessages(); };
    // Hands on the store's own task without awaiting it, so the screen that calls this receives
    // the outcome itself.
    actions.create = [store](PackageFormData form) { return store->createPackage(form); };
    actions.update = [store](AdminPackage package, PackageUpdate update) {
        return store->updatePackage(package, update);
    };
    actions.remove = [store](AdminPackage package) { return store->deletePackage(package); };
    return actions;
}

KeyManagementView::Actions keysActions(AppState* store) {
    KeyManagementView::Actions actions;
    actions.clearMessages = [store] { store->clearMessages(); };
    actions.create = [store](KeyFormData form) { return store->createKey(form); };
    actions.toggleLock = [store](LicenseKey key) { return store->toggleKeyLock(key); };
    actions.resetDevice = [store](LicenseKey key) { return store->resetDevice(key); };
    // A new expiry goes through the store's updateKey, the other key actions through methods of
    // their own.
    actions.updateExpiry = [store](LicenseKey key, QDateTime expiresAt) {
        return store->updateKey(key, expiresAt);
    };
    actions.remove = [store](LicenseKey key) { return store->deleteKey(key); };
    return actions;
}

DeviceManagementView::Actions devicesActions(AppState* store) {
    DeviceManagementView::Actions actions;
    actions.toggleLock = [store](DeviceRecord device) { return store->toggleDeviceLock(device); };
    actions.remove = [store](DeviceRecord device) { return store->deleteDevice(device); };
    return actions;
}

// The screen is created without a parent, so the caller has to place it in a widget or delete it.
PackageManagementView* packagesScreen(AppState* store, PackageFormData* form) {
    auto* screen = new PackageManagementView(store, form, packagesActions(store));
    screen->setPackages(store->packages());
    // Comes after setPackages, so a list that has already arrived is in place before the screen is
    // told so.
    followArrival(store, screen, AppState::List::packages);
    QObject::connect(store, &AppState::packagesChanged, screen,
                     [screen, store] { screen->setPackages(store->packages()); });
    return screen;
}

KeyManagementView* keysScreen(AppState* store, KeyFormData* form) {
    auto* screen = new KeyManagementView(store, form, keysActions(store));
    screen->setPackages(store->packages());
    screen->setKeys(store->keys());
    // Only the arrival of the keys is followed here. Packages that come in later reach the screen
    // through packagesChanged alone.
    followArrival(store, screen, AppState::List::keys);
    QObject::connect(store, &AppState::packagesChanged, screen,
                     [screen, store] { screen->setPackages(store->packages()); });
    QObject::connect(store, &AppState::keysChanged, screen,
                     [screen, store] { screen->setKeys(store->keys()); });
    return screen;
}

DeviceManagementView* devicesScreen(AppState* store) {
    // This screen takes its first devices and packages through the constructor, so no setter calls
    // are needed before following.
    auto* screen =
        new DeviceManagementView(store->devices(), store->packages(), devicesActions(store));
    followArrival(store, screen, AppState::List::devices);
    QObject::connect(store, &AppState::devicesChanged, screen,
                     [screen, store] { screen->setDevices(store->devices()); });
    QObject::connect(store, &AppState::packagesChanged, screen,
                     [screen, store] { screen->setPackages(store->packages()); });
    return screen;
}

// Needs only a const store because the dashboard gets no actions. It follows the store's loading
// flag where the list screens follow an arrival state.
DashboardView* dashboardScreen(const AppState* store) {
    // Each value passed here has a matching connection below; one added without its connection
    // would stay as it was at construction.
    auto* view = new DashboardView(store->dashboard(), store->packages(), store->keys(),
                                   store->devices(), store->users(), store->isLoading());
    QObject::connect(store, &AppState::dashboardChanged, view,
                     [view, store] { view->setSummary(store->dashboard()); });
    QObject::connect(store, &AppState::packagesChanged, view,
                     [view, store] { view->setPackages(store->packages()); });
    QObject::connect(store, &AppState::keysChanged, view,
                     [view, store] { view->setKeys(store->keys()); });
    QObject::connect(store, &AppState::devicesChanged, view,
                     [view, store] { view->setDevices(store->devices()); });
    QObject::connect(store, &AppState::usersChanged, view,
                     [view, store] { view->setUsers(store->users()); });
    QObject::connect(store, &AppState::isLoadingChanged, view,
                     [view, store] { view->setLoading(store->isLoading()); });
    return view;
}

} // namespace ResourceStoreBinding
