#pragma once

#include "TokenStore.h"

#include <QCoro/QCoroSignal>
#include <QTimer>

// A token store in memory that counts its calls, can refuse reads or writes, and can hold
// writes back until the test releases them.
class FakeTokenStore final : public TokenStore {
public:
    std::optional<QString> stored;
    bool refuseReads = false;
    bool refuseWrites = false;
    bool holdWrites = false;
    int reads = 0;
    int updates = 0;
    int deletes = 0;
    QStringList writeLog; // every token asked to be written, in order ("" = delete)

    FakeTokenStore() { m_gate.setSingleShot(true); }

    // Lets every held write finish (on the next turn of the event loop).
    void release() { m_gate.start(0); }

    std::optional<QString> readNow() override {
        ++reads;
        if (refuseReads)
            return std::nullopt;
        return stored;
    }
    QCoro::Task<std::optional<QString>> read() override { co_return readNow(); }

    QCoro::Task<bool> write(QString token) override {
        writeLog.append(token);
        if (holdWrites)
            co_await qCoro(&m_gate, &QTimer::timeout);
        if (token.isEmpty()) {
            ++deletes;
            if (refuseWrites)
                co_return false;
            stored.reset();
            co_return true;
        }
        if (readNow() == token)
            co_return true;
        if (refuseWrites)
            co_return false;
        ++updates;
        stored = token;
        co_return true;
    }

private:
    QTimer m_gate;
};
