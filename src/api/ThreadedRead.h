#pragma once

#include "ReplyOutcome.h"

#include <atomic>
#include <coroutine>
#include <memory>
#include <optional>

class QNetworkReply;

// A read carried out on the network thread. Its outcome and waiter belong to the GUI thread, its
// reply to the network thread.
struct ThreadedRead {
    std::optional<ReplyOutcome> outcome;
    std::coroutine_handle<> waiter;
    QNetworkReply* reply = nullptr;
    std::atomic<bool> cancelled{false};

    // Awaits the outcome on the GUI thread.
    struct Awaiter {
        std::shared_ptr<ThreadedRead> read;
        bool await_ready() const noexcept { return read->outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { read->waiter = waiter; }
        ReplyOutcome await_resume() { return *std::move(read->outcome); }
    };
};
