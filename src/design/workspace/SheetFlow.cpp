/*
 * Runs the steps around a sheet's request in a fixed order, with callbacks supplied by the screen.
 * The two coroutines suspend while the request is under way, and widgets may be destroyed in that
 * time, so they hold them through QPointer and test them again after resuming.
 */
#include "SheetFlow.h"

#include "DSActionButton.h"

#include <QCoreApplication>
#include <QDialog>

namespace SheetFlow {

void openCreate(const std::function<void()>& clearMessages, const std::function<void()>& prepare,
                const std::function<void()>& present) {
    if (clearMessages)
        clearMessages();
    if (prepare)
        prepare();
    if (present)
        present();
}

namespace {
// Parameters are taken by value because the coroutine frame must own them: references to the
// caller's objects could dangle once it suspends.
QCoro::Task<> createTask(std::function<void()> clearMessages, QPointer<DSActionButton> button,
                         std::function<QDialog*()> openSheet,
                         std::function<QCoro::Task<bool>()> send, std::function<void()> onCreated) {
    if (button)
        button->setLoading(true);
    if (clearMessages)
        clearMessages();
    const bool through = co_await send();
    if (button)
        button->setLoading(false);
    if (!through)
        co_return;
    if (onCreated)
        onCreated();
    // Asked for only now, after onCreated, so the answer reflects any sheet change during the
    // wait.
    if (QDialog* sheet = openSheet ? openSheet() : nullptr)
        sheet->close();
}
} // namespace

void runCreate(std::function<void()> clearMessages, QPointer<DSActionButton> button,
               std::function<QDialog*()> openSheet, std::function<QCoro::Task<bool>()> send,
               std::function<void()> onCreated) {
    // Runs to its end even when the sheet is closed meanwhile.
    auto task = createTask(std::move(clearMessages), std::move(button), std::move(openSheet),
                           std::move(send), std::move(onCreated));
    QCoro::connect(std::move(task), QCoreApplication::instance(), [] {});
}

QCoro::Task<bool> closeOnSuccess(QPointer<QDialog> sheet,
                                 std::function<QCoro::Task<bool>()> action) {
    const bool through = co_await action();
    // A sheet deleted during the wait reads as null here; the result is still returned.
    if (through && sheet)
        sheet->close();
    co_return through;
}

} // namespace SheetFlow
