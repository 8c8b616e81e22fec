#pragma once

#include "AppState.h"
#include "WorkspaceForm.h"

namespace StoreErrorLine {

// The sheet's error line shows the store's error message, as it is now and as it changes, for as
// long as both live. Without a store the line stays empty.
inline void follow(WorkspaceForm* sheet, const AppState* appState) {
    if (!appState)
        return;
    sheet->setErrorMessage(appState->errorMessage());
    QObject::connect(appState, &AppState::errorMessageChanged, sheet,
                     [sheet, appState] { sheet->setErrorMessage(appState->errorMessage()); });
}

} // namespace StoreErrorLine
