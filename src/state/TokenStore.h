#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// Keeps the one secret of the console, the bearer token, outside the preferences. The keychain
// implementation is the production one; tests substitute their own.
class TokenStore {
public:
    virtual ~TokenStore() = default;

    // The stored token, or nothing when there is none or it cannot be read. Blocks until the
    // answer is there: only for start-up, before any window or request exists.
    virtual std::optional<QString> readNow() = 0;

    // The stored token, or nothing when there is none or it cannot be read.
    virtual QCoro::Task<std::optional<QString>> read() = 0;

    // Stores the token (an empty token deletes it); true on success. Deleting a token that is
    // not there counts as success; writing the token already stored changes nothing.
    virtual QCoro::Task<bool> write(QString token) = 0;
};
