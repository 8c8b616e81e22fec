#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

class DSActionButton;
class QDialog;

// The create-then-close and close-on-success steps shared by the list screens.
//
// A store action resolves to whether its request went through. The flows close
// a sheet, and reset a creation form, on that result: a request the service carried out is never
// offered again, even when the refresh after it failed (the alert then shows that error).
namespace SheetFlow {

// The header create action: runs `clearMessages` (the store's error and success messages; may be
// empty), runs `prepare` (the screen's own preparation of the form values, may be empty), then
// calls `present`, which builds and opens a new creation sheet.
void openCreate(const std::function<void()>& clearMessages, const std::function<void()>& prepare,
                const std::function<void()>& present);

// The create button's flow, started as its own task: the button shows its loading state;
// `clearMessages` runs (when given); `send` is awaited; the button stops loading; when the request
// went through, `onCreated` runs (the screen resets its form where it should) and then the creation
// sheet open at that moment, as `openSheet` finds it (null: none), closes. That is also a sheet
// opened again after the one that started the request was cancelled: it shows values from before
// the reset, and its button would send a form that no longer holds them. Otherwise the sheet
// stays open with the typed values and the error.
void runCreate(std::function<void()> clearMessages, QPointer<DSActionButton> button,
               std::function<QDialog*()> openSheet, std::function<QCoro::Task<bool>()> send,
               std::function<void()> onCreated);

// The close-on-success rule of a detail sheet's action: awaits `action` and, when its request
// went through, closes `sheet` — the sheet that started it, never another item's sheet that was
// opened meanwhile. Resolves to the action's result.
QCoro::Task<bool> closeOnSuccess(QPointer<QDialog> sheet,
                                 std::function<QCoro::Task<bool>()> action);

} // namespace SheetFlow
